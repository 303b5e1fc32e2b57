/*
 * Holds a purchase return being written: it loads a stored return, takes a posted purchase invoice
 * as its parent, and lets lines pick only that invoice's items. Each line stays in the invoice
 * line's unit and carries its limit in qtybeli. The limit leaves out this return's own number, so
 * its stored quantities never count against it. Saving writes the lines with named columns and
 * skips blank or zero lines.
 */
#include "documents/ReturBeliDoc.h"

#include "documents/DocumentChecks.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"

namespace {

// Lines keyed by item code; qtybeli holds what the line may still send back.
const char *const Columns =
  " `kodebarang` varchar(20) NOT NULL,"
  " `namabarang` varchar(50) DEFAULT NULL,"
  " `qty` decimal(19,4) DEFAULT NULL,"
  " `qtybeli` decimal(19,4) DEFAULT NULL,"
  " `idsatuan` int(11) DEFAULT NULL,"
  " `satuan` varchar(20) DEFAULT NULL,"
  " `memo` varchar(50) DEFAULT NULL,"
  " PRIMARY KEY (`kodebarang`)";

}  // namespace

// qtybeli is the lines' limit column, and idgudang is the header's warehouse column.
TReturBeliDoc::TReturBeliDoc(TOvDB *db)
  : TReturnDoc(DocReturBeli, DocBeli, "returbeli_detailtemp", Columns, "qtybeli", "idgudang", db) {
  m_lines.Recreate();
}

void TReturBeliDoc::SetParent(const QString &nofaktur) {
  auto b = OpenQuery("select b.nofaktur, b.tanggal, b.posting, b.idgudang, g.asalgudang, s.nama namasupplier, s.alamat "
                     "from beli b left join supplier s on s.idsupplier=b.idsupplier left join gudang g on "
                     "g.idgudang=b.idgudang where b.nofaktur=" + QuoteText(nofaktur), Connection());
  if (b->IsEmpty()) RaiseError("Data tidak ditemukan");
  if (b->AsInteger("posting") != 1) RaiseError(ReturnNotPostedMessage(Def(), nofaktur));
  // ChangeParent compares with the current Header.parent, so it must run before that is
  // overwritten; another invoice empties the lines.
  ChangeParent(b->AsString("nofaktur"));
  Header.parent = b->AsString("nofaktur");
  Header.tanggalParent = b->Value("tanggal").toDate();
  Header.pihak = b->AsString("namasupplier");
  Header.alamat = b->AsString("alamat");
  // The warehouse comes from the invoice, matching WarehouseOfParent.
  Header.idgudang = b->Value("idgudang");
  Header.asalgudang = b->AsString("asalgudang");
}

void TReturBeliDoc::Load(const QString &noreturbeli) {
  auto h = OpenQuery("select rb.*,k.nama namakaryawan,g.asalgudang, b.tanggal tanggalparent,s.nama pihak,s.alamat "
                     "from returbeli rb left join karyawan k on k.idkaryawan=rb.idkaryawan left join gudang g on "
                     "g.idgudang=rb.idgudang left join beli b on b.nofaktur=rb.nofaktur left join supplier s on "
                     "s.idsupplier=b.idsupplier where rb.noreturbeli=" + QuoteText(noreturbeli), Connection());
  // Emptied before the check, so a missing return leaves no lines from the one shown before.
  m_lines.Clear();
  if (h->IsEmpty()) RaiseError("Data tidak ditemukan");
  Number = h->AsString("noreturbeli");
  ReadHeader(*h);
  // Each line's limit is computed with this return's own number excluded.
  Connection()->Execute(" insert into " + m_lines.Name() +
                        " (kodebarang,namabarang,qty,qtybeli, idsatuan,satuan,memo) select rbd.kodebarang,b.nama "
                        "namabarang,rbd.qty, " + LimitSQL("rb.nofaktur", "rbd.kodebarang", "rb.noreturbeli") +
                        ", rbd.idsatuan,s.satuan,rbd.memo from returbeli_detail rbd"
                        " left join returbeli rb on rb.noreturbeli=rbd.noreturbeli left join barang b on "
                        "b.kodebarang=rbd.kodebarang left join satuan s on s.idsatuan=rbd.idsatuan where "
                        "rbd.noreturbeli=" + QuoteText(noreturbeli));
}

// The limit is computed against Header.parent, excluding this return's number, and the line starts
// at quantity 0. An item not on the invoice returns false and leaves the line unchanged.
bool TReturBeliDoc::SetItem(const QVariant &lineKey, const QString &kodebarang) {
  // Only the items of the invoice can go back, in the invoice line's unit.
  auto l = OpenQuery("select bd.kodebarang, b.nama, bd.idsatuan, s.satuan, " +
                     LimitSQL("bd.nofaktur", "bd.kodebarang", QuoteText(Number)) +
                     " sisa from belidetail bd left join barang b on b.kodebarang=bd.kodebarang left join satuan s on "
                     "s.idsatuan=bd.idsatuan where bd.nofaktur=" + QuoteText(Header.parent) + " and bd.kodebarang=" +
                     QuoteText(kodebarang), Connection());
  if (l->IsEmpty()) return false;
  m_lines.Update(lineKey, {"kodebarang", "namabarang", "idsatuan", "satuan", "qty", "qtybeli"},
                 {l->Value("kodebarang"), l->Value("nama"), l->Value("idsatuan"), l->Value("satuan"), 0,
                  l->AsFloat("sisa")});
  return true;
}

// Only lines with a code and a positive quantity are stored, which drops the blank line the table
// adds and any line left at 0.
void TReturBeliDoc::WriteLines(TOvDB *db, const QString &number) const {
  // Named columns: the table keeps its unit before its quantity.
  db->Execute("insert into returbeli_detail (noreturbeli,kodebarang,qty,idsatuan,memo) select " + QuoteText(number) +
              " ,kodebarang,qty,idsatuan,memo  from " +
              m_lines.Name() + " where kodebarang<>'' and qty>0");
}
