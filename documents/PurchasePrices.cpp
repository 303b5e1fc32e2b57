/*
 * Builds the SQL that turns a purchase line's price into a cost per base unit. On un-posting or
 * deleting a purchase, it also hands each item's cost and level-1 selling price back to the item's
 * latest other posted purchase. The count of items that keep their values and the update both
 * round the cost to 4 places, so they compare values the same way.
 */
#include "documents/PurchasePrices.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

// Gives jumlahasli/jumlahkonv of the conversion row into the line's unit, e.g. 12/1 = 12. A zero
// in either column makes the quotient null, and a missing row or an identity conversion gives 1.
QString BaseUnitFactorSQL(const QString &alias) {
  return "coalesce((select nullif(cv.jumlahasli,0)/nullif(cv.jumlahkonv,0) from barang_satuan cv where "
         "cv.kodebarang=" + alias + ".kodebarang and cv.idsatuan_konv=" + alias +
         ".idsatuan and cv.idsatuan_konv<>cv.idsatuan_asli),1)";
}

// E.g. hargabeli 60000, discount 6000 and tax 1200 for a box of 12 give 55200/12 = 4600.
QString BaseUnitCostSQL(const QString &alias) {
  return "((" + alias + ".hargabeli-" + alias + ".disknominal+" + alias + ".pajaknominal)/" + BaseUnitFactorSQL(alias) +
         ")";
}

namespace {

// Another posted purchase of the line's item exists (a line that bought nothing set no price).
QString otherPurchaseSQL(const QString &number) {
  return "exists (select 1 from belidetail o join beli ob on ob.nofaktur=o.nofaktur where o.kodebarang=bd.kodebarang "
         "and o.qty>0 and ob.posting=1 and ob.nofaktur<>" + number + ")";
}

}  // namespace

QString RestorePurchasePrices(TOvDB *db, const QString &nofaktur) {
  const QString number = QuoteText(nofaktur);
  // The values this purchase set, per item, and whether they still stand.
  const QString stillSet = "(br.hargapokok=round(" + BaseUnitCostSQL("bd") + ",4) or bh.hargajual=bd.hargajual)";
  // Counted before the update, while the values still equal this purchase's. It counts the lines
  // whose cost or price still stands and whose item has no other posted purchase.
  const qlonglong kept =
      db->GetSQLValue("select count(*) from belidetail bd join barang br on br.kodebarang=bd.kodebarang left join "
                      "barang_harga bh on bh.kodebarang=bd.kodebarang and bh.idharga=1 where bd.nofaktur=" + number +
                      " and bd.qty>0 and " + stillSet + " and not " + otherPurchaseSQL(number), NFieldKind::fkInteger)
          .toLongLong();
  // cur holds this purchase's values; prev holds, per item, the other posted purchase ranked first
  // by date and then by number. The inner join to prev leaves items without one untouched, and
  // each if() replaces a value only while it still equals this purchase's.
  db->Execute(
      "update barang br"
      " join (select bd.kodebarang, round(" + BaseUnitCostSQL("bd") + ",4) cost, bd.hargajual from belidetail bd"
      " where bd.nofaktur=" + number + " and bd.qty>0) cur on cur.kodebarang=br.kodebarang"
      " join (select kodebarang, cost, hargajual from (select o.kodebarang, round(" + BaseUnitCostSQL("o") + ",4) cost,"
      " o.hargajual, row_number() over (partition by o.kodebarang order by ob.tanggal desc, ob.nofaktur desc) n"
      " from belidetail o join beli ob on ob.nofaktur=o.nofaktur where o.qty>0 and ob.posting=1"
      " and ob.nofaktur<>" + number + " and o.kodebarang in (select kodebarang from belidetail where nofaktur=" +
      number + ")) latest where n=1) prev"
      " on prev.kodebarang=br.kodebarang"
      " left join barang_harga bh on bh.kodebarang=br.kodebarang and bh.idharga=1"
      " set br.hargapokok=if(br.hargapokok=cur.cost, prev.cost, br.hargapokok),"
      " bh.hargajual=if(bh.hargajual=cur.hargajual, prev.hargajual, bh.hargajual)");
  // No notice when every item found another purchase to fall back on.
  if (kept == 0) return {};
  return QString("Harga pokok dan harga jual %1 produk tetap seperti pada faktur %2, karena produk itu tidak "
                 "ada di pembelian lain yang sudah diposting.").arg(kept).arg(nofaktur);
}
