// The inventory documents without any window: counting stock against the stock at the count's
// date and time, moving stock between warehouses, and saves that cannot finish.
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/StokSaldo.h"
#include "documents/MutasiStokDoc.h"
#include "documents/PenyesuaianStokDoc.h"
#include "master/CariBarangUnit.h"
#include "documents/PosSale.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/support/DocumentTestSupport.h"
#include "tests/support/SchemaFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// A counted line: the item in the warehouse, and the count typed when count is not negative.
QVariant countLine(TPenyesuaianStokDoc &doc, const QString &kode, int gudang, double count = -1) {
  const QVariant key = NewLine(doc.Lines());
  EXPECT_TRUE(doc.SetItem(key, kode, gudang));
  if (count >= 0) {
    doc.Lines().Update(key, {"qty"}, {count});
    doc.LineChanged(key, "qty");
  }
  return key;
}

void startCount(TPenyesuaianStokDoc &doc, const QDate &tanggal) {
  doc.Reset(tanggal);
  doc.Header.jam = CountTime;
  doc.Header.idtipe = 5;
  doc.Header.idkaryawan = 1;
  doc.Header.iduser = 1;
}

void startTransfer(TMutasiStokDoc &doc, int asal, int tujuan) {
  doc.Reset(Today);
  doc.Header.idkaryawan = 1;
  doc.Header.iduser = 1;
  doc.SetGudangAsal(asal, {});
  doc.SetGudangTujuan(tujuan, {});
}

QVariant moveLine(TMutasiStokDoc &doc, const QString &kode, double qty) {
  const QVariant key = NewLine(doc.Lines());
  EXPECT_TRUE(doc.SetItem(key, kode));
  doc.Lines().Update(kode, {"qty"}, {qty});
  doc.LineChanged(kode, "qty");
  return kode;
}

}  // namespace

class InventoryDoc : public InventoryFixture {};

