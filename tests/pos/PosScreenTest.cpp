#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"
#include "framework/NumberEdit.h"
#include "pos/PenjualanPOSHapusUnit.h"
#include "pos/PenjualanPOSPendingUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "tests/pos/TillPayment.h"
#include "tests/pos/TillWindow.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double number(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }

}  // namespace

// A till over a small shop: Kopi (barcode 8991001, 10 000, stock 50), Teh (5 000, stock 20) and
// Gula sold per pcs at 5 000 or per box of 12 (stock 30).
class PosScreen : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    InsertTillShop(true);
  }
  void SetUp() override {
    for (const char *t : {"kartu_stok", "jualdetail", "jual"}) ExecSQL(QString("delete from ") + t);
    InsertTillStock(50, 20, 30);
    LogInAdministrator();
    form = OpenTill(true);
  }
  void TearDown() override { CloseTill(form); }
  void scan(const QString &code) { ScanOnTill(form, code); }
  void type(TNumberEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
  }
  QPointer<TfrmPenjualanPOS> form;
  TPresenterScope messages;
};

TEST_F(PosScreen, RepeatedScansMakeOneLine) {
  for (int i = 0; i < 3; ++i) scan("8991001");
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  EXPECT_EQ(Parts(form).qryTemp->AsFloat("qty"), 3);
  EXPECT_EQ(Parts(form).qryTemp->AsFloat("subtotal"), 30000);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 30000);
  EXPECT_EQ(Parts(form).edtKode->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), Parts(form).edtKode);
  EXPECT_TRUE(messages->messages.empty());
}

