// The cashier screen through a cut network: the cashier scans and pays on while the status bar says
// the till is offline and how many sales wait; once the server answers the sale is on it and the
// status bar says "Terhubung".
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "framework/StatusPanels.h"
#include "tests/pos/TillPayment.h"
#include "tests/pos/TillWindow.h"
#include "data/OvIniFile.h"
#include "documents/KasirShiftDoc.h"
#include "tests/support/CutProxy.h"
#include "tests/support/EntryWindowParts.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Lets the screen run (its timers, the link's thread) until done or ms have passed.
bool runUntil(const std::function<bool()> &done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(50);
  }
  return true;
}

}  // namespace

class TillOffline : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    InsertTillShop(false);
    InsertTillStock(50, 20);
  }
  void SetUp() override {
    const TTestServer s = TestServer();
    proxy = std::make_unique<TCutProxy>(s.host, s.port);
    OvDB->ConnectTo("127.0.0.1", proxy->Port(), s.user, s.password, s.database);
    LogInAdministrator();
    form = OpenTill(true);
    // The till's copies for selling offline are made beside it as it opens.
    ASSERT_TRUE(runUntil([] { return GetSQLValue("select count(*) from nomor_blok").toInt() > 0; }, 15000));
    QTest::qWait(1500);
  }
  void TearDown() override {
    CloseTill(form);
    proxy.reset();
    ConnectToTestDatabase(OvDB);
  }
  QString linkText() const { return form->findChild<TStatusPanels *>()->Text(0); }
  // The cash typed on the till, then F10 and F10 in the payment panel.
  void pay(const QString &cash) {
    TNumberEdit *bayar = Parts(form).edtBayar;
    bayar->setFocus();
    bayar->selectAll();
    QTest::keyClicks(bayar, cash);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(bayar, &out);
    PayOnTill(Parts(form).edtKode);
  }
  TScratchDataFolder data;  // the till's stores, this test's own
  std::unique_ptr<TCutProxy> proxy;
  QPointer<TfrmPenjualanPOS> form;
  TPresenterScope messages;
};

TEST_F(TillOffline, TheCashierSellsOnThroughACutAndTheSaleReachesTheServerOnceBack) {
  ScanOnTill(form, "8991001");  // online
  EXPECT_EQ(linkText(), "Terhubung");
  proxy->Cut(TCutProxy::NCut::Refuse);
  ScanOnTill(form, "8991002");  // from the till's copy
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 2);
  EXPECT_EQ(Parts(form).edtTotal->Value(), 15000);
  EXPECT_TRUE(runUntil([&] { return linkText() == "Offline — 0 nota menunggu"; }, 5000)) << linkText().toStdString();

  pay("20000");
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  EXPECT_TRUE(Parts(form).lblPesan->text().contains("disimpan offline")) << Parts(form).lblPesan->text().toStdString();
  EXPECT_TRUE(runUntil([&] { return linkText() == "Offline — 1 nota menunggu"; }, 5000)) << linkText().toStdString();
  ScanOnTill(form, "8991001");  // the next customer, still offline
  SaveScreenshot(form, "till-offline");
  TOvDB server;  // beside the cut
  ConnectToTestDatabase(&server);
  auto count = [&](const QString &sql) { return server.GetSQLValue(sql).toInt(); };
  EXPECT_EQ(count("select count(*) from jual"), 0);  // nothing reached the server

  proxy->Restore();
  EXPECT_TRUE(runUntil([&] { return linkText() == "Terhubung"; }, 20000)) << linkText().toStdString();
  EXPECT_EQ(count("select count(*) from jual where subtotal=15000"), 1);
  EXPECT_EQ(count("select count(*) from jual_offline"), 1);
  // The line rung up offline is on the server's side of the till again and pays there.
  pay("10000");
  EXPECT_TRUE(Parts(form).lblPesan->text().contains("disimpan")) << Parts(form).lblPesan->text().toStdString();
  EXPECT_FALSE(Parts(form).lblPesan->text().contains("offline"));
  EXPECT_EQ(count("select count(*) from jual"), 2);
}

// In the shift dialog shown next: the amount, then Enter.
void AnswerShiftDialog(const QString &amount) {
  WhenModal([amount](QWidget *dialog) {
    auto *jumlah = Child<TNumberEdit>(dialog, "edtJumlah");
    QTest::keyClicks(jumlah, amount);
    QTest::keyClick(jumlah, Qt::Key_Return);
  });
}

// F12 with the server away: the drawer is counted and the till closes; the close reaches the server
// after the shift's sale when the till opens again, and its report is printed then.
TEST_F(TillOffline, AShiftClosedOfflineReachesTheServerWhenTheTillOpensAgain) {
  TScratchSettings settings;
  QTemporaryDir paper;
  TIniFile ini(QDir(settings.Folder()).filePath("setting.ini"));
  ini.WriteString("printer", "pos", paper.filePath("z.pdf"));
  ini.UpdateFile();
  AnswerShiftDialog("0");
  ASSERT_TRUE(form->StartShift());
  QApplication::setActiveWindow(form);  // back from the shift's dialog
  const int idshift = form->CurrentShift().idshift;
  proxy->Cut(TCutProxy::NCut::Refuse);
  ScanOnTill(form, "8991001");
  pay("10000");
  EXPECT_TRUE(Parts(form).lblPesan->text().contains("disimpan offline")) << Parts(form).lblPesan->text().toStdString();
  EXPECT_TRUE(runUntil([&] { return linkText().startsWith("Offline"); }, 5000)) << linkText().toStdString();

  AnswerShiftDialog("9000");
  QTest::keyClick(Parts(form).edtKode, Qt::Key_F12);
  EXPECT_TRUE(messages->last().contains("ditutup offline")) << messages->last().toStdString();
  EXPECT_TRUE(!form || !form->isVisible());  // no new shift without the server
  CloseTill(form);
  TOvDB server;
  ConnectToTestDatabase(&server);
  EXPECT_TRUE(TKasirShift(&server).Load(idshift).IsOpen());  // not on the server yet

  proxy->Restore();
  LogInAdministrator();
  form = OpenTill(true);
  // The opened till's link sends the close; a till asked for its shift before that waits for it.
  EXPECT_TRUE(runUntil([&] { return !TKasirShift(&server).Load(idshift).IsOpen(); }, 15000));
  AnswerShiftDialog("0");  // the next shift's float
  ASSERT_TRUE(form->StartShift());
  const TShift closed = TKasirShift(&server).Load(idshift);
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(closed.catatan, TKasirShift::ClosedOffline);
  EXPECT_EQ(closed.kasHitung.toDouble(), 9000);
  EXPECT_EQ(closed.kasSeharusnya.toDouble(), 10000);  // with the sale rung up offline
  EXPECT_TRUE(QFile::exists(paper.filePath("z.pdf")));  // its report
  EXPECT_NE(form->CurrentShift().idshift, idshift);
}