TEST_F(InventoryDoc, CountingAfterTodaysSaleBooksNothingAndSameDayCountsBuildOnEachOther) {
  Sell("A", 1, 3, Today);  // 10 yesterday, 3 sold today: 7 on the shelf
  Receive("A", 1, 5, Today.addDays(1));  // tomorrow's delivery is not on today's shelf
  TPenyesuaianStokDoc first;
  startCount(first, Today);
  const QVariant a = countLine(first, "A", 1);
  EXPECT_EQ(first.Lines().Value(a, "qtyada").toDouble(), 7);
  EXPECT_EQ(first.Lines().Value(a, "qty").toDouble(), 7);  // starts at the system stock
  EXPECT_EQ(first.UncountedLines(), 1);
  first.Lines().Update(a, {"qty"}, {7});
  first.LineChanged(a, "qty");
  EXPECT_EQ(first.UncountedLines(), 0);
  EXPECT_EQ(first.Lines().Value(a, "qtyadj").toDouble(), 0);
  const QString st1 = first.Save();
  EXPECT_EQ(st1, "ST0000001");
  EXPECT_EQ(Stok("A", 1), 12);  // 7 + tomorrow's 5

  // A second count of the same day measures against the first one's result.
  TPenyesuaianStokDoc second;
  startCount(second, Today);
  const QVariant b = countLine(second, "A", 1, 6);
  EXPECT_EQ(second.Lines().Value(b, "qtyada").toDouble(), 7);
  EXPECT_EQ(second.Lines().Value(b, "qtyadj").toDouble(), -1);
  const QString st2 = second.Save();
  EXPECT_EQ(Value("select stok_out from kartu_stok where kodetransaksi=" + QuoteText(st2)), 1);

  // Opened again, the second one reads the stock without its own row.
  TPenyesuaianStokDoc again;
  again.Load(st2);
  EXPECT_EQ(again.Lines().Value(1, "qtyada").toDouble(), 7);
  EXPECT_EQ(again.Lines().Value(1, "qty").toDouble(), 6);
  // A count dated tomorrow includes the delivery.
  TPenyesuaianStokDoc later;
  startCount(later, Today.addDays(1));
  const QVariant c = countLine(later, "A", 1);
  EXPECT_EQ(later.Lines().Value(c, "qtyada").toDouble(), 11);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

// Goods sold after the shelf was counted, later the same day, are on the card but not on the shelf
// that was counted: they are not in "Qty Before", or they would be written off twice.
TEST_F(InventoryDoc, ASaleAfterTheCountsTimeIsNotInTheStockBeforeAndTheOpenedCountShowsWhatWasTyped) {
  Sell("A", 1, 3, Today, CountTime.addSecs(-3600));  // before the count: off the shelf already
  Sell("A", 1, 2, Today, CountTime.addSecs(3600));   // after the count, the same day
  TPenyesuaianStokDoc doc;
  startCount(doc, Today);
  const QVariant a = countLine(doc, "A", 1);
  EXPECT_EQ(doc.Lines().Value(a, "qtyada").toDouble(), 7);
  doc.Lines().Update(a, {"qty"}, {6});  // one more missing than the card knows
  doc.LineChanged(a, "qty");
  EXPECT_EQ(doc.Lines().Value(a, "qtyadj").toDouble(), -1);
  const QString st = doc.Save();
  EXPECT_EQ(Stok("A", 1), 4);  // 10 - 3 - 2 - 1
  // The count's row sits at its time, before the later sale.
  EXPECT_EQ(GetSQLValue("select tanggal from kartu_stok where kodetransaksi=" + QuoteText(st)).toDateTime(),
            QDateTime(Today, CountTime));
  EXPECT_EQ(Value("select qtyada from stoktaking_detail"), 7);
  EXPECT_EQ(GetSQLValue("select jam from stoktaking").toString().left(8), "12:00:00");

  // More sold before the count's time, booked since: the opened count still shows what was typed.
  Sell("A", 1, 1, Today, CountTime.addSecs(-60));
  ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  TPenyesuaianStokDoc again;
  again.Load(st);
  EXPECT_EQ(again.Header.jam, CountTime);
  EXPECT_EQ(again.Lines().Value(1, "qtyada").toDouble(), 7);
  EXPECT_EQ(again.Lines().Value(1, "qty").toDouble(), 6);
  EXPECT_EQ(again.Lines().Value(1, "qtyadj").toDouble(), -1);
  // A later time of the same day reads the stock again and keeps the count.
  again.SetJam(CountTime.addSecs(2 * 3600));
  EXPECT_EQ(again.Lines().Value(1, "qtyada").toDouble(), 4);  // 10 - 3 - 1 - 2
  EXPECT_EQ(again.Lines().Value(1, "qty").toDouble(), 6);
  EXPECT_EQ(again.Lines().Value(1, "qtyadj").toDouble(), 2);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

// A count stored by an older version has no time and no stock beside its lines: it counts at the end
// of its day, as it did, and re-posting it books the same.
TEST_F(InventoryDoc, ACountStoredWithoutItsTimeCountsAtTheEndOfItsDay) {
  Sell("A", 1, 3, Today, QTime(18, 0));
  ExecSQL("insert into stoktaking (nostoktaking, tanggal, idtipe, idkaryawan, iduser, posting) values "
          "('ST0000090', " + QuoteText(Today.toString("yyyy-MM-dd")) + ", 5, 1, 1, 0)");
  ExecSQL("insert into stoktaking_detail values ('ST0000090', 1, 'A', 1, 'Kopi', -2, 1, 1000, null)");
  TPenyesuaianStokDoc old;
  old.Load("ST0000090");
  EXPECT_EQ(old.Header.jam, QTime(23, 59, 59));
  EXPECT_EQ(old.Lines().Value(1, "qtyada").toDouble(), 7);
  EXPECT_EQ(old.Lines().Value(1, "qty").toDouble(), 5);
  ASSERT_EQ(PostDocument(DocPenyesuaian, "ST0000090"), NDocumentOutcome::doDone);
  EXPECT_EQ(Stok("A", 1), 5);
  EXPECT_EQ(GetSQLValue("select tanggal from kartu_stok where kodetransaksi='ST0000090'").toDateTime(),
            QDateTime(Today, QTime(23, 59, 59)));
}

// A line whose count equals its stock moves nothing: it stays on the document and books no row.
TEST_F(InventoryDoc, ALineWithoutDifferenceStaysOnTheCountAndBooksNothing) {
  TPenyesuaianStokDoc doc;
  startCount(doc, Today);
  countLine(doc, "A", 1, 10);
  countLine(doc, "B", 1, 18);
  const QString st = doc.Save();
  EXPECT_EQ(Count("select count(*) from stoktaking_detail where nostoktaking=" + QuoteText(st)), 2);
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(st)), 1);
  EXPECT_EQ(Count("select count(*) from kartu_stok where stok_in=0 and stok_out=0"), 0);
  // Re-posting the stored document books the same.
  ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  ASSERT_EQ(PostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(st)), 1);
  EXPECT_EQ(Stok("A", 1), 10);
  EXPECT_EQ(Stok("B", 1), 18);
  // A stored transfer line of 0 (from an older version) moves nothing either.
  ExecSQL("insert into mutasistok (nomutasistok, tanggal, idgudang_asal, idgudang_tujuan, idkaryawan, iduser, posting) "
          "values ('MT0000090', " + QuoteText(Today.toString("yyyy-MM-dd")) + ", 1, 2, 1, 1, 0)");
  ExecSQL("insert into mutasistok_detail values ('MT0000090', 'A', 0, 1), ('MT0000090', 'B', 1, 1)");
  ASSERT_EQ(PostDocument(DocMutasi, "MT0000090"), NDocumentOutcome::doDone);
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi='MT0000090'"), 2);  // B out and in
  EXPECT_EQ(Count("select count(*) from kartu_stok where stok_in=0 and stok_out=0"), 0);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(InventoryDoc, AnUntouchedResaveStoresTheSameAdjustments) {
  TPenyesuaianStokDoc doc;
  startCount(doc, Today);
  doc.Header.memo = "opname akhir bulan";
  countLine(doc, "A", 1, 12);
  countLine(doc, "B", 1, 15);
  EXPECT_EQ(doc.Total(), 12 * 1000 + 15 * 500);
  const QString st = doc.Save();
  EXPECT_EQ(Value("select total from stoktaking"), 19500);
  Sell("A", 1, 2, Today, CountTime.addSecs(3 * 3600));  // sold after the count, the same day

  ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  TPenyesuaianStokDoc again;
  again.Load(st);
  EXPECT_EQ(again.Header.memo, "opname akhir bulan");
  EXPECT_EQ(again.Header.idtipe.toInt(), 5);
  EXPECT_EQ(again.UncountedLines(), 0);
  EXPECT_EQ(again.Save(), st);
  EXPECT_EQ(Count("select count(*) from stoktaking"), 1);
  EXPECT_EQ(Value("select qty from stoktaking_detail where kodebarang='A'"), 2);
  EXPECT_EQ(Value("select qty from stoktaking_detail where kodebarang='B'"), -5);
  EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(st)), 2);
  EXPECT_EQ(Stok("A", 1), 10);  // 10 + 2 - 2
  EXPECT_EQ(Stok("B", 1), 15);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(InventoryDoc, ALineReadsItsStockAgainWhenItsItemOrWarehouseChanges) {
  Receive("A", 2, 4, Today);
  TPenyesuaianStokDoc doc;
  startCount(doc, Today);
  const QVariant key = countLine(doc, "A", 1);
  // Not counted yet: the count follows the new warehouse's stock.
  doc.SetItem(key, {}, 2);
  EXPECT_EQ(doc.Lines().Value(key, "qtyada").toDouble(), 4);
  EXPECT_EQ(doc.Lines().Value(key, "qty").toDouble(), 4);
  EXPECT_EQ(doc.Lines().Value(key, "asalgudang").toString(), "Gudang Belakang");
  // Counted: the count stays, the difference follows the new item.
  doc.Lines().Update(key, {"qty"}, {9});
  doc.LineChanged(key, "qty");
  doc.SetItem(key, "B", 1);
  EXPECT_EQ(doc.Lines().Value(key, "qtyada").toDouble(), 20);
  EXPECT_EQ(doc.Lines().Value(key, "qtyadj").toDouble(), -11);
  EXPECT_EQ(doc.Lines().Value(key, "harga").toDouble(), 500);
  // The same item twice in one warehouse is refused; a negative count is corrected.
  const QVariant other = countLine(doc, "A", 1);
  EXPECT_FALSE(Refusal([&] { doc.SetItem(other, "B", 1); }).isEmpty());
  doc.Lines().Update(other, {"qty"}, {-2});
  EXPECT_EQ(doc.LineChanged(other, "qty"), "Qty tidak boleh minus.");
  EXPECT_EQ(doc.Lines().Value(other, "qty").toDouble(), 0);
  // A new date empties the lines: their stock belongs to the old date.
  doc.SetTanggal(Today.addDays(-1));
  EXPECT_EQ(doc.Lines().Count(), 0);
}