// F1, then Enter on the row: the item is on the sale (the search opens on what was typed).
TEST_F(PosScreen, ItemSearchEnterAddsTheRow) {
  QString searched;
  WhenModal([&searched](QWidget *modal) {
    auto *search = qobject_cast<TfrmData *>(modal);
    ASSERT_TRUE(search);
    searched = Child<QLineEdit>(search, "edtKeyword")->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  Parts(form).edtKode->setFocus();
  QTest::keyClicks(Parts(form).edtKode, "Teh");
  key(Parts(form).edtKode, Qt::Key_F1);
  EXPECT_EQ(searched, "Teh");
  ASSERT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  EXPECT_EQ(Parts(form).qryTemp->AsString("kodebarang"), "TH01");
  EXPECT_EQ(Parts(form).qryTemp->AsFloat("qty"), 1);
  EXPECT_EQ(Parts(form).edtKode->text(), "");
  EXPECT_EQ(form->focusWidget(), Parts(form).edtKode);
}

TEST_F(PosScreen, TotalsChangeAndTheSavedSale) {
  scan("KP01");
  scan("8991002");
  type(Parts(form).edtDiskonNota, "1500");
  EXPECT_EQ(Parts(form).edtTotal->Value(), 13500);
  type(Parts(form).edtBayar, "20000");
  EXPECT_EQ(Parts(form).edtKembali->Value(), 6500);
  PayOnTill(Parts(form).edtKode);
  // Offscreen there is no printer: the receipt fails after the sale was stored, and only that is
  // worth a box.
  ASSERT_EQ(messages->messages.size(), 1u);
  EXPECT_TRUE(messages->messages[0].second.startsWith("Tidak bisa mencetak nota")) << messages->last().toStdString();
  auto j = OpenQuery("select * from jual");
  ASSERT_EQ(j->RecordCount(), 1);
  EXPECT_TRUE(j->AsString("nonota").startsWith("JP"));
  EXPECT_EQ(j->AsFloat("subtotal"), 15000);
  EXPECT_EQ(j->AsFloat("disknilai"), 1500);
  EXPECT_EQ(j->AsInteger("posting"), 1);
  EXPECT_EQ(j->Value("tanggal").toDate(), OvDB->ServerTime.date());
  EXPECT_EQ(count("select count(*) from kartu_stok where jenistransaksi=1"), 2);
  // The screen is ready for the next customer.
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 0);
  EXPECT_EQ(Parts(form).edtBayar->Value(), 0);
}

TEST_F(PosScreen, RefusalsAtTheTill) {
  scan("0000");
  EXPECT_EQ(messages->last(), "Data barang tidak ada!");
  // A pasted code with an emoji, which no item code can hold.
  Parts(form).edtKode->setText(QString::fromUtf8("TH01\xF0\x9F\x98\x80"));
  key(Parts(form).edtKode, Qt::Key_Return);
  EXPECT_EQ(messages->last(), "Data barang tidak ada!");
  key(Parts(form).edtKode, Qt::Key_F10);  // no lines: no payment panel
  EXPECT_EQ(messages->last(), "Detail barang yang dijual harus diisi");
  scan("TH01");
  PayOnTill(Parts(form).edtKode);
  EXPECT_EQ(messages->last(), "Pembayaran harus diisi");
  EXPECT_EQ(count("select count(*) from jual"), 0);
  ExecSQL("delete from kartu_stok where kodebarang='KP01'");
  scan("KP01");
  EXPECT_EQ(messages->last(), "Jumlah Barang melebihi dari jumlah barang yang tersedia!");
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
}

// The cashier changes the unit of the line with keys: F3 to the lines, right to the unit column,
// Space opens the units, the unit's name picks it, Enter takes it.
TEST_F(PosScreen, AUnitChangeByKeysChargesAndBooksTheExactShare) {
  ExecSQL("insert ignore into satuan (idsatuan, kode, satuan) values (3, 'HALF', 'Setengah'), (4, 'BIG', 'Besar')");
  ExecSQL("insert into barang_satuan values ('GL01', 1, 3, 0.5, 1), ('GL01', 1, 4, 1.5, 1)");
  const auto dropUnits = qScopeGuard([] { ExecSQL("delete from barang_satuan where idsatuan_konv in (3, 4)"); });
  const struct {
    const char *satuan;
    int idsatuan;
    double price;    // of one such unit; one piece at 5000
    double booked;   // pieces out on the card for 2 of them
  } cases[] = {{"Setengah", 3, 2500, 1}, {"Besar", 4, 7500, 3}, {"Box", 2, 60000, 24}};
  auto chooseUnit = [&](const QString &name) {
    key(Parts(form).edtKode, Qt::Key_F3);
    QTest::keyClick(Parts(form).dbgTemp, Qt::Key_Home);
    QTest::keyClick(Parts(form).dbgTemp, Qt::Key_Right);
    QTest::keyClick(Parts(form).dbgTemp, Qt::Key_Right);
    QTest::keyClick(Parts(form).dbgTemp, Qt::Key_Space);  // the list of units drops down
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the list closes on the unit
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // and the unit is taken
    // The editor hands the unit over, and the sale takes it, each once the event loop runs.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  for (const auto &c : cases) {
    scan("GL01");
    scan("GL01");
    chooseUnit(c.satuan);
    Parts(form).qryTemp->First();
    EXPECT_EQ(Parts(form).qryTemp->AsString("satuan"), c.satuan);
    EXPECT_EQ(Parts(form).qryTemp->AsFloat("hargajual"), c.price) << c.satuan;
    EXPECT_EQ(Parts(form).edtTotal->Value(), 2 * c.price) << c.satuan;
    type(Parts(form).edtBayar, "200000");
    PayOnTill(Parts(form).edtKode);
    auto line = OpenQuery("select jd.qty, jd.idsatuan, jd.hargajual, k.stok_out, k.harga_out from jualdetail jd "
                          "join kartu_stok k on k.kodetransaksi=jd.nonota and k.kodebarang=jd.kodebarang "
                          "order by jd.nonota desc limit 1");
    ASSERT_EQ(line->RecordCount(), 1) << c.satuan;
    EXPECT_EQ(line->AsFloat("qty"), 2);
    EXPECT_EQ(line->AsInteger("idsatuan"), c.idsatuan);
    EXPECT_EQ(line->AsFloat("hargajual"), c.price) << c.satuan;
    EXPECT_EQ(line->AsFloat("stok_out"), c.booked) << c.satuan;
    EXPECT_EQ(line->AsFloat("harga_out") * line->AsFloat("stok_out"), 2 * c.price) << c.satuan;  // charged = booked
  }
  // More than the stock in the new unit is refused and the line stays as it was.
  ExecSQL("update kartu_stok set stok_in=20 where kodebarang='GL01' and jenistransaksi=2");
  ExecSQL("delete from kartu_stok where kodebarang='GL01' and jenistransaksi=1");
  scan("GL01");
  scan("GL01");
  chooseUnit("Box");  // 24 > 20
  EXPECT_EQ(messages->last(), "Stok barang tidak mencukupi");
  Parts(form).qryTemp->First();
  EXPECT_EQ(Parts(form).qryTemp->AsFloat("hargajual"), 5000);
  EXPECT_EQ(Parts(form).qryTemp->AsString("satuan"), "Pcs");
}

TEST_F(PosScreen, DoubleClickOnTheUnitStepsToTheNextUnit) {
  scan("GL01");
  scan("GL01");
  Parts(form).dbgTemp->setCurrentIndex(Parts(form).dbgTemp->model()->index(0, 2));
  emit Parts(form).dbgTemp->rowDoubleClicked();
  Parts(form).qryTemp->First();
  EXPECT_EQ(Parts(form).qryTemp->AsString("satuan"), "Box");
  EXPECT_EQ(Parts(form).qryTemp->AsFloat("hargajual"), 60000);
}

TEST_F(PosScreen, AFailedSaveKeepsTheLinesAndStoresNothing) {
  scan("KP01");
  scan("TH01");
  type(Parts(form).edtBayar, "50000");
  ExecSQL("drop procedure sp_kartu_stok_jual");
  PayOnTill(Parts(form).edtKode);
  EXPECT_TRUE(messages->last().startsWith("Terjadi kesalahan")) << messages->last().toStdString();
  EXPECT_EQ(count("select count(*) from jual"), 0);
  EXPECT_EQ(count("select count(*) from jualdetail"), 0);
  EXPECT_EQ(count("select count(*) from jual_bayar"), 0);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 2);
  // The next F10 starts from the payment as it was.
  double offered = 0;
  WhenModal([&](QWidget *panel) {
    offered = Child<TNumberEdit>(panel, "edtTunai")->Value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  key(Parts(form).edtKode, Qt::Key_F10);
  EXPECT_EQ(offered, 50000);
  EXPECT_EQ(count("select count(*) from jual"), 0);
  delete form.data();
  CreateTestDatabase();
  SetUpTestSuite();
}

TEST_F(PosScreen, ParkRecallAndDeleteHeldSales) {
  TScratchDataFolder dir;
  scan("KP01");
  scan("TH01");
  scan("GL01");
  WhenModal([](QWidget *w) { key(w->findChild<QRadioButton *>("rbEntryBaru"), Qt::Key_Return); });
  key(Parts(form).edtKode, Qt::Key_F7);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 0);
  EXPECT_EQ(Parts(form).btnPending->text(), "F7\nPending (1)");  // the till shows that a sale is held
  WhenModal([](QWidget *w) {
    auto *list = w->findChild<QRadioButton *>("rbLihatPending");
    list->setFocus();
    key(list, Qt::Key_Return);
    auto *grid = w->findChild<QTableWidget *>("dbgListAcc");
    EXPECT_EQ(grid->rowCount(), 1);
    SaveScreenshot(w, "pos-pending");
    key(grid, Qt::Key_Return);
  });
  key(Parts(form).edtKode, Qt::Key_F7);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 3);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 20000);
  WhenModal([](QWidget *w) { key(w->findChild<QRadioButton *>("rbEntryBaru"), Qt::Key_Return); });
  key(Parts(form).edtKode, Qt::Key_F7);
  WhenModal([](QWidget *w) {
    auto *all = w->findChild<QRadioButton *>("rbHapusPending");
    all->setFocus();
    key(all, Qt::Key_Return);
  });
  key(Parts(form).edtKode, Qt::Key_F7);
  EXPECT_TRUE(TPendingStore().List().isEmpty());
  EXPECT_EQ(Parts(form).btnPending->text(), "F7\nPending");
}

