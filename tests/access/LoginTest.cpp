// Login against the real user tables, the rights it loads, and the main window's login state.
#include "access/LoginUnit.h"
#include "access/Menus.h"
#include "app/MenuUtamaUnit.h"
#include "data/OvDBModule.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/DataForm.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// All five rights of a menu; a full-rights level must hold this on every menu.
const THakSet AllRights = Hak(NHakAction::haStatus) | Hak(NHakAction::haTambah) | Hak(NHakAction::haUbah) |
                          Hak(NHakAction::haHapus) | Hak(NHakAction::haCetak);

class Login : public ::testing::Test {
protected:
  // Runs once for the whole suite, so every test shares these rows and any rights a test changes.
  static void SetUpTestSuite() {
    CreateTestDatabase();
    // A guest level that may only open the warehouses, a user of it, an inactive user, and users
    // whose names and passwords carry quotes and backslashes.
    ExecSQL("insert into user_level (idlevel, namalevel) values (3, 'Tamu'), (4, 'Kosong')");
    ExecSQL("insert into user_hakakses (idlevel, idmenu, status, tambah) values (3, 8, 1, 0)");
    // The server computes the MD5 digests. 'lama' is an inactive administrator, 'kosong' belongs
    // to a level with no rights rows, and 'besar' keeps its digest in upper case.
    ExecSQL("insert into user (uname, nama, pwd, idlevel, aktif) values "
            "('tamu', 'Tamu', md5('rahasia'), 3, 1), ('kosong', 'Kosong', md5(''), 4, 1), "
            "('lama', 'Lama', md5(''), 1, 0), ('o''br\\ien', 'O''Brien', md5('p''a\\ss'), 3, 1), "
            "('besar', 'Besar', upper(md5('Kunci')), 3, 1)");
  }
  // Each test starts logged out. TearDown also flushes deferred deletions, so windows closed with
  // deleteLater are gone before the next test.
  void SetUp() override { CurrentUser = TUser(); }
  void TearDown() override {
    CurrentUser = TUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

}  // namespace

// admin and kasir come from CreateTestDatabase's seed. Rights are indexed by menu id from 1 to
// MenuCount.
TEST_F(Login, AdminOfAFreshDatabaseLogsInWithAnEmptyPasswordAndEveryRight) {
  ASSERT_TRUE(LoginUser("admin", ""));
  EXPECT_EQ(CurrentUser.iduser, 1);
  EXPECT_EQ(CurrentUser.idlevel, 1);
  EXPECT_EQ(CurrentUser.idkaryawan, 0);
  EXPECT_EQ(CurrentUser.uname, "admin");
  EXPECT_EQ(CurrentUser.nama, "Administrator");
  for (int m = 1; m <= MenuCount; ++m) EXPECT_EQ(CurrentUser.Hak[m], AllRights) << m;
  ASSERT_TRUE(LoginUser("kasir", ""));
  EXPECT_EQ(CurrentUser.idlevel, 2);
  EXPECT_EQ(CurrentUser.Hak[mnPenjualanPOS], AllRights);
  EXPECT_EQ(CurrentUser.Hak[mnBarang], 0);
}

TEST_F(Login, LevelRightsAndPasswordsInEitherCase) {
  ASSERT_TRUE(LoginUser("tamu", "rahasia"));
  // CurrentUser keeps the password as typed, not its digest.
  EXPECT_EQ(CurrentUser.Password, "rahasia");
  EXPECT_TRUE(CekHakAkses(mnGudang, Hak(NHakAction::haStatus)));
  EXPECT_FALSE(CekHakAkses(mnGudang, Hak(NHakAction::haTambah)));
  // Level 3 has a rights row only for menu 8, so every other menu is refused.
  EXPECT_FALSE(CekHakAkses(mnJabatan, Hak(NHakAction::haStatus)));
  EXPECT_TRUE(LoginUser("besar", "Kunci"));  // digest stored in upper case
  ASSERT_TRUE(LoginUser("kosong", ""));       // a level without rights rows
  // With no rights rows at all, every menu is refused rather than failing the login.
  for (int m = 1; m <= MenuCount; ++m) EXPECT_FALSE(CekHakAkses(m, Hak(NHakAction::haStatus)));
}

TEST_F(Login, QuotesAndBackslashesAreLookedUpAsTyped) {
  ASSERT_TRUE(LoginUser("o'br\\ien", "p'a\\ss"));
  EXPECT_EQ(CurrentUser.nama, "O'Brien");
  // A doubled backslash is a different password, so the lookup compares the text exactly as typed.
  EXPECT_FALSE(LoginUser("o'br\\ien", "p'a\\\\ss"));
}

TEST_F(Login, RefusedNamesAndPasswords) {
  // Each pair is either a near miss or an SQL fragment that would match some row if it were
  // spliced into the query unquoted; all must be refused.
  const std::pair<const char *, const char *> refused[] = {
      {"admin", "salah"},          // wrong password
      {"tidakada", ""},            // unknown user
      {"lama", ""},                // inactive user
      {"admin ", ""},              // trailing blank
      {" admin", ""},
      {"\\' OR 1=1 #", ""},        // would end the literal if backslashes escaped
      {"' OR '1'='1", ""},
      {"admin' -- ", "x"},
      {"admin", "') or ('1'='1"},
      {"admin", "\\') or 1=1 #"},
      {"admin\xF0\x9F\x98\x80", ""},  // an emoji the name column cannot hold
  };
  for (const auto &[name, password] : refused) {
    EXPECT_FALSE(LoginUser(QString::fromUtf8(name), password)) << name << " / " << password;
    // SetUp reset the user and every attempt fails, so iduser must stay 0 after each one.
    EXPECT_EQ(CurrentUser.iduser, 0) << name;
  }
}

TEST_F(Login, DialogRefusesAWrongPasswordAndKeepsNoPasswordForTheNextLogin) {
  // messages records the texts shown and supplies the replies to questions; WhenModal gives the
  // lambda the dialog that ShowLogin opens.
  TPresenterScope messages;
  WhenModal([&messages](QWidget *modal) {
    auto *d = static_cast<TfrmLogin *>(modal);
    EXPECT_EQ(d->windowTitle(), "Login");
    SaveScreenshot(d, "login");
    Child<QLineEdit>(&*d, "edtUsername")->setText("admin");
    Child<QLineEdit>(&*d, "edtPassword")->setText("salah");
    Child<QPushButton>(d, "btnOK")->click();
    // A wrong password keeps the dialog open and sends focus back to the user name.
    EXPECT_EQ(messages->last(), MsgLoginSalah);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*d, "edtUsername"));
    Child<QLineEdit>(&*d, "edtPassword")->setText("");
    Child<QPushButton>(d, "btnOK")->click();
  });
  // The false reply answers the empty-password question; the login still succeeds.
  messages->answers = {false};  // the administrator sets his password later
  EXPECT_TRUE(ShowLogin());
  EXPECT_EQ(CurrentUser.uname, "admin");
  EXPECT_EQ(messages->last(), MsgPasswordKosong);

  WhenModal([](QWidget *modal) {
    auto *d = static_cast<TfrmLogin *>(modal);
    // The password typed in the previous login is not kept in the reopened dialog.
    EXPECT_TRUE(Child<QLineEdit>(&*d, "edtPassword")->text().isEmpty());
    // Name, Enter, password, Enter: logged in, with OK shown as the button Enter presses.
    EXPECT_TRUE(Child<QPushButton>(d, "btnOK")->isDefault());
    Child<QLineEdit>(&*d, "edtUsername")->clear();
    Child<QLineEdit>(&*d, "edtUsername")->setFocus();
    QTest::keyClicks(Child<QLineEdit>(&*d, "edtUsername"), "tamu");
    // Return in the user name moves on to the password instead of submitting.
    QTest::keyClick(Child<QLineEdit>(&*d, "edtUsername"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*d, "edtPassword"));
    QTest::keyClicks(Child<QLineEdit>(&*d, "edtPassword"), "rahasia");
    QTest::keyClick(Child<QLineEdit>(&*d, "edtPassword"), Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_TRUE(ShowLogin());
  EXPECT_EQ(CurrentUser.uname, "tamu");

  WhenModal([](QWidget *modal) {
    EXPECT_TRUE(Child<QLineEdit>(static_cast<TfrmLogin *>(modal), "edtPassword")->text().isEmpty());
    // Escape cancels the dialog, so ShowLogin returns false.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowLogin());
}

TEST_F(Login, IsiHakAksesCompletesALevelWithoutChangingItsRights) {
  // Level 3 gets a row for each menu, and its one existing right on menu 8 is kept, so the sum of
  // all rights stays 1.
  IsiHakAkses(3);
  EXPECT_EQ(GetSQLValue("select count(*) from user_hakakses where idlevel=3").toInt(), MenuCount);
  EXPECT_EQ(GetSQLValue("select status from user_hakakses where idlevel=3 and idmenu=8").toInt(), 1);
  EXPECT_EQ(GetSQLValue("select sum(status+tambah+ubah+hapus+cetak) from user_hakakses where idlevel=3").toInt(), 1);
  ExecSQL("update user_hakakses set cetak=0 where idlevel=1 and idmenu=5");
  // For level 1 the call also puts back the print right cleared just before, so all five rights
  // are set on every menu.
  IsiHakAkses(1);
  EXPECT_EQ(GetSQLValue("select count(*) from user_hakakses where idlevel=1 and status+tambah+ubah+hapus+cetak=5").toInt(), MenuCount);
}

// --- the main window's login state -------------------------------------------------------------

class MainLogin : public Login {
protected:
  // RegisterOpener replaces what the two actions open with a record of their names, so the windows
  // SetLogin opens by itself can be checked without building them.
  void SetUp() override {
    Login::SetUp();
    Company[NCompany::cpNama] = "Toko Maju";
    opened.clear();
    for (const char *action : {"_Setting", "_PenjualanPOS"})
      TfrmMenuUtama::RegisterOpener(action, [action] { opened << action; });
  }
  static inline QStringList opened;
};

TEST_F(MainLogin, ActionsFollowTheLevelsRights) {
  TPresenterScope messages;
  TfrmMenuUtama w;
  ASSERT_TRUE(LoginUser("tamu", "rahasia"));
  // SetLogin applies the current user's rights to the actions and shows the name in panel 4.
  w.SetLogin(true);
  EXPECT_EQ(w.PanelText(4), "Login : Tamu");
  for (QAction *a : w.Actions()) {
    const QString n = a->objectName();
    // Besides Gudang, the one menu level 3 may open, only the actions that need no menu right stay
    // enabled.
    const bool enabled = n == "_Gudang" || n == "_Logout" || n == "_GantiPassword" || n == "_SettingDB" ||
                         n == "_Keluar" || n == "_About";
    EXPECT_EQ(a->isEnabled(), enabled) << n.toStdString();
  }
  ASSERT_TRUE(LoginUser("admin", ""));
  w.SetLogin(true);
  for (const char *n : {"_User", "_UserLevel", "_Barang", "_ReturBeli", "_PenjualanPOS"})
    EXPECT_TRUE(w.Action(n)->isEnabled()) << n;
  // Logging in again is not possible while a user is logged in.
  EXPECT_FALSE(w.Action("_Login")->isEnabled());
  EXPECT_TRUE(opened.isEmpty());  // a company name is set and admin is no cashier
}

TEST_F(MainLogin, EmptyCompanyNameOpensTheSettingsAndACashierGoesToThePos) {
  TPresenterScope messages;
  TfrmMenuUtama w;
  // A name of blanks counts as empty: admin is sent to the settings, and kasir, with no settings
  // right, to the POS.
  Company[NCompany::cpNama] = "  ";
  ASSERT_TRUE(LoginUser("admin", ""));
  w.SetLogin(true);
  EXPECT_EQ(opened, QStringList({"_Setting"}));
  opened.clear();
  ASSERT_TRUE(LoginUser("kasir", ""));
  w.SetLogin(true);
  EXPECT_EQ(opened, QStringList({"_PenjualanPOS"}));  // no right on the settings
}

TEST_F(MainLogin, LogoutAsksThenClosesTheChildrenAndForgetsTheUser) {
  TPresenterScope messages;
  TfrmMenuUtama w;
  w.show();
  ASSERT_TRUE(LoginUser("admin", ""));
  w.SetLogin(true);
  for (int i = 0; i < 2; ++i) (new TfrmData(qApp))->ShowAsMdiChild();
  ASSERT_EQ(w.MdiArea()->subWindowList().size(), 2);

  // Declining the question keeps the two child windows and the user.
  messages->answers = {false};
  w.Action("_Logout")->trigger();
  EXPECT_EQ(messages->last(), "Anda yakin untuk logout?");
  EXPECT_EQ(w.MdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(CurrentUser.iduser, 1);

  messages->answers = {true};
  w.Action("_Logout")->trigger();
  // The children are removed with deferred deletion, so those events are flushed before counting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.MdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(TfrmBase::OpenForms().isEmpty());
  EXPECT_EQ(CurrentUser.iduser, 0);
  EXPECT_TRUE(CurrentUser.nama.isEmpty());
  EXPECT_EQ(w.PanelText(4), "Login : ");
  EXPECT_TRUE(w.Action("_Login")->isEnabled());
  EXPECT_FALSE(w.Action("_Gudang")->isEnabled());
}

TEST_F(MainLogin, CancelledLoginLeavesTheProgramLoggedOut) {
  TPresenterScope messages;
  TfrmMenuUtama w;
  // Escape closes the login dialog opened by the action, leaving the logged-out state unchanged.
  WhenModal([](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  w.Action("_Login")->trigger();
  EXPECT_FALSE(w.IsLoggedIn());
  EXPECT_TRUE(w.Action("_Login")->isEnabled());
  EXPECT_FALSE(w.Action("_Logout")->isEnabled());
}