TEST_F(InventoryDoc, UntypedLinesWriteNothingOffAndEmptyOrIncompleteCountsAreRefused) {
  TPenyesuaianStokDoc doc;
  startCount(doc, Today);
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Detail barang yang disesuaikan harus diisi");
  countLine(doc, "A", 1);
  doc.Header.idtipe = QVariant();
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Tipe harus diisi");
  doc.Header.idtipe = 2;
  const QVariant noWarehouse = NewLine(doc.Lines());
  doc.SetItem(noWarehouse, "B", {});
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Penyimpanan harus diisi");
  doc.Lines().Delete(noWarehouse);
  doc.Save();
  EXPECT_EQ(Value("select qty from stoktaking_detail"), 0);
  EXPECT_EQ(Stok("A", 1), 10);
}

TEST_F(InventoryDoc, TheCountsItemSearchListsEveryItemWhereItIsKeptWithItsStockAtTheCountsTime) {
  Sell("A", 1, 3, Today);
  Sell("A", 1, 1, Today, CountTime.addSecs(60));  // after the count
  Receive("A", 1, 5, Today.addDays(1));  // after the count's day
  TPenyesuaianStokDoc doc;
  startCount(doc, Today);
  auto search = OpenQuery(ItemSearchSQL(doc.SearchFilter()));
  QStringList rows;
  for (int r = 0; r < search->RecordCount(); ++r)
    rows << QString("%1/%2: %3 at %4 (level %5)")
              .arg(search->Value(r, "kodebarang").toString(), search->Value(r, "idgudang").toString(),
                   search->Value(r, "totalstok").toString(), search->Value(r, "hargajual").toString(),
                   search->Value(r, "idharga").toString());
  rows.sort();
  EXPECT_EQ(rows, QStringList({"A/1: 7 at 1000 (level 1)", "B/1: 20 at 500 (level 1)", "C/2: 8 at 2000 (level 1)",
                               "D/2: 5 at 300 (level 1)"}));
  EXPECT_TRUE(search->HasField("satuan") && search->HasField("kategori") && search->HasField("asalgudang"));
}

