/*
 * Edits one item through three per-connection temporary tables holding its prices, unit
 * conversions and warehouses. The constructor creates them, and New and Load empty them before
 * anything else. Load copies the stored rows in, and the Set methods change only those scratch
 * rows. Save checks the header, then inside one SaveDocument call refuses a duplicate barcode,
 * inserts or updates the barang row, and rebuilds barang_harga, barang_satuan (when multisatuan)
 * and barang_stok from the scratch rows. m_isNew and m_oldKode tell Save whether to insert or
 * update and under which stored code.
 */
#include "documents/BarangDoc.h"

#include "documents/DocumentSave.h"
#include "documents/KindLists.h"
#include "data/EanCode.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/StokSaldo.h"

#include <QStringList>
#include <utility>

namespace {

// MySQL temporary tables belong to the connection, so two TBarangDoc objects on one connection
// share the same rows; the primary keys allow one row per price level, converted unit and
// warehouse.
const char *const ScratchTables =
  "create temporary table if not exists barang_hargatemp (idharga int not null, hargajual decimal(19,4) null, "
  "idsatuan int null, satuan varchar(30) null, tanda varchar(2) default '/', primary key (idharga));"
  "create temporary table if not exists barang_satuantemp (jumlahkonv decimal(19,4) default 1, "
  "idsatuan_konv int not null, satuan_konv varchar(30) null, tanda varchar(2) default '=', "
  "jumlahasli decimal(19,4) default 0, idsatuan_asli int not null, satuan_asli varchar(30) null, "
  "primary key (idsatuan_konv));"
  "create temporary table if not exists barang_stoktemp (idgudang int not null, asalgudang varchar(20) null, "
  "stok decimal(19,4) default 0, primary key (idgudang))";
// Empties all three tables without dropping them, so no rows of a previous item survive into New
// or Load.
const char *const EmptyScratchTables = "truncate barang_hargatemp; truncate barang_satuantemp; truncate barang_stoktemp";

// Used for the QVariant ids and prices written into SQL text.
QString literal(const QVariant &v) { return TOvDB::SqlLiteral(v); }
// Empty texts are stored as null.
QString text(const QString &s) { return s.isEmpty() ? QString("null") : QuoteText(s); }
// Stored as 1 or 0; Load reads a flag as true only when it is exactly 1.
QString flag(bool b) { return b ? "1" : "0"; }

// Raises on the first missing field, in the order Kode, Nama, Tipe, Kategori, Satuan, so the user
// is told one field at a time; whitespace-only texts count as missing, ids only when null.
void checkRequired(const TBarangHeader &h) {
  const std::pair<bool, const char *> required[] = {
    {h.kodebarang.trimmed().isEmpty(), "Kode"}, {h.nama.trimmed().isEmpty(), "Nama"},
    {h.tipe.trimmed().isEmpty(), "Tipe"}, {h.idkategori.isNull(), "Kategori"}, {h.idsatuan.isNull(), "Satuan"}};
  for (const auto &[missing, caption] : required)
    if (missing) RaiseError(QString(caption) + " harus diisi");
}

}  // namespace

// The grid queries read the scratch tables, not barang_harga and the rest, so unsaved edits show.
const char *const TBarangDoc::HargaSQL = "select bh.*\nfrom barang_hargatemp bh\nwhere true";
const char *const TBarangDoc::SatuanSQL = "select bs.*\nfrom barang_satuantemp bs\nwhere true";
const char *const TBarangDoc::StokSQL = "select bs.*\nfrom barang_stoktemp bs\nwhere true";

// A null db falls back to the shared OvDB; the tables are created before empty() because truncate
// needs them to exist.
TBarangDoc::TBarangDoc(TOvDB *db) : m_db(db ? db : OvDB) {
  m_db->Execute(ScratchTables);
  empty();
}

void TBarangDoc::empty() { m_db->Execute(EmptyScratchTables); }

// Clearing m_oldKode makes Save's barcode check exclude the new code rather than a previous
// item's.
void TBarangDoc::New() {
  empty();
  m_isNew = true;
  m_oldKode.clear();
  m_header = TBarangHeader();
}