TEST_F(PosScreen, RemoveOneLineThenAll) {
  scan("KP01");
  scan("TH01");
  WhenModal([](QWidget *w) {
    auto *per = w->findChild<QRadioButton *>("rbPerItem");
    per->setFocus();
    key(per, Qt::Key_Return);
    SaveScreenshot(w, "pos-hapus");
    key(w->findChild<TDBGrid *>("dbgTemp"), Qt::Key_Return);  // first line: Kopi
  });
  key(Parts(form).edtKode, Qt::Key_F6);
  EXPECT_EQ(messages->last(), "Yakin hapus item \"Kopi Bubuk\"?");
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 5000);
  messages->answers = {false};
  WhenModal([](QWidget *w) {
    auto *all = w->findChild<QRadioButton *>("rbSemuaItem");
    key(all, Qt::Key_Return);  // No: nothing removed, the focus stays
    EXPECT_EQ(QApplication::focusWidget(), all);
    key(all, Qt::Key_Escape);
  });
  key(Parts(form).edtKode, Qt::Key_F6);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 1);
  WhenModal([](QWidget *w) { key(w->findChild<QRadioButton *>("rbSemuaItem"), Qt::Key_Return); });
  key(Parts(form).edtKode, Qt::Key_F6);
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
}

TEST_F(PosScreen, LeavingTheTill) {
  messages->answers = {false};
  key(Parts(form).edtKode, Qt::Key_Escape);
  EXPECT_EQ(messages->last(), "Anda yakin untuk keluar dari menu Penjualan POS?");
  EXPECT_TRUE(form->isVisible());
  CurrentUser.idlevel = 2;
  messages->answers = {false};
  key(Parts(form).edtKode, Qt::Key_Escape);
  EXPECT_EQ(messages->last(), "Anda yakin ingin keluar dari aplikasi?");
  EXPECT_TRUE(form->isVisible());
}