TEST_F(InventoryDoc, ATransferIntoANewWarehouseRegistersTheItemThereAndTheTillSellsIt) {
  // C is kept only in the back warehouse; D has no level-1 price.
  auto search = OpenQuery([] {
    TMutasiStokDoc probe;
    startTransfer(probe, 2, 1);
    return ItemSearchSQL(probe.SearchFilter());
  }());
  QStringList offered;
  for (int r = 0; r < search->RecordCount(); ++r) offered << search->Value(r, "kodebarang").toString();
  offered.sort();
  EXPECT_EQ(offered, QStringList({"C", "D"}));

  TMutasiStokDoc doc;
  startTransfer(doc, 2, 1);
  moveLine(doc, "C", 3);
  moveLine(doc, "D", 5);
  const QString mt = doc.Save();
  EXPECT_EQ(mt, "MT0000001");
  EXPECT_EQ(Stok("C", 2), 5);
  EXPECT_EQ(Stok("C", 1), 3);
  EXPECT_EQ(Stok("D", 1), 5);
  EXPECT_EQ(Count("select count(*) from barang_stok where idgudang=1 and kodebarang in ('C','D')"), 2);
  EXPECT_EQ(Value("select harga_out from kartu_stok where kodetransaksi='MT0000001' and kodebarang='C' and idgudang=2"),
            2000);

  const TDataBarang c = GetBarang("C", 1, 1);
  EXPECT_EQ(c.idgudang.toInt(), 1);
  EXPECT_EQ(c.totalstok, 3);
  EXPECT_EQ(c.hargajual, 11000);
  TPosSale sale;
  sale.CreateTempTable();
  sale.AddLine({"C", c.nama, 1, c.idsatuan, c.satuan, c.hargajual, 0});
  TPosHeader h;
  h.idkaryawan = 1;
  h.iduser = 1;
  h.tanggal = Today;
  sale.Save(h);
  EXPECT_EQ(Stok("C", 1), 2);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(InventoryDoc, ATransferOverTheStockIsRefusedAtSaveWhenAnotherWorkstationSoldMeanwhile) {
  TMutasiStokDoc doc;
  startTransfer(doc, 1, 2);
  moveLine(doc, "A", 10);
  moveLine(doc, "B", 5);
  EXPECT_EQ(doc.Lines().Value("A", "qty").toDouble(), 10);
  Sell("A", 1, 4, Today);  // another till, while this screen still says 10
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Qty melebihi stok persediaan: A");
  EXPECT_TRUE(doc.IsNew());
  EXPECT_EQ(Count("select count(*) from mutasistok"), 0);
  EXPECT_EQ(Count("select count(*) from mutasistok_detail"), 0);
  EXPECT_EQ(Count("select count(*) from kartu_stok where jenistransaksi=3"), 0);
  EXPECT_EQ(Stok("A", 1), 6);
  EXPECT_EQ(Stok("B", 1), 20);
}

TEST_F(InventoryDoc, TransferLinesStayWithinTheStockAndEmptyOrSameWarehouseTransfersAreRefused) {
  TMutasiStokDoc doc;
  startTransfer(doc, 1, 2);
  const QVariant a = moveLine(doc, "A", 12);
  EXPECT_EQ(doc.Lines().Value(a, "qty").toDouble(), 10);
  doc.Lines().Update(a, {"qty"}, {12});
  EXPECT_EQ(doc.LineChanged(a, "qty"), "Qty melebihi stok persediaan");
  doc.Lines().Update(a, {"qty"}, {-1});
  EXPECT_EQ(doc.LineChanged(a, "qty"), "Qty tidak boleh minus.");
  EXPECT_EQ(doc.Lines().Value(a, "qty").toDouble(), 0);
  EXPECT_FALSE(doc.SetItem(NewLine(doc.Lines()), "C"));  // none of it in the source
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Detail barang yang dimutasi harus diisi");
  moveLine(doc, "B", 4);
  doc.SetGudangTujuan(1, "Toko");
  EXPECT_EQ(Refusal([&] { doc.Save(); }), "Gudang asal dan gudang tujuan tidak boleh sama.");
  doc.SetGudangTujuan(3, "Gudang Baru");
  // The line left at 0 is not stored.
  const QString mt = doc.Save();
  EXPECT_EQ(Count("select count(*) from mutasistok_detail where nomutasistok=" + QuoteText(mt)), 1);
  EXPECT_EQ(Stok("B", 3), 4);
  // Another source empties the lines; the same one keeps them.
  TMutasiStokDoc next;
  startTransfer(next, 1, 2);
  moveLine(next, "B", 1);
  EXPECT_FALSE(next.SetGudangAsal(1, "Toko"));
  EXPECT_EQ(next.Lines().Count(), 1);
  EXPECT_TRUE(next.SetGudangAsal(2, "Gudang Belakang"));
  EXPECT_EQ(next.Lines().Count(), 0);
}

TEST_F(InventoryDoc, PostingAndUnpostingKeepTheBalanceEqualToTheCard) {
  TPenyesuaianStokDoc count;
  startCount(count, Today);
  countLine(count, "A", 1, 13);
  countLine(count, "B", 1, 18);
  const QString st = count.Save();
  TMutasiStokDoc move;
  startTransfer(move, 1, 2);
  moveLine(move, "A", 4);
  const QString mt = move.Save();
  EXPECT_EQ(Stok("A", 1), 9);
  EXPECT_EQ(Stok("A", 2), 4);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(UnpostDocument(DocMutasi, mt), NDocumentOutcome::doDone);
    EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(mt)), 0);
    ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
    EXPECT_EQ(Stok("A", 1), 10);
    EXPECT_EQ(Stok("B", 1), 20);
    EXPECT_EQ(StokSaldoMismatches(), 0);
    EXPECT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doChanged);  // already un-posted
    ASSERT_EQ(PostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
    ASSERT_EQ(PostDocument(DocMutasi, mt), NDocumentOutcome::doDone);
    EXPECT_EQ(Count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(mt) + " and jenistransaksi=3"), 2);
    EXPECT_EQ(Stok("A", 1), 9);
    EXPECT_EQ(Stok("B", 1), 18);
    EXPECT_EQ(StokSaldoMismatches(), 0);
  }
  ASSERT_EQ(UnpostDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  ASSERT_EQ(DeleteDocument(DocPenyesuaian, st), NDocumentOutcome::doDone);
  EXPECT_EQ(Count("select count(*) from stoktaking_detail"), 0);
  EXPECT_EQ(Stok("A", 1), 6);  // the transfer's 4 stay moved
}

TEST_F(InventoryDoc, SavesThatFailHalfWayStoreNothing) {
  TPenyesuaianStokDoc count;
  startCount(count, Today);
  countLine(count, "A", 1, 3);
  {
    TFailingInserts failing("kartu_stok");  // header and lines written, the booking fails
    EXPECT_THROW(count.Save(), EDatabaseError);
  }
  EXPECT_TRUE(count.IsNew());
  TMutasiStokDoc move;
  startTransfer(move, 2, 1);
  moveLine(move, "C", 2);
  {
    TFailingInserts failing("kartu_stok");
    EXPECT_THROW(move.Save(), EDatabaseError);
  }
  EXPECT_TRUE(move.IsNew());
  for (const char *t : {"stoktaking", "stoktaking_detail", "mutasistok", "mutasistok_detail"})
    EXPECT_EQ(Count(QString("select count(*) from ") + t), 0) << t;
  EXPECT_EQ(Count("select count(*) from barang_stok where kodebarang='C' and idgudang=1"), 0);
  EXPECT_EQ(Stok("A", 1), 10);
  // Saved again once the fault is gone, each takes the next number.
  EXPECT_EQ(count.Save(), "ST0000001");
  EXPECT_EQ(Stok("A", 1), 3);
}
