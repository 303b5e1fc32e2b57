// Database errors in the user's words.
#include "data/OvDBModule.h"
#include "data/TextLimits.h"

#include <QHash>
#include <QRegularExpression>
#include <errmsg.h>
#include <mysqld_error.h>

namespace {

// The text columns a user types into, named as the windows label them ("table.column" where the
// table tells the name apart): the name a value refused as too long is reported by when no window
// caught it first. Other columns keep their own name.
QString columnCaption(const QString &table, const QString &column) {
  static const QHash<QString, QString> captions = {
    {"barang.nama", "Nama Barang"}, {"supplier.nama", "Nama Supplier"}, {"pelanggan.nama", "Nama Pelanggan"},
    {"karyawan.nama", "Nama Karyawan"}, {"jabatan.nama", "Nama Jabatan"}, {"nama", "Nama"}, {"namabarang", "Nama Barang"}, {"kodebarang", "Kode Barang"}, {"barcode", "Barcode"},
    {"memo", "Memo"}, {"alamat", "Alamat"}, {"telp", "Telp"}, {"notelp", "No. Telp"}, {"fax", "Fax"},
    {"noktp", "No. KTP"}, {"nik", "NIK"}, {"tptlahir", "Tempat Lahir"}, {"goldarah", "Gol. Darah"},
    {"pekerjaan", "Pekerjaan"}, {"penanggungjawab", "Penanggung Jawab"},
    {"hppenanggungjawab", "HP Penanggung Jawab"}, {"uname", "Username"}, {"namalevel", "Nama Level"},
    {"nonota", "No. Nota"}, {"nofaktur", "No. Faktur"}, {"kode", "Kode"}, {"satuan", "Satuan"},
    {"kodekategori", "Kode Kategori"}, {"kategori", "Kategori"}, {"termin", "Termin"}, {"tipe", "Tipe"},
    {"jabatan", "Jabatan"}, {"catatan", "Catatan"}, {"alasan", "Alasan"}, {"referensi", "No. Kartu / Referensi"},
    {"prefix", "Prefix"},
  };
  for (const QString &key : {table.toLower() + "." + column.toLower(), column.toLower()})
    if (const auto it = captions.constFind(key); it != captions.constEnd()) return *it;
  return column;
}

// The column a "Data too long" or "Data truncated" error names.
QString refusedColumn(const QString &message) {
  static const QRegularExpression column("column '([^']+)'");
  return column.match(message).captured(1);
}

// The table a statement writes into; empty for a procedure call or anything else (then the column
// is looked for in every table).
QString writtenTable(const QString &sql) {
  static const QRegularExpression table(
    R"(^\s*(?:(?:insert|replace)(?:\s+ignore)?(?:\s+into)?|update(?:\s+ignore)?)\s+(?:`?\w+`?\.)?`?(\w+)`?)",
    QRegularExpression::CaseInsensitiveOption);
  return table.match(sql).captured(1);
}

// The characters the refused column holds; 0 when unknown (no connection, no such text column).
qint64 columnMaxChars(const QString &table, const QString &column) {
  if (!OvDB || !OvDB->Connected() || column.isEmpty()) return 0;
  try {
    return TextColumnLimit(table, column);
  } catch (const std::exception &) {
    return 0;  // the message goes out without the limit
  }
}

QString valueRefusedSentence(const EDatabaseError &e) {
  const QString column = refusedColumn(e.message());
  const QString table = writtenTable(e.sql());
  const QString caption = column.isEmpty() ? QString("Isian") : columnCaption(table, column);
  const qint64 chars = columnMaxChars(table, column);
  if (chars > 0) return TooLongMessage(caption, chars);
  if (e.code() == ER_DATA_TOO_LONG) return caption + " terlalu panjang.";
  return caption + " tidak dapat disimpan: isinya tidak sesuai dengan jenis datanya.";
}

}  // namespace

QString DBErrorSentence(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return {};
  unsigned code = db->code();
  if (code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR || code == CR_UNKNOWN_HOST ||
      code == 18)
    return "Tidak dapat terkoneksi dengan database";
  switch (code) {
  case ER_BAD_NULL_ERROR: return "Data masih kosong";
  case ER_DUP_ENTRY: return "Terjadi duplikasi data";
  case ER_DATA_TOO_LONG: case WARN_DATA_TRUNCATED: return valueRefusedSentence(*db);
  case ER_ROW_IS_REFERENCED_2: return "Data tidak dapat dihapus karena sudah digunakan dalam proses";
  case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
  case ER_CANT_AGGREGATE_2COLLATIONS:
    return "Teks berisi karakter yang tidak dapat disimpan (misalnya emoji).\r\n"
           "Hapus karakter tersebut lalu ulangi.";
  case CR_SERVER_GONE_ERROR: case CR_SERVER_LOST: return "Database terputus, sedang mencoba koneksi ulang";
  default: return "Terjadi kesalahan pada database";
  }
}

QString DBErrorDetail(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return {};
  switch (db->code()) {
  case ER_ROW_IS_REFERENCED_2: case CR_SERVER_GONE_ERROR: case CR_SERVER_LOST: return {};
  default: return "Pesan server: " + db->message() + "\nKode: " + QString::number(db->code());
  }
}

QString DBErrorMessage(const std::exception &e) {
  const QString detail = DBErrorDetail(e);
  return detail.isEmpty() ? DBErrorSentence(e) : DBErrorSentence(e) + "\r\n" + detail;
}

QString ConnectFailureMessage(const std::exception &e, const TOvDB &db) {
  auto *dbError = dynamic_cast<const EDatabaseError *>(&e);
  if (!dbError) return QString::fromUtf8(e.what());
  const QString server = (db.HostName.isEmpty() ? QString("localhost") : db.HostName) + ":" + QString::number(db.Port);
  switch (dbError->code()) {
  case CR_CONNECTION_ERROR: case CR_CONN_HOST_ERROR: case CR_UNKNOWN_HOST: case CR_SERVER_LOST:
  case CR_SERVER_GONE_ERROR:
    return "Server database " + server + " tidak menjawab: server mati, alamat atau port salah, "
           "atau jaringan terputus.";
  case ER_ACCESS_DENIED_ERROR: case ER_ACCESS_DENIED_NO_PASSWORD_ERROR:
    return "Server database " + server + " menolak user \"" + db.User + "\": username atau password salah.";
  case ER_DBACCESS_DENIED_ERROR:
    return "User \"" + db.User + "\" tidak berhak membuka database \"" + db.Database + "\".";
  case ER_BAD_DB_ERROR:
    return "Database \"" + db.Database + "\" tidak ada di server " + server + ".";
  default:
    return DBErrorMessage(e);
  }
}
