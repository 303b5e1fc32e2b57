// How a till sale is paid: the change and refusal rules, and the payments stored with the sale in
// its own transaction (nothing when the save fails, never twice when its answer was lost).
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/PendingStore.h"
#include "documents/PosPayment.h"
#include "documents/PosSale.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

}  // namespace

TEST(PaymentSplit, ChangeComesOutOfTheCashOnly) {
  struct Case {
    const char *what;
    double total;
    QVector<TPayment> payments;
    double cash, nonCash, change, shortfall;
  };
  const Case cases[] = {
    {"cash, exact", 22500, {{"Tunai", 22500, {}}}, 22500, 0, 0, 0},
    {"cash, a note too much", 22500, {{"Tunai", 50000, {}}}, 50000, 0, 27500, 0},
    {"card for part, cash for the rest", 22500, {{"Kartu Debit", 20000, "4411"}, {"Tunai", 5000, {}}}, 5000, 20000, 2500, 0},
    {"non-cash for all, no change", 22500, {{"QRIS", 10000, "Q1"}, {"Transfer", 12500, "T1"}}, 0, 22500, 0, 0},
    {"non-cash for all and cash on top: all cash back", 22500, {{"Kartu Kredit", 22500, "C1"}, {"Tunai", 5000, {}}}, 5000, 22500, 5000, 0},
    {"short", 22500, {{"Tunai", 20000, {}}}, 20000, 0, 0, 2500},
    {"nothing paid", 22500, {}, 0, 0, 0, 22500},
    {"cents", 0.3, {{"Tunai", 0.1, {}}, {"Tunai", 0.2, {}}}, 0.3, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const TPaymentSplit s = SplitPayments(c.total, c.payments);
    EXPECT_EQ(s.cash, c.cash) << c.what;
    EXPECT_EQ(s.nonCash, c.nonCash) << c.what;
    EXPECT_EQ(s.paid, c.cash + c.nonCash) << c.what;
    EXPECT_EQ(s.change, c.change) << c.what;
    EXPECT_EQ(s.shortfall, c.shortfall) << c.what;
  }
}

TEST(PaymentSplit, RefusesNonCashAboveTheTotalAndWhatNoMethodTakes) {
  const struct {
    QVector<TPayment> payments;
    const char *message;  // empty: accepted
  } cases[] = {
    {{{"Tunai", 100000, {}}}, ""},
    {{{"Kartu Debit", 20000, {}}, {"QRIS", 2500, {}}}, ""},
    {{{"Kartu Debit", 20000, {}}, {"QRIS", 2501, {}}}, "Pembayaran non-tunai (Rp. 22.501) melebihi total (Rp. 22.500)."},
    {{{"Transfer", 30000, "T9"}, {"Tunai", 0, {}}}, "Pembayaran non-tunai (Rp. 30.000) melebihi total"},
    {{{"Cek", 1000, {}}}, "Metode pembayaran \"Cek\" tidak dikenal."},
    {{{"Tunai", -5000, {}}}, "Jumlah pembayaran Tunai tidak boleh negatif."},
    {{{"Tunai", 5000, "123"}}, "Pembayaran tunai tidak memakai nomor referensi."},
  };
  for (const auto &c : cases) {
    QString refused;
    try {
      CheckPayments(22500, c.payments);
    } catch (const EOvError &e) {
      refused = e.message();
    }
    if (QString(c.message).isEmpty()) EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
    else EXPECT_TRUE(refused.startsWith(c.message)) << refused.toStdString();
  }
}

class PosPaymentStore : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1)");
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('A', 1, 1, 'BL0000001', now(), 100, 2)");
  }
  void SetUp() override {
    for (const char *t : {"jual_bayar", "jualdetail", "jual", "jual_ref"}) ExecSQL(QString("delete from ") + t);
    ExecSQL("delete from kartu_stok where jenistransaksi=1");
    sale = std::make_unique<TPosSale>(OvDB, dir.filePath("till.mdb"));
    sale->CreateTempTable();
    sale->Reset();
    sale->AddLine({"A", "Kopi", 3, 1, "Pcs", 7500, 0});  // 22 500
  }
  static TPosHeader header(const QVector<TPayment> &payments) {
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 1;
    h.tanggal = QDate(2026, 12, 13);
    h.payments = payments;
    return h;
  }
  QTemporaryDir dir;
  std::unique_ptr<TPosSale> sale;
};

