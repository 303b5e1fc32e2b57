// A sale rung up while the server cannot be reached: kept whole in the till's queue under a number
// of its block, and on the server exactly once when sent, at the price charged, even when its goods
// took the stock below nothing meanwhile or a save begun online had stored it already.

#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/LocalStore.h"
#include "documents/NumberBlock.h"
#include "documents/OfflineQueue.h"
#include "documents/OfflineSend.h"
#include "documents/KasirShiftDoc.h"
#include "documents/PendingStore.h"
#include "documents/TillSync.h"
#include "documents/PosSale.h"
#include "documents/TillCatalog.h"
#include "tests/support/SchemaFixture.h"

#include <QThread>
#include <limits>

namespace {

// Passed as the stock of the service item C, so no quantity can exceed it.
constexpr double NoLimit = std::numeric_limits<double>::infinity();

}  // namespace

class OfflineSaleTest : public OfflineFixture {
protected:
  // The sale tables are emptied before OfflineFixture::SetUp deletes the catalogue their rows
  // name. Then a shift is opened for KASIR-1, the catalogue is copied to the local file, a block
  // of five numbers is drawn, and the sale is switched to selling from that copy.
  void SetUp() override {
    for (const char *table : {"jual_offline", "shift_jual", "jual_bayar", "jualdetail", "jual", "jual_ref",
                              "shift_kasir", "barang_stok"})
      ExecSQL(QString("delete from ") + table);
    OfflineFixture::SetUp();
    ExecSQL("insert ignore into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')");
    ExecSQL("insert into shift_kasir (komputer, terbuka, iduser, dibuka) values ('KASIR-1', 'KASIR-1', 1, now())");
    m_shift = int(Count("select max(idshift) from shift_kasir"));
    m_db = OwnConnection();
    m_catalogue = std::make_unique<TTillCatalog>(m_db.get(), LocalFile());
    m_catalogue->Refresh();
    m_numbers = std::make_unique<TNumberBlock>(m_db.get(), LocalFile());
    // Five numbers: the block test below sells two and expects three given back.
    m_numbers->Reserve(5);
    m_queue = std::make_unique<TOfflineQueue>(LocalFile(), TLocalStore::DatabaseKey(m_db.get()));
    m_sale = std::make_unique<TPosSale>(m_db.get(), m_dir.filePath("till.mdb"));
    m_sale->CreateTempTable();
    m_sale->Reset();
    m_sale->SetOffline(m_catalogue.get());
  }
  TPosHeader header(double paid) const {
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 1;
    h.payments = {{"Tunai", paid, {}}};
    h.idshift = m_shift;
    return h;
  }
  // The number comes from m_numbers and the sale waits in m_queue; nothing reaches the server
  // until sendOldest.
  QString sellOffline(const QVector<TPosLine> &lines, double paid) {
    for (const TPosLine &l : lines) m_sale->AddLine(l);
    return m_sale->SaveOffline(header(paid), *m_queue, *m_numbers);
  }
  // The queue is marked with storedAs, which can differ from the printed number when an online
  // save had stored the sale already.
  TSentSale sendOldest() {
    const auto sale = m_queue->Oldest();
    if (!sale) throw std::runtime_error("no sale waiting");
    const TSentSale sent = SendQueuedSale(m_db.get(), *sale, "KASIR-1");
    m_queue->MarkSent(sale->urut, sent.storedAs);
    return sent;
  }
  int m_shift = 0;
  std::unique_ptr<TOvDB> m_db;
  std::unique_ptr<TTillCatalog> m_catalogue;
  std::unique_ptr<TNumberBlock> m_numbers;
  std::unique_ptr<TOfflineQueue> m_queue;
  std::unique_ptr<TPosSale> m_sale;
};