// When the code is not found the scratch tables are already empty, but the header, m_isNew and
// m_oldKode still hold the previous item's values.
void TBarangDoc::Load(const QString &kode) {
  empty();
  const QString key = QuoteText(kode);
  TOvDataSet row(m_db);
  row.SetSQL("select kodebarang, Barcode barcode, nama, memo, tipe, idkategori, idsatuan, hargapokok, berpajak, "
             "multisatuan, konsinyasi, tutup, iduser from barang where kodebarang=" + key);
  row.Open();
  if (row.IsEmpty()) RaiseError("Produk " + kode + " tidak ditemukan");
  m_header = TBarangHeader();
  m_header.kodebarang = row.AsString("kodebarang");
  m_header.barcode = row.AsString("barcode");
  m_header.nama = row.AsString("nama");
  m_header.memo = row.AsString("memo");
  m_header.tipe = row.AsString("tipe");
  m_header.idkategori = row.Value("idkategori");
  m_header.idsatuan = row.Value("idsatuan");
  m_header.hargapokok = row.AsFloat("hargapokok");
  m_header.berpajak = row.AsInteger("berpajak") == 1;
  m_header.multisatuan = row.AsInteger("multisatuan") == 1;
  m_header.konsinyasi = row.AsInteger("konsinyasi") == 1;
  m_header.tutup = row.AsInteger("tutup") == 1;
  m_header.iduser = int(row.AsInteger("iduser"));
  m_isNew = false;
  // Save finds the stored row by this code even after the user edits kodebarang.
  m_oldKode = m_header.kodebarang;

  // Left joins keep price and conversion rows whose unit has no satuan row, with a null unit name.
  m_db->Execute("insert into barang_hargatemp (idharga, hargajual, idsatuan, satuan, tanda) "
                "select bh.idharga, bh.hargajual, bh.idsatuan, s.satuan, '/' from barang_harga bh "
                "left join satuan s on s.idsatuan=bh.idsatuan where bh.kodebarang=" + key);
  m_db->Execute("insert into barang_satuantemp (jumlahkonv, idsatuan_konv, satuan_konv, tanda, jumlahasli, idsatuan_asli, satuan_asli) "
                "select bs.jumlahkonv, bs.idsatuan_konv, s1.satuan, '=', bs.jumlahasli, bs.idsatuan_asli, s2.satuan "
                "from barang_satuan bs left join satuan s1 on s1.idsatuan=bs.idsatuan_konv "
                "left join satuan s2 on s2.idsatuan=bs.idsatuan_asli where bs.kodebarang=" + key);
  // Each warehouse's stock is computed by StokGudangSQL once, at load, and GudangBerstok reads
  // that figure.
  m_db->Execute("insert into barang_stoktemp (idgudang, asalgudang, stok) "
                "select bt.idgudang, g.asalgudang, " + StokGudangSQL("bt.kodebarang", "bt.idgudang") +
                " from barang_stok bt left join gudang g on g.idgudang=bt.idgudang where bt.kodebarang=" + key);
}

// Builds "(1),(2),…,(16)"; insert ignore skips levels that already have a row, keeping their
// prices, and new rows have a null price, so Save leaves them out until priced.
void TBarangDoc::AddHargaLevels() {
  QStringList levels;
  for (int i = 1; i <= HargaLevels; ++i) levels << "(" + QString::number(i) + ")";
  m_db->Execute("insert ignore into barang_hargatemp (idharga) values " + levels.join(","));
}

// A null hargajual drops the level from Save's insert, which keeps only non-null prices.
void TBarangDoc::SetHargaJual(int idharga, const QVariant &hargajual) {
  m_db->Execute("update barang_hargatemp set hargajual=" + literal(hargajual) +
                " where idharga=" + QString::number(idharga));
}

// coalesce turns an unpriced level into a price of 0, which Save then stores.
void TBarangDoc::SetHargaSatuan(int idharga, const QVariant &idsatuan, const QString &satuan) {
  m_db->Execute("update barang_hargatemp set idsatuan=" + literal(idsatuan) + ", satuan=" + QuoteText(satuan) +
                ", hargajual=coalesce(hargajual,0) where idharga=" + QString::number(idharga));
}

// Deleting the replaced unit first lets one grid row switch units. The insert starts a conversion
// at 1 to 1; when idsatuan already has a row, only its name changes, so replacing unit 5 by an
// existing unit 7 removes 5 and keeps 7's numbers.
void TBarangDoc::SetKonversi(const QVariant &replaced, const QVariant &idsatuan, const QString &satuan,
                             const QVariant &idsatuanAsli, const QString &satuanAsli) {
  if (!replaced.isNull())
    m_db->Execute("delete from barang_satuantemp where idsatuan_konv=" + literal(replaced));
  m_db->Execute("insert into barang_satuantemp (jumlahkonv, idsatuan_konv, satuan_konv, tanda, jumlahasli, idsatuan_asli, satuan_asli) "
                "values (1, " + literal(idsatuan) + ", " + QuoteText(satuan) + ", '=', 1, " + literal(idsatuanAsli) +
                ", " + QuoteText(satuanAsli) + ") on duplicate key update satuan_konv=values(satuan_konv)");
}

