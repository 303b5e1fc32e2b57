/*
 * Holds one sales return while it is edited: a header plus a temporary line table keyed by item
 * code on the document's connection. A return starts with Reset then SetJual, or is read back with
 * Load. SetItem and LineChanged keep each line's quantity between zero and what the sale line may
 * still give back, as computed by limitSQL. On saving, HeaderFields and HeaderValues, WriteLines
 * and CheckWritten store and recheck the return, and AfterBook marks the sale as returned.
 */
#include "sales/ReturJualDoc.h"

#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"

namespace {

// The primary key on kodebarang allows an item on at most one line of the return.
const char *const Columns =
  "`kodebarang` varchar(20) DEFAULT NULL,"
  "`namabarang` varchar(50) DEFAULT NULL,"
  "`qty` decimal(19,4) DEFAULT NULL,"
  "`qtyjual` decimal(19,4) DEFAULT NULL,"
  "`idsatuan` int(11) DEFAULT NULL,"
  "`satuan` varchar(20) DEFAULT NULL,"
  "`memo` varchar(50) DEFAULT NULL,"
  "PRIMARY KEY (`kodebarang`)";

// What the line of sale `nonota` for item `kodebarang` may still give back: sold minus what the
// other returns of the sale took back. All three arguments are SQL expressions.
QString limitSQL(const QString &nonota, const QString &kodebarang, const QString &noreturjual) {
  // The sale line is aliased sj: callers name their own sale lines jd.
  return "(select sj.qty - coalesce((select sum(o.qty) from returjual_detail o join returjual orj on "
         "orj.noreturjual=o.noreturjual where orj.nonota=sj.nonota and o.kodebarang=sj.kodebarang and "
         "orj.noreturjual<>" + noreturjual + "),0) from jualdetail sj where sj.nonota=" + nonota +
         " and sj.kodebarang=" + kodebarang + " limit 1)";
}

// A null or empty key becomes the SQL word null; any other key becomes its text.
QString keyText(const QVariant &key) {
  return key.isNull() || key.toString().isEmpty() ? QString("null") : key.toString();
}

}  // namespace

TReturJualDoc::TReturJualDoc(TOvDB *db)
  : TDocument(DocReturJual, db), m_lines("returjual_detailtemp", "kodebarang", Columns, "(kodebarang) values ('')",
                                         Connection()) {
  // The temporary line table is created once, when the document is built.
  m_lines.Create();
}

void TReturJualDoc::Reset(const QDate &today) {
  Number.clear();
  Header = TReturJualHeader();
  // Both dates start as today; SetJual later replaces tanggaljual with the sale's date.
  Header.tanggaljual = today;
  Header.tanggal = today;
  m_lines.Clear();
}

void TReturJualDoc::SetJual(const QString &nonota) {
  auto j = OpenQuery("select j.nonota, j.tanggal, p.nama namapelanggan, p.alamat from jual j left join pelanggan p "
                     "on p.idpelanggan=j.idpelanggan where j.nonota=" + QuoteText(nonota), Connection());
  // Raises when the sale number does not exist, before the header is touched; the lines are never
  // changed here.
  if (j->IsEmpty()) RaiseError("Data tidak ditemukan");
  Header.nonota = j->AsString("nonota");
  Header.tanggaljual = j->Value("tanggal").toDate();
  Header.pelanggan = j->AsString("namapelanggan");
  Header.alamat = j->AsString("alamat");
}

void TReturJualDoc::Load(const QString &noreturjual) {
  auto h = OpenQuery("select rj.*,k.nama namakaryawan,g.asalgudang, j.tanggal tanggaljual,p.nama namapelanggan,"
                     "p.alamat from returjual rj left join karyawan k on k.idkaryawan=rj.idkaryawan left join gudang g "
                     "on g.idgudang=rj.idgudangretur left join jual j on j.nonota=rj.nonota left join pelanggan p on "
                     "p.idpelanggan=j.idpelanggan where rj.noreturjual=" + QuoteText(noreturjual), Connection());
  // Lines are cleared before the existence check, so a failed load leaves an empty table rather
  // than the previous return's lines.
  m_lines.Clear();
  if (h->IsEmpty()) RaiseError("Data tidak ditemukan");
  Number = h->AsString("noreturjual");
  TReturJualHeader &d = Header;
  d = TReturJualHeader();
  d.nonota = h->AsString("nonota");
  d.tanggaljual = h->Value("tanggaljual").toDate();
  d.tanggal = h->Value("tanggal").toDate();
  d.idkaryawan = h->Value("idkaryawan");
  d.karyawan = h->AsString("namakaryawan");
  d.idgudangretur = h->Value("idgudangretur");
  d.asalgudang = h->AsString("asalgudang");
  d.pelanggan = h->AsString("namapelanggan");
  d.alamat = h->AsString("alamat");
  d.memo = h->AsString("memo");
  // qtyjual is the amount sold minus the other returns of the same sale, with this return
  // excluded. Worked: 10 sold and two other returns of 3 and 2 give 5, whatever this return itself
  // holds.
  Connection()->Execute(" insert into " + m_lines.Name() +
                        " (kodebarang,namabarang,qty,qtyjual, idsatuan,satuan,memo) select rjd.kodebarang,b.nama "
                        "namabarang,rjd.qty, " + limitSQL("rj.nonota", "rjd.kodebarang", "rj.noreturjual") +
                        ", rjd.idsatuan,s.satuan,rjd.memo from returjual_detail rjd"
                        " left join returjual rj on rj.noreturjual=rjd.noreturjual left join barang b on "
                        "b.kodebarang=rjd.kodebarang left join satuan s on s.idsatuan=rjd.idsatuan where "
                        "rjd.noreturjual=" + QuoteText(noreturjual));
}