TEST_F(OfflineSaleTest, ASaleRungUpOfflineIsStoredOnceUnderItsPrintedNumber) {
  // A box is 12 of the 40 Pcs in the copy's stock: three boxes fit, a fourth does not.
  EXPECT_FALSE(m_sale->AddLine({"A", "Kopi Bubuk", 1, 2, "Box", 180000, 0, 40}));
  EXPECT_TRUE(m_sale->AddLine({"A", "Kopi Bubuk", 2, 1, "Pcs", 180000, 0, 40}));  // grows the Box line
  EXPECT_THROW(m_sale->AddLine({"A", "Kopi Bubuk", 1, 2, "Box", 180000, 0, 40}), EOvError);
  m_sale->AddLine({"C", "Ongkos Antar", 1, 1, "Pcs", 5000, 1000, NoLimit});
  EXPECT_EQ(m_sale->LineCount(), 2);
  // Three boxes at 180000, and C at 5000 less its 1000 discount: 540000 + 4000 = 544000, the
  // subtotal checked on the server below.
  EXPECT_DOUBLE_EQ(m_sale->SubTotal(), 3 * 180000 + 4000);
  const QString nonota = m_sale->SaveOffline(header(600000), *m_queue, *m_numbers);
  EXPECT_EQ(m_sale->LineCount(), 0);
  EXPECT_EQ(m_queue->Waiting(), 1);
  // Saving offline writes nothing to the server.
  EXPECT_EQ(Count("select count(*) from jual"), 0);

  const TSentSale sent = sendOldest();
  EXPECT_EQ(sent.storedAs, nonota);
  EXPECT_FALSE(sent.already);
  EXPECT_EQ(m_queue->Waiting(), 0);
  const QString n = QuoteText(nonota);
  EXPECT_EQ(Count("select count(*) from jual where nonota=" + n + " and subtotal=544000 and posting=1"), 1);
  EXPECT_EQ(Count("select count(*) from jualdetail where nonota=" + n), 2);
  EXPECT_EQ(Count("select count(*) from jualdetail where nonota=" + n + " and kodebarang='A' and qty=3 and idsatuan=2"), 1);
  EXPECT_EQ(Count("select count(*) from jual_bayar where nonota=" + n + " and jumlah=600000"), 1);
  EXPECT_EQ(Count("select idshift from shift_jual where nonota=" + n), m_shift);
  EXPECT_EQ(Count("select count(*) from jual_offline where nonota=" + n + " and komputer='KASIR-1' and stok_minus is null"), 1);
  // 36 Pcs left the shop by the stock card.
  EXPECT_EQ(Count("select sum(stok_in-stok_out) from kartu_stok where kodebarang='A' and idgudang=1"), 4);
  // A sold 3 boxes of 12, 36 Pcs, so warehouse 1 goes from 40 to 4.
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(OfflineSaleTest, SendingAgainAfterALostAnswerOrAKilledTillStoresNothingTwice) {
  const QString nonota = sellOffline({{"A", "Kopi Bubuk", 1, 1, "Pcs", 15000, 0, 40}}, 15000);
  const auto sale = m_queue->Oldest();
  ASSERT_TRUE(sale);
  // Stored, and the till stopped before it could mark the sale sent: it is sent again.
  SendQueuedSale(m_db.get(), *sale, "KASIR-1");
  const TSentSale again = SendQueuedSale(m_db.get(), *sale, "KASIR-1");
  EXPECT_TRUE(again.already);
  EXPECT_EQ(again.storedAs, nonota);
  EXPECT_EQ(Count("select count(*) from jual"), 1);
  // The stock card has a single row of kind 1, so the sale's goods were booked once.
  EXPECT_EQ(Count("select count(*) from kartu_stok where jenistransaksi=1"), 1);
}

TEST_F(OfflineSaleTest, ThePriceChargedStandsAndStockBelowNothingIsBookedAndListed) {
  // 30 Pcs at 15000 is the 450000 paid.
  const QString nonota = sellOffline({{"A", "Kopi Bubuk", 30, 1, "Pcs", 15000, 0, 40}}, 450000);
  // Meanwhile on the server: a new price, and a count that finds only 10 Pcs.
  ExecSQL("update barang_harga set hargajual=17500 where kodebarang='A' and idharga=1");
  // The count leaves 40 - 30 = 10 Pcs, so the offline sale of 30 takes the card to -20.
  AddStock("A", 1, -30);
  const TSentSale sent = sendOldest();
  EXPECT_EQ(sent.negative, "Kopi Bubuk");
  const QString n = QuoteText(nonota);
  // The price charged, 15000, is kept, not the 17500 set on the server meanwhile.
  EXPECT_EQ(Count("select count(*) from jualdetail where nonota=" + n + " and hargajual=15000 and qty=30"), 1);
  EXPECT_EQ(Count("select count(*) from jual_offline where nonota=" + n + " and stok_minus='Kopi Bubuk'"), 1);
  EXPECT_EQ(Count("select sum(stok_in-stok_out) from kartu_stok where kodebarang='A' and idgudang=1"), -20);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(OfflineSaleTest, ASaleAnOnlineSaveHadStoredStaysStoredOnceAndItsOfflineNumberIsUnused) {
  // F10 online went through, but its answer was lost with the server: the till sold it offline.
  TPosSale online(m_db.get(), m_dir.filePath("online.mdb"));
  online.CreateTempTable();
  online.Reset();
  online.AddLine({"A", "Kopi Bubuk", 1, 1, "Pcs", 15000, 0, 40});
  TPosHeader h = header(15000);
  h.tanggal = QDate(2026, 12, 13);
  const QString storedOnline = online.Save(h);
  const QString ref = m_db->GetSQLValue("select ref from jual_ref where nonota=" + QuoteText(storedOnline)).toString();
  // The queued sale carries the ref and date of the online save, which is how sending finds the
  // sale stored already.
  TQueuedSale doubt;
  doubt.ref = ref;
  doubt.waktu = QDateTime::currentDateTime();
  doubt.header = header(15000);
  doubt.header.tanggal = QDate(2026, 12, 13);
  doubt.lines = {{1, "A", "Kopi Bubuk", 1, 1, "Pcs", 15000, 0, 0, 15000, QVariant()}};
  // Store draws a fresh number from the block, so the printed number differs from the one the
  // online save stored.
  const QString printed = m_queue->Store(doubt, *m_numbers);
  ASSERT_NE(printed, storedOnline);

  const TSentSale sent = sendOldest();
  EXPECT_TRUE(sent.already);
  EXPECT_EQ(sent.storedAs, storedOnline);
  EXPECT_EQ(Count("select count(*) from jual"), 1);
  // The printed number is recorded unused, and jual_offline maps it to the number the sale is
  // stored under.
  EXPECT_EQ(Count("select count(*) from nomor_tidak_terpakai where nomor=" + QuoteText(printed)), 1);
  EXPECT_EQ(Count("select count(*) from jual_offline where nonota=" + QuoteText(printed) +
                  " and tersimpan_sebagai=" + QuoteText(storedOnline)), 1);
}

TEST_F(OfflineSaleTest, EveryNumberOfABlockGivenBackIsASaleOrRecordedUnused) {
  sellOffline({{"A", "Kopi Bubuk", 1, 1, "Pcs", 15000, 0, 40}}, 15000);
  sellOffline({{"C", "Ongkos Antar", 1, 1, "Pcs", 5000, 0, NoLimit}}, 5000);
  sendOldest();
  sendOldest();
  // Five numbers were drawn and two sold, so three are given back.
  EXPECT_EQ(m_numbers->ReturnUnused(), 3);
  const TFetchedRows blocks = m_db->Fetch("select prefix, awal, akhir from nomor_blok");
  ASSERT_EQ(blocks.rows.size(), 1u);
  // Each number is the prefix and the last seven digits of 10000000 + n: n = 42 gives the prefix
  // followed by 0000042.
  for (int n = blocks.rows[0][1].toInt(); n <= blocks.rows[0][2].toInt(); ++n) {
    const QString nomor = QuoteText(blocks.rows[0][0].toString() + QString::number(10000000 + n).right(7));
    EXPECT_EQ(Count("select count(*) from jual where nonota=" + nomor) +
                Count("select count(*) from nomor_tidak_terpakai where nomor=" + nomor), 1) << nomor.toStdString();
  }
}

TEST_F(OfflineSaleTest, ASaleHeldOfflineComesBackWholeAndIsSoldFromTheCopy) {
  TPendingStore store(m_dir.filePath("till.mdb"), m_db.get());
  m_sale->AddLine({"A", "Kopi Bubuk", 2, 1, "Pcs", 15000, 500, 40});
  m_sale->AddLine({"C", "Ongkos Antar", 1, 1, "Pcs", 5000, 0, NoLimit});
  // Parking moves the lines into the store's held list and empties both the sale and the store's
  // till copy.
  const int held = m_sale->Park(store, QDateTime::currentDateTime());
  EXPECT_EQ(m_sale->LineCount(), 0);
  EXPECT_TRUE(store.Till().lines.isEmpty());  // the copy holds no lines of it any more
  ASSERT_EQ(store.List().size(), 1);
  EXPECT_EQ(store.List().front().lines.size(), 2);

  m_sale->AddLine({"A", "Kopi Bubuk", 1, 1, "Pcs", 15000, 0, 40});  // another customer meanwhile
  m_sale->DeleteLine("A");
  m_sale->Recall(store, held);
  EXPECT_TRUE(store.List().isEmpty());
  EXPECT_EQ(m_sale->LineCount(), 2);
  // Recalled from the copy at the level-2 price: 2 × 14500 for A and 5000 for C make 34000, the
  // amount paid below.
  EXPECT_DOUBLE_EQ(m_sale->SubTotal(), 2 * 14500 + 5000);
  EXPECT_EQ(store.Till().lines.size(), 2);  // a crash now still has them
  const QString nonota = m_sale->SaveOffline(header(34000), *m_queue, *m_numbers);
  sendOldest();
  EXPECT_EQ(Count("select count(*) from jualdetail where nonota=" + QuoteText(nonota)), 2);
}

// F12 while the server cannot be reached: the close is counted at the till and reaches the server
// after the shift's sales, closed at the moment it was counted and marked as closed offline.
TEST_F(OfflineSaleTest, AShiftClosedOfflineIsClosedOnTheServerAfterItsSales) {
  sellOffline({{"A", "Kopi Bubuk", 2, 1, "Pcs", 15000, 0, 40}}, 30000);
  // Two minutes in the past, so the check of ditutup shows the counted time was kept rather than
  // the time of sending.
  const QDateTime counted = QDateTime::currentDateTime().addSecs(-120);
  m_queue->StoreShiftClose({m_shift, 29000, 1, counted});
  EXPECT_EQ(m_queue->ShiftClosesWaiting(), 1);
  {
    // The sync sends in the background every 100 ms. The loop gives it up to ten seconds, and the
    // sync is destroyed at the closing brace before the asserts.
    TTillSync sync(m_db.get(), LocalFile(), "KASIR-1", TTillSync::TOptions{.intervalMs = 100, .timeoutS = 2});
    for (int i = 0; i < 100 && m_queue->ShiftClosesWaiting() > 0; ++i) QThread::msleep(100);
  }
  EXPECT_EQ(m_queue->ShiftClosesWaiting(), 0);
  // The shift's sale was sent before its close.
  EXPECT_EQ(Count("select count(*) from shift_jual where idshift=" + QString::number(m_shift)), 1);
  const TShiftReport z = TKasirShift(m_db.get()).Report(m_shift);
  EXPECT_EQ(z.shift.catatan, TKasirShift::ClosedOffline);
  EXPECT_EQ(z.shift.ditutup.toString("yyyy-MM-dd HH:mm:ss"), counted.toString("yyyy-MM-dd HH:mm:ss"));
  // The expected cash includes the 2 × 15000 sold offline; the counted 29000 is stored as it was.
  EXPECT_DOUBLE_EQ(z.kasSeharusnya, 30000);  // the sale rung up offline is in the drawer's figure
  EXPECT_DOUBLE_EQ(z.kasHitung.toDouble(), 29000);
  EXPECT_EQ(m_queue->ShiftReportsToPrint(), QVector<int>{m_shift});
  m_queue->MarkShiftReportPrinted(m_shift);
  EXPECT_TRUE(m_queue->ShiftReportsToPrint().isEmpty());
}