// Only the one conversion row keyed by idsatuanKonv changes; an unknown unit changes nothing.
void TBarangDoc::SetJumlahAsli(const QVariant &idsatuanKonv, double jumlahasli) {
  m_db->Execute("update barang_satuantemp set jumlahasli=" + FloatToText(jumlahasli) +
                " where idsatuan_konv=" + literal(idsatuanKonv));
}

// New conversions start at jumlahasli 1, so this fires only for a value edited to 0 or below, or a
// null loaded from barang_satuan.
void TBarangDoc::CheckKonversi() const {
  if (m_db->GetSQLValue("select count(*) from barang_satuantemp where jumlahasli<=0 or jumlahasli is null").toInt() > 0)
    RaiseError("Qty asli satuan konversi harus lebih dari 0");
}

// Rows added by SetGudang carry stok 0, so only warehouses loaded with positive stock count.
bool TBarangDoc::GudangBerstok(const QVariant &idgudang) const {
  return m_db->GetSQLValue("select stok from barang_stoktemp where idgudang=" + literal(idgudang),
                           NFieldKind::fkFloat).toDouble() > 0;
}

// insert ignore leaves an already listed warehouse as it is: replacing A by a B already listed
// just drops A.
void TBarangDoc::SetGudang(const QVariant &replaced, const QVariant &idgudang, const QString &asalgudang) {
  if (!replaced.isNull()) m_db->Execute("delete from barang_stoktemp where idgudang=" + literal(replaced));
  m_db->Execute("insert ignore into barang_stoktemp (idgudang, asalgudang, stok) values (" + literal(idgudang) + ", " +
                QuoteText(asalgudang) + ", 0)");
}

// Takes the highest 12-digit body of the 13-digit barcodes starting with 2; bodies all have 12
// digits, so the string max is the numeric max. Example: highest 2000000000127 gives body
// 200000000012, so next is 200000000013 plus its check digit.
QString TBarangDoc::NewInStoreBarcode(TOvDB *db) {
  const QString highest = (db ? db : OvDB)->GetSQLValue("select max(left(Barcode, 12)) from barang where Barcode regexp '^2[0-9]{12}$'")
                            .toString();
  // With no such barcode stored the result is empty and numbering starts at the first 12-digit
  // body that begins with 2.
  const qint64 next = highest.isEmpty() ? 200000000000LL : highest.toLongLong() + 1;
  // Beyond this the body would no longer start with 2 within 12 digits.
  if (next > 299999999999LL) RaiseError("Nomor barcode toko (awalan 2) sudah habis");
  const QString digits = QString::number(next);
  return digits + QString::number(EanCheckDigit(digits));
}

// Returns empty for anything that is not 13 characters, for a first twelve that EanCheckDigit
// rejects (negative), and for a matching check digit; only a well-formed code with a wrong last
// digit warns.
QString TBarangDoc::BarcodeCheckWarning(const QString &barcode) {
  const QString b = barcode.trimmed();
  if (b.size() != 13 || EanCheckDigit(b.left(12)) < 0 || HasValidEanCheckDigit(b)) return {};
  return "Digit pemeriksa barcode " + b + " tidak cocok; barcode ini mungkin salah scan atau salah ketik.";
}

