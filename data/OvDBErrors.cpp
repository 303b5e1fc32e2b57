// Database errors in the user's words.
#include "data/OvDBModule.h"

#include <errmsg.h>
#include <mysqld_error.h>

QString DBErrorSentence(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return {};
  unsigned code = db->code();
  if (code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR || code == CR_UNKNOWN_HOST ||
      code == 18)
    return "Tidak dapat terkonesi dengan database";
  switch (code) {
  case ER_BAD_NULL_ERROR: return "Data masih kosong";
  case ER_DUP_ENTRY: return "Terjadi duplikasi data";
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