TEST_F(PosScreen, Screenshot) {
  scan("KP01");
  scan("8991002");
  scan("GL01");
  type(Parts(form).edtDiskonNota, "1500");
  type(Parts(form).edtBayar, "50000");
  form->resize(1366, 768);
  SaveScreenshot(form, "pos");
}

TEST_F(PosScreen, F8ListsTheSavedSaleForReprint) {
  scan("KP01");
  type(Parts(form).edtBayar, "10000");
  PayOnTill(Parts(form).edtKode);
  const QString nonota = GetSQLValue("select nonota from jual", NFieldKind::fkString).toString();
  ASSERT_TRUE(nonota.startsWith("JP"));
  bool listed = false;
  WhenModal([&](QWidget *w) {
    auto *grid = w->findChild<TDBGrid *>("dbgNota");  // the till's own list of today's receipts
    for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
      listed = listed || grid->DataSet()->Value(r, "nonota").toString() == nonota;
    key(w, Qt::Key_Escape);
  });
  key(Parts(form).edtKode, Qt::Key_F8);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(form->isVisible());
}

// The program stopped with a sale on the till: the next till offers it back; Yes puts back its
// lines, No starts empty and the sale is not offered again.
TEST_F(PosScreen, TheInterruptedSaleIsOfferedBack) {
  scan("KP01");
  scan("TH01");
  scan("KP01");
  delete form.data();  // as if the program had been killed
  for (bool resume : {true, false}) {
    messages->clear();
    messages->answers.push_back(resume);
    form = new TfrmPenjualanPOS(qApp);
    form->StartSale();
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_TRUE(messages->messages[0].second.startsWith("Ada penjualan yang belum selesai"));
    EXPECT_EQ(Parts(form).qryTemp->RecordCount(), resume ? 2 : 0);
    EXPECT_EQ(Parts(form).edtTotal->Value(), resume ? 25000 : 0);
    if (resume) delete form.data();
  }
  messages->clear();
  form->StartSale();
  EXPECT_TRUE(messages->messages.empty());
}

// The server dropped the till's connection (a restart, the network): the next scan simply works,
// with the lines from before still on the screen.
TEST_F(PosScreen, TheNextScanAfterALostConnectionSimplyWorks) {
  scan("KP01");
  scan("TH01");
  const qlonglong id = count("select connection_id()");
  TOvDB other;
  ConnectToTestDatabase(&other);
  other.Execute("KILL CONNECTION " + QString::number(id));
  scan("KP01");
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 2);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 25000);
}