// All checks before SaveDocument run outside the transaction; the member state changes only after
// SaveDocument returns, so a refusal leaves New, Load and the header as they were.
void TBarangDoc::Save(const TBarangHeader &h) {
  checkRequired(h);
  if (h.multisatuan) CheckKonversi();
  // The trimmed code is the one stored, used as key, and kept afterwards.
  const QString kode = h.kodebarang.trimmed();
  const QString key = QuoteText(kode);
  const QStringList fields = {"kodebarang", "Barcode", "nama", "memo", "tipe", "idkategori", "idsatuan", "hargapokok",
                              "berpajak", "multisatuan", "konsinyasi", "tutup", "iduser", "tgledit"};
  const QStringList values = {key, text(h.barcode), text(h.nama), text(h.memo), text(h.tipe), literal(h.idkategori),
                              literal(h.idsatuan), FloatToText(h.hargapokok), flag(h.berpajak), flag(h.multisatuan),
                              flag(h.konsinyasi), flag(h.tutup), QString::number(h.iduser), "now()"};
  // Only a stored item whose code changed counts as renamed; a new item never does.
  const bool renamed = !m_isNew && m_oldKode != kode;
  const QString barcode = h.barcode.trimmed();
  SaveDocument([&](TOvDB *db) {
    // Two items with one barcode: the till would sell whichever the server finds first.
    if (!barcode.isEmpty()) {
      // The item itself is excluded by its stored code (or by its new code when new), so keeping
      // its own barcode is no clash; for update locks the row found.
      auto other = OpenQuery("select kodebarang, nama from barang where Barcode=" + QuoteText(barcode) +
                                 " and kodebarang<>" + QuoteText(m_isNew ? kode : m_oldKode) + " limit 1 for update", db);
      if (!other->IsEmpty())
        RaiseError("Barcode " + barcode + " sudah dipakai oleh produk " + other->AsString("kodebarang") + " - " +
                   other->AsString("nama"));
    }
    if (m_isNew) {
      InsertData("barang", fields, values, false, db);
    } else {
      // For a rename, the old code's barang_stok rows are removed before the barang row is
      // updated; rows under the new code are inserted again at the end.
      const QString oldKey = QuoteText(m_oldKode);
      // The stock card, its balance and the documents keep the code they were written with.
      if (renamed && BarangDipakai(m_oldKode, db))
        RaiseError("Kode produk tidak dapat diubah karena sudah digunakan dalam transaksi");
      if (renamed) db->Execute("delete from barang_stok where kodebarang=" + oldKey);
      // Keyed on the old code, so the update also writes the new code.
      UpdateData("barang", fields, values, {"kodebarang"}, {oldKey}, false, db);
      // Moving the satuan rows keeps them under the new code when multisatuan is off, since only
      // then are they not rebuilt below.
      if (renamed) {
        db->Execute("update barang_harga set kodebarang=" + key + " where kodebarang=" + oldKey);
        db->Execute("update barang_satuan set kodebarang=" + key + " where kodebarang=" + oldKey);
      }
    }
    // Prices are rebuilt from the scratch rows; levels never priced (null hargajual) are left out.
    db->Execute("delete from barang_harga where kodebarang=" + key);
    // A price without a unit is a price per base unit.
    db->Execute("insert into barang_harga select " + key + ",bh.idharga,bh.hargajual,coalesce(bh.idsatuan," +
                literal(h.idsatuan) + ") from barang_hargatemp bh where isnull(bh.hargajual)=false");
    // With multisatuan off, stored conversions are neither removed nor rewritten.
    if (h.multisatuan) {
      db->Execute("delete from barang_satuan where kodebarang=" + key);
      db->Execute("insert into barang_satuan select " + key +
                  ",bs.jumlahkonv,bs.idsatuan_konv,bs.jumlahasli,bs.idsatuan_asli from barang_satuantemp bs "
                  "where isnull(bs.idsatuan_konv)=false");
    }
    // The warehouse list is rebuilt from the scratch rows; their stok figures are not written
    // back.
    db->Execute("delete from barang_stok where kodebarang=" + key);
    db->Execute("insert into barang_stok(kodebarang,idgudang) select " + key + ",bt.idgudang from barang_stoktemp bt");
  }, m_db);
  // From here on the item counts as stored under its trimmed code, so the next Save updates it and
  // detects renames from this code.
  m_isNew = false;
  m_oldKode = kode;
  m_header = h;
  m_header.kodebarang = kode;
}

// One select per entry of KindActivities, with arguments in order: label, number column, detail
// table, header table, warehouse expression (used as idgudang and in the join), quoted code; union
// all keeps every movement, and the last order by sorts the whole union.
QString TBarangDoc::AktifitasSQL(const QString &kode) {
  QStringList selects;
  for (const TKindActivityRow &a : KindActivities())
    selects << QString("select '%1' jenistransaksi, d.%2 kodetransaksi, d.kodebarang, h.tanggal, %5 idgudang, "
                       "g.asalgudang, h.posting, d.qty, d.idsatuan, s.satuan from %3 d join %4 h on h.%2=d.%2 "
                       "left join gudang g on g.idgudang=%5 left join satuan s on s.idsatuan=d.idsatuan "
                       "where d.kodebarang=%6")
                 .arg(a.label, a.number, a.detail, a.header, a.gudang, QuoteText(kode));
  return selects.join("\nunion all\n") + "\norder by tanggal";
}

bool BarangDipakai(const QString &kode, TOvDB *db) {
  // The kinds' lines and the stock card keep an item in use.
  QStringList used;
  // kartu_stok is appended to the kind columns that reference kmBarang.
  const QVector<TTableColumn> tables = KindColumns(NKindMaster::kmBarang) + QVector<TTableColumn>{{"kartu_stok", "kodebarang"}};
  for (const TTableColumn &c : tables)
    used << QString("exists(select 1 from %1 where %2=%3 lock in share mode)").arg(c.table, c.column, QuoteText(kode));
  // One query of ORed exists() tests, for instance "select exists(…) or exists(…)" for one kind
  // column plus the stock card; nonzero means some row uses the code.
  return db->GetSQLValue("select " + used.join(" or ")).toInt() != 0;
}