TEST_F(PosPaymentStore, ASplitPaymentIsStoredWithTheSaleInItsOrder) {
  const QString nonota = sale->Save(header({{"Kartu Debit", 15000, " 4411-0921 "}, {"Kartu Kredit", 0, {}},
                                            {"Tunai", 10000, {}}}));
  auto rows = OpenQuery("select * from jual_bayar where nonota=" + QuoteText(nonota) + " order by nourut");
  ASSERT_EQ(rows->RecordCount(), 2);  // a method without an amount is not a payment
  EXPECT_EQ(rows->AsInteger("nourut"), 1);
  EXPECT_EQ(rows->AsString("metode"), "Kartu Debit");
  EXPECT_EQ(rows->AsFloat("jumlah"), 15000);
  EXPECT_EQ(rows->AsString("referensi"), "4411-0921");
  rows->Next();
  EXPECT_EQ(rows->AsInteger("nourut"), 2);
  EXPECT_EQ(rows->AsString("metode"), "Tunai");
  EXPECT_EQ(rows->AsFloat("jumlah"), 10000);  // what was handed over; 2 500 of it came back
  const QVector<TPayment> loaded = LoadPayments(nonota, OvDB);
  ASSERT_EQ(loaded.size(), 2);
  EXPECT_EQ(SplitPayments(22500, loaded).change, 2500);

  // The payments go with their sale.
  ExecSQL("delete from jual where nonota=" + QuoteText(nonota));
  EXPECT_EQ(count("select count(*) from jual_bayar"), 0);
}

TEST_F(PosPaymentStore, NothingIsStoredWhenTheSaveFailsOrThePaymentIsRefused) {
  const QVector<TPayment> paid = {{"QRIS", 12500, "Q-7"}, {"Tunai", 10000, {}}};
  // The payments' own insert fails: the sale, its lines, its reference and its stock card go too.
  ExecSQL("create trigger jual_bayar_gagal before insert on jual_bayar for each row "
          "signal sqlstate '45000' set message_text='pembayaran gagal'");
  EXPECT_THROW(sale->Save(header(paid)), EDatabaseError);
  ExecSQL("drop trigger jual_bayar_gagal");
  // A failure after the payments were written (another till sold the stock meanwhile).
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_out, jenistransaksi) "
          "values ('A', 1, 2, 'JP0000099', now(), 99, 1)");
  EXPECT_THROW(sale->Save(header(paid)), EOvError);
  ExecSQL("delete from kartu_stok where kodetransaksi='JP0000099'");
  // Non-cash above the total.
  EXPECT_THROW(sale->Save(header({{"Kartu Kredit", 25000, "C-1"}})), EOvError);
  for (const char *t : {"jual", "jualdetail", "jual_bayar"})
    EXPECT_EQ(count(QString("select count(*) from ") + t), 0) << t;
  EXPECT_EQ(count("select count(*) from jual_ref where nonota is not null"), 0);
  EXPECT_EQ(count("select count(*) from kartu_stok where jenistransaksi=1"), 0);
  EXPECT_EQ(sale->LineCount(), 1);  // the sale stays on the till

  const QString nonota = sale->Save(header(paid));  // and is stored, with its payments, once it can be
  EXPECT_EQ(count("select count(*) from jual_bayar where nonota=" + QuoteText(nonota)), 2);
}

// The answer to F10 was lost after the sale and its payments were stored: the next F10 learns so
// and writes nothing again.
TEST_F(PosPaymentStore, ASaleSettledAfterALostAnswerKeepsItsPaymentsOnce) {
  TPendingStore local(dir.filePath("till.mdb"), OvDB);
  local.SetTillSaving(true);
  const QString ref = QuoteText(local.Till().ref);
  // What the lost save had committed.
  ExecSQL("insert into jual (nonota, tanggal, subtotal, posting) values ('JP0000042', '2026-12-13', 22500, 1)");
  ExecSQL("insert into jual_ref (ref, nonota) values (" + ref + ", 'JP0000042')");
  ExecSQL("insert into jual_bayar (nonota, nourut, metode, jumlah) values ('JP0000042', 1, 'Tunai', 50000)");

  EXPECT_EQ(sale->Save(header({{"Tunai", 50000, {}}})), "JP0000042");
  EXPECT_TRUE(sale->Settled);
  EXPECT_EQ(count("select count(*) from jual"), 1);
  EXPECT_EQ(count("select count(*) from jual_bayar"), 1);
}
