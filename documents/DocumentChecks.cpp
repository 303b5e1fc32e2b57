/*
 * Checks run inside a document's transaction against what other workstations stored meanwhile: a
 * stock transfer against its source warehouse's stock, and a sales or purchase return against its
 * parent's posting and each line's return limit. Each check first locks the rows it depends on
 * with "for update", then queries for violations and raises an error naming them. Both return
 * checks share one routine, driven by the table and column names in the kind entries.
 */
#include "documents/DocumentChecks.h"

#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "documents/ReturnLimit.h"
#include "documents/StokSaldo.h"

void CheckTransferStock(TOvDB *db, const QString &nomutasistok) {
  const QString lines = " from mutasistok_detail md join mutasistok m on m.nomutasistok=md.nomutasistok";
  const QString where = " where md.nomutasistok=" + QuoteText(nomutasistok);
  // Locks the source warehouse's balance rows of every item on the transfer until commit; the
  // fetched values are unused, only the lock matters.
  db->Fetch("select ss.stok" + lines + " join kartu_stok_saldo ss on ss.kodebarang=md.kodebarang and "
            "ss.idgudang=m.idgudang_asal" + where + " for update");
  // Items whose quantity exceeds the stock expression built by StokGudangSQL, ordered by code so
  // the message lists them in a fixed order.
  auto over = OpenQuery("select md.kodebarang" + lines + where + " and md.qty > " +
                        StokGudangSQL("md.kodebarang", "m.idgudang_asal") + " order by md.kodebarang", db);
  if (over->IsEmpty()) return;
  QStringList kode;
  // Every offending code joins the message, e.g. items A1 and B2 give "Qty melebihi stok
  // persediaan: A1, B2".
  for (int r = 0; r < over->RecordCount(); ++r) kode << over->Value(r, "kodebarang").toString();
  RaiseError("Qty melebihi stok persediaan: " + kode.join(", "));
}

QString ReturnOverLimitMessage(const TDocumentDef &ret) {
  return ret.kind == dkReturJual ? "Qty melebihi stok penjualan" : "Qty melebihi stok pembelian";
}

QString ReturnNotPostedMessage(const TDocumentDef &ret, const QString &parentNumber) {
  return ret.kind == dkReturJual ? "Penjualan " + parentNumber + " belum diposting, jadi belum dapat diretur."
                                 : "Faktur " + parentNumber + " belum diposting, jadi tidak bisa diretur";
}

namespace {

void checkReturn(TOvDB *db, const TDocumentDef &ret, const TDocumentDef &parent, const QString &number) {
  const QString num = ret.numberColumn;
  // The parent's number, read from the return's own header column.
  const QString parentNumber = db->GetSQLValue(QString("select ") + ret.parentColumn + " from " + ret.headerTable +
                                               " where " + num + "=" + QuoteText(number)).toString();
  // The parent is locked until the commit: it cannot be un-posted while its goods go back.
  const QVariant posting = db->GetSQLValue(QString("select coalesce(posting,0) from ") + ret.parentTable + " where " +
                                           ret.parentKey + "=" + QuoteText(parentNumber) + " for update");
  // A sale gone meanwhile is refused as one not posted; a purchase as not found.
  if (posting.isNull())
    RaiseError(ret.kind == dkReturJual ? ReturnNotPostedMessage(ret, parentNumber) : QString("Data tidak ditemukan"));
  // coalesce turns a null flag into 0, so only a flag of exactly 1 passes.
  if (posting.toInt() != 1) RaiseError(ReturnNotPostedMessage(ret, parentNumber));
  // Another workstation may have returned the same goods since the lines were typed.
  const qlonglong over =
      db->GetSQLValue(QString("select count(*) from ") + ret.detailTable + " r join " + ret.headerTable + " rh on rh." +
                      num + "=r." + num + " where r." + num + "=" + QuoteText(number) + " and r.qty > coalesce(" +
                      ReturnLimitSQL(ret, parent, QString("rh.") + ret.parentColumn, "r.kodebarang", "r." + num) + ",0)",
                      NFieldKind::fkInteger)
          .toLongLong();
  // A line counts when its qty is above the ReturnLimitSQL limit; a null limit becomes 0, so any
  // positive quantity of an item without one is over.
  if (over > 0) RaiseError(ReturnOverLimitMessage(ret));
}

}  // namespace

void CheckSalesReturn(TOvDB *db, const QString &noreturjual) { checkReturn(db, DocReturJual, DocJual, noreturjual); }

void CheckPurchaseReturn(TOvDB *db, const QString &noreturbeli) {
  checkReturn(db, DocReturBeli, DocBeli, noreturbeli);
}