bool TReturJualDoc::SetItem(const QVariant &lineKey, const QString &kodebarang) {
  // Only the items of the sale can be returned, in the sale line's unit.
  auto l = OpenQuery("select jd.kodebarang, b.nama, jd.idsatuan, s.satuan, " +
                     limitSQL("jd.nonota", "jd.kodebarang", QuoteText(Number)) +
                     " sisa from jualdetail jd left join barang b on b.kodebarang=jd.kodebarang left join satuan s on "
                     "s.idsatuan=jd.idsatuan where jd.nonota=" + QuoteText(Header.nonota) + " and jd.kodebarang=" +
                     QuoteText(kodebarang), Connection());
  // An item that is not on the sale leaves the line unchanged and returns false.
  if (l->IsEmpty()) return false;
  // A newly chosen item starts with quantity 0, and its limit is the sale line's remaining
  // quantity.
  m_lines.Update(lineKey, {"kodebarang", "namabarang", "idsatuan", "satuan", "qty", "qtyjual"},
                 {l->Value("kodebarang"), l->Value("nama"), l->Value("idsatuan"), l->Value("satuan"), 0,
                  l->AsFloat("sisa")});
  return true;
}

QString TReturJualDoc::LineChanged(const QVariant &lineKey, const QString &field) {
  // Only quantity edits are checked; every other field returns no message.
  if (field != "qty") return {};
  const double qty = m_lines.Value(lineKey, "qty").toDouble();
  const double qtyjual = m_lines.Value(lineKey, "qtyjual").toDouble();
  // Worked: with qtyjual 5, a typed 7 is set back to 5 with a message, and a typed -1 becomes 0.
  if (qty > qtyjual) {
    m_lines.Update(lineKey, {"qty"}, {qtyjual});
    return "Qty melebihi stok penjualan";
  }
  if (qty < 0) {
    m_lines.Update(lineKey, {"qty"}, {0});
    return "Qty retur tidak boleh negatif";
  }
  return {};
}

// Lines with quantity 0, blank ones included, do not count.
bool TReturJualDoc::HasLines() const { return m_lines.Count("qty>0") > 0; }

void TReturJualDoc::Validate() const {
  if (!HasLines()) RaiseError("Detail barang yang diretur harus diisi");
}

QStringList TReturJualDoc::HeaderFields() const {
  // Matched position by position with HeaderValues.
  return {"tanggal", "nonota", "idkaryawan", "idgudangretur", "memo", "iduser", "posting"};
}

QStringList TReturJualDoc::HeaderValues() const {
  const TReturJualHeader &h = Header;
  // posting is always written as "1"; tanggal is written as yyyy-mm-dd.
  return {FormatDate("yyyy-mm-dd", h.tanggal), h.nonota, keyText(h.idkaryawan), keyText(h.idgudangretur), h.memo,
          QString::number(h.iduser), "1"};
}

void TReturJualDoc::WriteLines(TOvDB *db, const QString &number) const {
  // No column list is given, so the values map by position to returjual_detail's columns: number,
  // kodebarang, qty, idsatuan, memo. Blank and zero-quantity lines are left out.
  db->Execute("insert into returjual_detail  select " + QuoteText(number) + " ,kodebarang,qty,idsatuan,memo  from " +
              m_lines.Name() + " where kodebarang<>'' and qty>0");
}

void TReturJualDoc::CheckWritten(TOvDB *db, const QString &number) const {
  // Another workstation may have returned the same goods since the lines were typed.
  const qlonglong over =
      db->GetSQLValue("select count(*) from returjual_detail r join returjual rj on rj.noreturjual=r.noreturjual "
                      "where r.noreturjual=" + QuoteText(number) + " and r.qty > coalesce(" +
                      limitSQL("rj.nonota", "r.kodebarang", "r.noreturjual") + ",0)", NFieldKind::fkInteger)
          .toLongLong();
  if (over > 0) RaiseError("Qty melebihi stok penjualan");
}

void TReturJualDoc::AfterBook(TOvDB *db, const QString &) const {
  // Sets jual.retur to 1 for the returned sale; TfrmDataJual::CanUnpost reads this flag.
  UpdateData("jual", {"retur"}, {"1"}, {"nonota"}, {Header.nonota}, true, db);
}
