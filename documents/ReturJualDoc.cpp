/*
 * Holds a sales return being written. Choosing a sale lists every one of its items at once, each
 * in the unit of its first sale line. Each line carries its limit (qtyjual) next to what was sold
 * and what other returns took back. Loading a stored return relists the sale and fills in this
 * return's quantities. Saving writes the positive lines and ties the refund to the workstation's
 * shift.
 */
#include "documents/ReturJualDoc.h"

#include "documents/DocumentChecks.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/ReturnLimit.h"
#include "documents/ShiftLinks.h"

namespace {

// Lines keyed by item code.
const char *const Columns =
  "`kodebarang` varchar(20) DEFAULT NULL,"
  "`namabarang` varchar(50) DEFAULT NULL,"
  "`qty` decimal(19,4) DEFAULT NULL,"
  "`qtyjual` decimal(19,4) DEFAULT NULL,"     /* what may still come back: the line's limit */
  "`qtyterjual` decimal(19,4) DEFAULT NULL,"  /* sold on the sale */
  "`qtydiretur` decimal(19,4) DEFAULT NULL,"  /* taken back by the sale's other returns */
  "`idsatuan` int(11) DEFAULT NULL,"
  "`satuan` varchar(20) DEFAULT NULL,"
  "`memo` varchar(50) DEFAULT NULL,"
  "PRIMARY KEY (`kodebarang`)";

// What the sale sold of the item, summed over all its lines.
QString soldSQL(const QString &nonota, const QString &kodebarang) {
  return ReturnSourceQtySQL(DocJual, nonota, kodebarang);
}

// What the sale's other returns took back of the item, leaving out noreturjual.
QString returnedSQL(const QString &nonota, const QString &kodebarang, const QString &noreturjual) {
  return ReturnedQtySQL(DocReturJual, nonota, kodebarang, noreturjual);
}

}  // namespace

// qtyjual is the limit column, and idgudangretur is the header's warehouse column.
TReturJualDoc::TReturJualDoc(TOvDB *db)
  : TReturnDoc(DocReturJual, DocJual, "returjual_detailtemp", Columns, "qtyjual", "idgudangretur", db) {
  m_lines.Create();
}

void TReturJualDoc::SetParent(const QString &nonota) {
  // A null posting reads as 0 and is refused like an un-posted sale.
  auto j = OpenQuery("select j.nonota, j.tanggal, coalesce(j.posting,0) posting, p.nama namapelanggan, p.alamat "
                     "from jual j left join pelanggan p on p.idpelanggan=j.idpelanggan where j.nonota=" +
                     QuoteText(nonota), Connection());
  if (j->IsEmpty()) RaiseError("Data tidak ditemukan");
  // What an un-posted sale sold may still change or go away.
  if (j->AsInteger("posting") != 1) RaiseError(ReturnNotPostedMessage(Def(), nonota));
  // The lines are listed afresh only when the sale changed, so choosing the same sale again keeps
  // the quantities already typed.
  const bool changed = ChangeParent(j->AsString("nonota"));
  Header.parent = j->AsString("nonota");
  Header.tanggalParent = j->Value("tanggal").toDate();
  Header.pihak = j->AsString("namapelanggan");
  Header.alamat = j->AsString("alamat");
  if (changed) listSaleLines();
}

void TReturJualDoc::Load(const QString &noreturjual) {
  auto h = OpenQuery("select rj.*,k.nama namakaryawan,g.asalgudang, j.tanggal tanggalparent,p.nama pihak,"
                     "p.alamat from returjual rj left join karyawan k on k.idkaryawan=rj.idkaryawan left join gudang g "
                     "on g.idgudang=rj.idgudangretur left join jual j on j.nonota=rj.nonota left join pelanggan p on "
                     "p.idpelanggan=j.idpelanggan where rj.noreturjual=" + QuoteText(noreturjual), Connection());
  // Emptied before the check, so a missing return leaves no lines from the one shown before.
  m_lines.Clear();
  if (h->IsEmpty()) RaiseError("Data tidak ditemukan");
  Number = h->AsString("noreturjual");
  ReadHeader(*h);
  // Relisting joins this return's stored lines, so the items it took back show their quantity and
  // the rest show 0.
  listSaleLines();
}

void TReturJualDoc::listSaleLines() {
  // Every item of the sale, once, in the unit it was sold in, with what this return takes back.
  const QString sale = QuoteText(Header.parent), self = QuoteText(Number);
  // One row per item: the sale line with the lowest nourut supplies the unit, while the limit and
  // the sold quantity sum all of the item's lines. E.g. sold 10 and other returns 3 give qtyjual
  // 7, qtyterjual 10 and qtydiretur 3.
  Connection()->Execute(
      "insert into " + m_lines.Name() + " (kodebarang,namabarang,qty,qtyjual,qtyterjual,qtydiretur,idsatuan,satuan,memo)"
      " select jd.kodebarang, b.nama, coalesce(rjd.qty,0), " + LimitSQL(sale, "jd.kodebarang", self) + ", " +
      soldSQL(sale, "jd.kodebarang") + ", " + returnedSQL(sale, "jd.kodebarang", self) +
      ", jd.idsatuan, s.satuan, rjd.memo from jualdetail jd left join barang b on b.kodebarang=jd.kodebarang"
      " left join satuan s on s.idsatuan=jd.idsatuan left join returjual_detail rjd on rjd.noreturjual=" + self +
      " and rjd.kodebarang=jd.kodebarang where jd.nonota=" + sale +
      " and jd.nourut=(select min(f.nourut) from jualdetail f where f.nonota=jd.nonota and f.kodebarang=jd.kodebarang)"
      " order by jd.nourut");
}

bool TReturJualDoc::SetItem(const QVariant &lineKey, const QString &kodebarang) {
  // Every item of the sale is listed already; a code typed again finds its line.
  if (lineKey.toString() == kodebarang) return true;
  // A code already on another line is accepted without changing anything.
  if (Connection()->GetSQLValue("select count(*) from " + m_lines.Name() + " where kodebarang=" +
                                QuoteText(kodebarang), NFieldKind::fkInteger).toInt() > 0)
    return true;
  // Only the items of the sale can be returned, in the sale line's unit.
  auto l = OpenQuery("select jd.kodebarang, b.nama, jd.idsatuan, s.satuan, " +
                     LimitSQL("jd.nonota", "jd.kodebarang", QuoteText(Number)) + " sisa, " +
                     soldSQL("jd.nonota", "jd.kodebarang") + " terjual, " +
                     returnedSQL("jd.nonota", "jd.kodebarang", QuoteText(Number)) +
                     " diretur from jualdetail jd left join barang b on b.kodebarang=jd.kodebarang left join satuan s"
                     " on s.idsatuan=jd.idsatuan where jd.nonota=" + QuoteText(Header.parent) + " and jd.kodebarang=" +
                     QuoteText(kodebarang) + " order by jd.nourut limit 1", Connection());
  // False when the item is not on the sale; nothing changes.
  if (l->IsEmpty()) return false;
  m_lines.Update(lineKey, {"kodebarang", "namabarang", "idsatuan", "satuan", "qty", "qtyjual", "qtyterjual", "qtydiretur"},
                 {l->Value("kodebarang"), l->Value("nama"), l->Value("idsatuan"), l->Value("satuan"), 0,
                  l->AsFloat("sisa"), l->AsFloat("terjual"), l->AsFloat("diretur")});
  return true;
}

void TReturJualDoc::WriteLines(TOvDB *db, const QString &number) const {
  // Without a column list, the select must follow returjual_detail's column order: number, code,
  // qty, unit, memo. Blank-code and zero-quantity lines are not stored.
  db->Execute("insert into returjual_detail  select " + QuoteText(number) + " ,kodebarang,qty,idsatuan,memo  from " +
              m_lines.Name() + " where kodebarang<>'' and qty>0");
  LinkReturnToShift(db, number);  // the refund comes out of the drawer of this workstation's shift
}
