// The user list and the password change on the real schema: who is protected, who may give level
// 1, passwords stored as hashes and working at login, older MD5 passwords upgraded at login, and
// texts that look like SQL taken as plain names and passwords.
#include "access/GantiPasswordUnit.h"
#include "access/LoginUnit.h"
#include "access/Menus.h"
#include "access/UserLevelUnit.h"
#include "access/UserUnit.h"
#include "app/MenuUtamaUnit.h"
#include "app/Openers.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserPasswords.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "ui/OvMessages.h"
#include "tests/access/AccessTestHelpers.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture for every test in this file. SetUpTestSuite builds the database once for the whole suite
// and SetUp does not reset any table, so rows a test adds or changes stay for the tests after it.
// Examples are the users calon and dewi, and kasir's new password.
class Users : public ::testing::Test {
protected:
  // Runs once, before the first test. It adds level 3 with full rights on menus 1 and 2, plus two
  // active users with pwd '': user 3 'bos' at level 1 and user 4 'spv' at level 3. It also adds
  // employee 1, whom the new-user test picks through the employee lookup.
  static void SetUpTestSuite() {
    CreateTestDatabase();
    // A second administrator, and a supervisor level that may manage users and levels.
    ExecSQL("insert into user_level (idlevel, namalevel) values (3, 'Supervisor')");
    // Must come before the update below, which can only change user_hakakses rows already present
    // for level 3.
    IsiHakAkses(3);
    ExecSQL("update user_hakakses set status=1, tambah=1, ubah=1, hapus=1, cetak=1 where idlevel=3 and idmenu in (1, 2)");
    ExecSQL("insert into user (iduser, uname, nama, pwd, idlevel, aktif) values "
            "(3, 'bos', 'Pemilik', '', 1, 1), (4, 'spv', 'Supervisor', '', 3, 1)");
    ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1, 'K001', 'Sari')");
  }
  // Every test starts logged out and logs in itself through LoginUser.
  void SetUp() override { CurrentUser = TUser(); }
  void TearDown() override {
    CurrentUser = TUser();
    // Carries out pending deleteLater calls so widgets from this test are destroyed before the
    // next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The caller owns the window, and it is destroyed when the returned pointer leaves scope.
  static std::unique_ptr<TfrmDataUser> open() {
    return std::unique_ptr<TfrmDataUser>(OpenShown(new TfrmDataUser(qApp)));
  }
  // Adds a user through the list; the level by its name.
  static void addUser(TfrmDataUser &w, const QString &uname, const QString &password, const QString &level) {
    Child<QAction>(&w, "_Insert")->trigger();
    Type(Child<QLineEdit>(&w, "edtUsername"), uname);
    Type(Child<QLineEdit>(&w, "edtNama"), "Nama " + uname);
    Type(Child<QLineEdit>(&w, "edtPassword"), password);
    Child<QComboBox>(&w, "cbxLevelAkses")->setCurrentIndex(Child<QComboBox>(&w, "cbxLevelAkses")->findText(level));
    Child<QAction>(&w, "_Post")->trigger();
  }
  // Collects the messages shown during a test and supplies queued answers to questions; tests read
  // messages, last() and clear(), and set answers.
  TPresenterScope messages;
};

}  // namespace

// Each case logs in as c.login, selects row c.row and triggers Edit or Delete. Exactly one warning
// must appear and the dataset must stay in browse, so the refusal comes before any confirmation.
// The cases cover admin on itself, another level-1 user on admin, deleting kasir, and spv touching
// level-1 user bos.
TEST_F(Users, ProtectedUsersAreRefusedBeforeAnyQuestion) {
  struct TCase {
    const char *login, *row;
    bool edit;
    QString message;
  };
  const TCase cases[] = {
      {"admin", "admin", true, MsgUserAktifEdit},      {"admin", "admin", false, MsgUserAktifHapus},
      {"bos", "admin", true, MsgUserAdminEdit},        {"bos", "admin", false, MsgUserAdminHapus},
      {"admin", "kasir", false, MsgUserKasirHapus},    {"spv", "bos", true, MsgUserLevelAdminUbah},
      {"spv", "bos", false, MsgUserLevelAdminHapus},
  };
  const qlonglong users = Count("select count(*) from user");
  for (const TCase &c : cases) {
    ASSERT_TRUE(LoginUser(c.login, ""));
    auto w = open();
    ASSERT_TRUE(w->qryDaftar->Locate("uname", c.row));
    // Cleared per case so only the message from this trigger is counted.
    messages->clear();
    (c.edit ? Child<QAction>(&*w, "_Edit") : Child<QAction>(&*w, "_Delete"))->trigger();
    ASSERT_EQ(messages->messages.size(), 1u) << c.login << " " << c.row;
    EXPECT_EQ(messages->messages[0], std::make_pair(NMessageKind::mkWarning, c.message)) << c.login << " " << c.row;
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  }
  EXPECT_EQ(Count("select count(*) from user"), users);
}

// In browse the password field is hidden. In edit it is shown but disabled until chkGantiPassword
// is ticked. After posting, the stored value is an argon2id hash, the new password logs in and the
// empty one no longer does.
TEST_F(Users, KasirIsEditedWithANewPasswordThatWorksAtLogin) {
  ASSERT_TRUE(LoginUser("admin", ""));
  auto w = open();
  ASSERT_TRUE(w->qryDaftar->Locate("uname", "kasir"));
  EXPECT_FALSE(Child<QLineEdit>(&*w, "edtPassword")->isVisible());
  Child<QAction>(&*w, "_Edit")->trigger();
  ASSERT_EQ(w->qryDaftar->State(), NDataSetState::dsEdit);
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*w, "edtUsername"));
  EXPECT_TRUE(Child<QComboBox>(&*w, "cbxLevelAkses")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(&*w, "edtPassword")->isVisible());
  EXPECT_TRUE(Child<QCheckBox>(&*w, "chkGantiPassword")->isVisible());
  EXPECT_FALSE(Child<QCheckBox>(&*w, "chkGantiPassword")->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(&*w, "edtPassword")->isEnabled());
  Child<QCheckBox>(&*w, "chkGantiPassword")->click();
  EXPECT_TRUE(Child<QLineEdit>(&*w, "edtPassword")->isEnabled());
  Type(Child<QLineEdit>(&*w, "edtPassword"), "kasir123");
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  // Prints the stored value when the prefix check fails.
  EXPECT_TRUE(StoredPassword("kasir").startsWith("$argon2id$")) << StoredPassword("kasir").toStdString();
  EXPECT_FALSE(Child<QLineEdit>(&*w, "edtPassword")->isVisible());
  EXPECT_TRUE(LoginUser("kasir", "kasir123"));
  EXPECT_FALSE(LoginUser("kasir", ""));

  // Editing without "Ganti Password" keeps the password.
  ASSERT_TRUE(LoginUser("admin", ""));
  // The window w is reused after the admin logs in again.
  ASSERT_TRUE(w->qryDaftar->Locate("uname", "kasir"));
  Child<QAction>(&*w, "_Edit")->trigger();
  Type(Child<QLineEdit>(&*w, "edtNama"), "Kasir Depan");
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_TRUE(LoginUser("kasir", "kasir123"));
  // The name saved by the edit reaches CurrentUser through the login.
  EXPECT_EQ(CurrentUser.nama, "Kasir Depan");
}

// Posting an empty new record reports one missing field per post, in screen order. Each loop pass
// fills only the field just reported, so the next post names the following one. After three passes
// focus sits on the level combo.
TEST_F(Users, NewUserIsCheckedInScreenOrderAndStoredWithHashEmployeeAndAktif) {
  ASSERT_TRUE(LoginUser("admin", ""));
  auto w = open();
  Child<QAction>(&*w, "_Insert")->trigger();
  EXPECT_TRUE(Child<QLineEdit>(&*w, "edtPassword")->isVisible());
  EXPECT_TRUE(Child<QLineEdit>(&*w, "edtPassword")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(&*w, "chkGantiPassword")->isVisible());
  EXPECT_TRUE(Child<QCheckBox>(&*w, "chkAktif")->isChecked());
  for (const char *expected : {"Username harus diisi", "Nama Pengguna harus diisi", "Nama Level harus diisi"}) {
    Child<QAction>(&*w, "_Post")->trigger();
    EXPECT_EQ(messages->last(), expected);
    if (QString(expected).startsWith("Username")) Type(Child<QLineEdit>(&*w, "edtUsername"), "dewi");
    if (QString(expected).startsWith("Nama Pengguna")) Type(Child<QLineEdit>(&*w, "edtNama"), "Dewi Lestari");
  }
  EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(&*w, "cbxLevelAkses"));
  // The handler is registered before the click that opens the lookup, then runs when that modal
  // window appears; it selects Supervisor by name.
  WhenModal([](QWidget *lookup) {
    auto *levels = static_cast<TfrmData *>(lookup);
    ASSERT_TRUE(levels->qryDaftar->Locate("namalevel", "Supervisor"));
    Child<QAction>(&*levels, "_Pilih")->trigger();
  });
  Child<QToolButton>(&*w, "btnCariUserLevel")->click();
  EXPECT_EQ(Child<QComboBox>(&*w, "cbxLevelAkses")->currentText(), "Supervisor");
  Type(Child<QLineEdit>(&*w, "edtPassword"), "rahasia");
  // Picks whatever row is current when the lookup opens, which is expected to be employee Sari.
  WhenModal([](QWidget *lookup) { Child<QAction>(static_cast<TfrmData *>(lookup), "_Pilih")->trigger(); });
  Child<QToolButton>(&*w, "btnCariKaryawan")->click();
  EXPECT_EQ(Child<QLineEdit>(&*w, "edtKaryawan")->text(), "Sari");
  Child<QAction>(&*w, "_Post")->trigger();
  ASSERT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse) << messages->last().toStdString();
  EXPECT_EQ(w->qryDaftar->AsString("uname"), "dewi");
  EXPECT_EQ(w->qryDaftar->AsString("namakaryawan"), "Sari");
  // Exactly one row must combine the username, aktif=1, level 3 and employee 1.
  EXPECT_EQ(Count("select count(*) from user where uname='dewi' and aktif=1 and idlevel=3 and idkaryawan=1"), 1);
  EXPECT_TRUE(StoredPassword("dewi").startsWith("$argon2id$"));
  ASSERT_TRUE(LoginUser("dewi", "rahasia"));
  // After login, CurrentUser carries both the level and the employee id of the row.
  EXPECT_EQ(CurrentUser.idlevel, 3);
  EXPECT_EQ(CurrentUser.idkaryawan, 1);
}

// spv is at level 3. Choosing Administrator is refused with MsgLevelAdminDiberikan, both on insert
// and on edit. The dataset stays in insert or edit and focus returns to the combo so another level
// can be picked.
TEST_F(Users, OnlyALevelOneUserGivesLevelOne) {
  ASSERT_TRUE(LoginUser("spv", ""));
  auto w = open();
  addUser(*w, "calon", "x", "Administrator");
  EXPECT_EQ(messages->last(), MsgLevelAdminDiberikan);
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(&*w, "cbxLevelAkses"));
  Child<QComboBox>(&*w, "cbxLevelAkses")->setCurrentIndex(Child<QComboBox>(&*w, "cbxLevelAkses")->findText("Supervisor"));
  Child<QAction>(&*w, "_Post")->trigger();
  ASSERT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  Child<QAction>(&*w, "_Edit")->trigger();
  Child<QComboBox>(&*w, "cbxLevelAkses")->setCurrentIndex(Child<QComboBox>(&*w, "cbxLevelAkses")->findText("Administrator"));
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(messages->last(), MsgLevelAdminDiberikan);
  Child<QAction>(&*w, "_CancelEdit")->trigger();
  // Count returns the first value of any query, here the stored level, which must still be 3 after
  // the cancel.
  EXPECT_EQ(Count("select idlevel from user where uname='calon'"), 3);

  // The administrator may.
  ASSERT_TRUE(LoginUser("admin", ""));
  // A second window, opened while w still exists, under the admin login.
  auto a = open();
  ASSERT_TRUE(a->qryDaftar->Locate("uname", "calon"));
  Child<QAction>(&*a, "_Edit")->trigger();
  Child<QComboBox>(&*a, "cbxLevelAkses")->setCurrentIndex(Child<QComboBox>(&*a, "cbxLevelAkses")->findText("Administrator"));
  Child<QAction>(&*a, "_Post")->trigger();
  EXPECT_EQ(Count("select idlevel from user where uname='calon'"), 1);
}

// The tanpapassword grid column marks 1 for admin and for an MD5 of the empty text, and 0 for an
// argon2id hash and for an MD5 of a non-empty text.
TEST_F(Users, TheListMarksUsersWithoutAPassword) {
  ASSERT_TRUE(LoginUser("admin", ""));
  // MySQL md5() returns lowercase hex; upper() checks that the mark ignores letter case.
  ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('berkunci', 'Berkunci', " +
          QuoteText(HashPassword("kunci")) + ", 3), ('lamakosong', 'Lama', upper(md5('')), 3), "
          "('lamaisi', 'Lama Isi', md5('isi'), 3)");
  auto w = open();
  // ColumnOfField gives -1 when the column is missing from the grid.
  EXPECT_GE(Child<TDBGrid>(&*w, "dbgDaftar")->ColumnOfField("tanpapassword"), 0);
  const std::pair<const char *, int> marks[] = {{"admin", 1}, {"berkunci", 0}, {"lamakosong", 1}, {"lamaisi", 0}};
  for (const auto &[uname, mark] : marks) {
    ASSERT_TRUE(w->qryDaftar->Locate("uname", uname)) << uname;
    EXPECT_EQ(w->qryDaftar->AsInteger("tanpapassword"), mark) << uname;
  }
}

// warisan holds an uppercase MD5 of 'Kunci'. A wrong-case password is refused and leaves the
// 32-character value alone. The right one logs in and replaces it with an argon2id hash, and a
// later login keeps that same hash.
TEST_F(Users, AnMd5PasswordLogsInOnceAndIsReplacedByAHash) {
  ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('warisan', 'Warisan', upper(md5('Kunci')), 3), "
          "('tanpa', 'Tanpa', md5(''), 3), ('kosongnull', 'Null', null, 3)");
  EXPECT_FALSE(LoginUser("warisan", "kunci"));
  EXPECT_EQ(StoredPassword("warisan").size(), 32);  // a refused login changes nothing
  ASSERT_TRUE(LoginUser("warisan", "Kunci"));
  const QString hash = StoredPassword("warisan");
  EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
  // The new value must not hold the plain password.
  EXPECT_FALSE(hash.contains("Kunci"));
  EXPECT_TRUE(LoginUser("warisan", "Kunci"));
  EXPECT_EQ(StoredPassword("warisan"), hash);  // a current hash stays
  EXPECT_FALSE(LoginUser("warisan", "kunci"));
  // The empty password of an older version becomes the empty text; no stored password never logs in.
  ASSERT_TRUE(LoginUser("tanpa", ""));
  // An MD5 of the empty text is stored as the empty text after login, not as a hash.
  EXPECT_EQ(StoredPassword("tanpa"), "");
  EXPECT_TRUE(LoginUser("tanpa", ""));
  EXPECT_FALSE(LoginUser("tanpa", "x"));
  // NULL is not treated like '': it refuses even the empty password.
  EXPECT_FALSE(LoginUser("kosongnull", ""));
}

// Quotes and comment marks in a username and password must be stored and matched as literal text.
// The refused pairs combine these texts with a wrong partner, or use MySQL comment (#) and
// backslash-escape tricks.
TEST_F(Users, TextsThatLookLikeSqlArePlainNamesAndPasswords) {
  ASSERT_TRUE(LoginUser("admin", ""));
  auto w = open();
  const QString name = "x' or '1'='1", password = "') or ('1'='1";
  addUser(*w, name, password, "Supervisor");
  ASSERT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse) << messages->last().toStdString();
  // QuoteText lets this check match the odd name exactly once.
  EXPECT_EQ(Count("select count(*) from user where uname=" + QuoteText(name)), 1);
  EXPECT_TRUE(LoginUser(name, password));
  EXPECT_EQ(CurrentUser.uname, name);
  const std::pair<QString, QString> refused[] = {
      {name, "x"}, {"x", password}, {"admin", password}, {"admin", "' or ''='"}, {"admin' #", ""}, {"\\' OR 1=1 #", password}};
  for (const auto &[n, p] : refused) EXPECT_FALSE(LoginUser(n, p)) << n.toStdString() << " / " << p.toStdString();
}

// --- the password change dialog ----------------------------------------------------------------

TEST_F(Users, PasswordChangeChecksTheOldAndTheRepeatedNewPassword) {
  // The hash is built and quoted here, so the row is inserted directly, bypassing the user window.
  ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('ganti', 'Ganti', " + QuoteText(HashPassword("lama")) +
          ", 3)");
  ASSERT_TRUE(LoginUser("ganti", "lama"));
  // The handler runs inside ShowGantiPassword once the dialog is modal; it captures this to read
  // messages. After each refused OK the dialog must stay open, with focus on the faulty field.
  WhenModal([this](QWidget *modal) {
    auto *d = static_cast<TfrmGantiPassword *>(modal);
    SaveScreenshot(d, "ganti_password");
    EXPECT_EQ(d->windowTitle(), "Ganti Password");
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*d, "edtPwdLama"));
    Type(Child<QLineEdit>(&*d, "edtPwdLama"), "salah");
    Child<QPushButton>(d, "btnOK")->click();
    EXPECT_EQ(messages->last(), MsgPasswordLamaSalah);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*d, "edtPwdLama"));
    Type(Child<QLineEdit>(&*d, "edtPwdLama"), "lama");
    Type(Child<QLineEdit>(&*d, "edtPwdBaru"), "baru1");
    Type(Child<QLineEdit>(&*d, "edtRePwd"), "baru2");
    Child<QPushButton>(d, "btnOK")->click();
    EXPECT_EQ(messages->last(), MsgPasswordBaruBeda);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*d, "edtPwdBaru"));
    EXPECT_TRUE(d->isVisible());
    Type(Child<QLineEdit>(&*d, "edtRePwd"), "baru1");
    Child<QPushButton>(d, "btnOK")->click();
  });
  // Returns true after the third OK is accepted.
  EXPECT_TRUE(ShowGantiPassword());
  EXPECT_EQ(messages->messages.back(), std::make_pair(NMessageKind::mkInfo, MsgPasswordDiganti));
  // CurrentUser keeps the new password as plain text.
  EXPECT_EQ(CurrentUser.Password, "baru1");
  EXPECT_TRUE(StoredPassword("ganti").startsWith("$argon2id$"));
  EXPECT_TRUE(LoginUser("ganti", "baru1"));
  EXPECT_FALSE(LoginUser("ganti", "lama"));
}

// The old password is checked against the database, not against what was typed at login.
// SetUserPassword changes it behind the running session, so 'satu' is refused and 'dua' is
// accepted. Empty new entries are allowed.
TEST_F(Users, PasswordChangeReadsTheOldPasswordFromTheDatabaseAndAcceptsAnEmptyOne) {
  ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('reset', 'Reset', " + QuoteText(HashPassword("satu")) +
          ", 3)");
  ASSERT_TRUE(LoginUser("reset", "satu"));
  // Meanwhile an administrator gives him another password.
  SetUserPassword(int(Count("select iduser from user where uname='reset'")), "dua");
  WhenModal([this](QWidget *modal) {
    auto *d = static_cast<TfrmGantiPassword *>(modal);
    Type(Child<QLineEdit>(&*d, "edtPwdLama"), "satu");  // what he typed at login
    Child<QPushButton>(d, "btnOK")->click();
    EXPECT_EQ(messages->last(), MsgPasswordLamaSalah);
    Type(Child<QLineEdit>(&*d, "edtPwdLama"), "dua");
    Child<QPushButton>(d, "btnOK")->click();  // both new entries empty
  });
  EXPECT_TRUE(ShowGantiPassword());
  // An empty new password is stored as the empty text, not hashed.
  EXPECT_EQ(StoredPassword("reset"), "");
  EXPECT_TRUE(LoginUser("reset", ""));
}

TEST_F(Users, AnAdministratorWithoutAPasswordIsAskedAtLoginAndMayPostpone) {
  ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('bos2', 'Pemilik 2', md5(''), 1), "
          "('kasir2', 'Kasir 2', '', 2)");
  // Registers a handler for the login dialog that sets the username, clears the password and
  // clicks OK, then calls ShowLogin. next runs before the click, so any handler it registers is in
  // place for a dialog opened after OK.
  auto login = [](const QString &uname, std::function<void()> next = {}) {
    WhenModal([uname, next](QWidget *modal) {
      auto *d = static_cast<TfrmLogin *>(modal);
      Child<QLineEdit>(&*d, "edtUsername")->setText(uname);
      Child<QLineEdit>(&*d, "edtPassword")->clear();
      if (next) next();
      Child<QPushButton>(d, "btnOK")->click();
    });
    return ShowLogin();
  };
  // Later: logged in all the same, nothing changed.
  messages->answers = {false};
  // The queued answer false declines the MsgPasswordKosong question, so the login still succeeds
  // and the password stays empty.
  EXPECT_TRUE(login("bos2"));
  EXPECT_EQ(messages->last(), MsgPasswordKosong);
  EXPECT_EQ(StoredPassword("bos2"), "");
  // Now: the password change follows.
  messages->clear();
  messages->answers = {true};
  // Registered from inside the login handler, for the password change dialog that login opens
  // after the true answer.
  EXPECT_TRUE(login("bos2", [] {
    WhenModal([](QWidget *modal) {
      auto *d = static_cast<TfrmGantiPassword *>(modal);
      Type(Child<QLineEdit>(&*d, "edtPwdBaru"), "admin1");
      Type(Child<QLineEdit>(&*d, "edtRePwd"), "admin1");
      Child<QPushButton>(d, "btnOK")->click();
    });
  }));
  EXPECT_EQ(messages->last(), MsgPasswordDiganti);
  EXPECT_TRUE(LoginUser("bos2", "admin1"));
  // A cashier without a password is not asked.
  messages->clear();
  // kasir2 is at level 2 with pwd '', and the login must show no message at all.
  EXPECT_TRUE(login("kasir2"));
  EXPECT_TRUE(messages->messages.empty());
}

// RegisterOpeners links the ribbon actions to their windows. As admin, both list windows open, and
// the dialog title is read before it is cancelled. A level-6 user without rights sees the user and
// level actions disabled, while the password change action stays enabled.
TEST_F(Users, TheRibbonOpensTheUserWindowsForWhoMayUseThem) {
  RegisterOpeners();
  Company[NCompany::cpNama] = "Toko Maju";  // no settings dialog after the login
  TfrmMenuUtama main;
  ASSERT_TRUE(LoginUser("admin", ""));
  main.SetLogin(true);
  main.Action("_User")->trigger();
  main.Action("_UserLevel")->trigger();
  EXPECT_TRUE(FindListWindow(typeid(TfrmDataUser)));
  EXPECT_TRUE(FindListWindow(typeid(TfrmDataUserLevel)));
  QString dialog;
  WhenModal([&dialog](QWidget *modal) {
    dialog = modal->windowTitle();
    Child<QPushButton>(modal, "btnBatal")->click();
  });
  main.Action("_GantiPassword")->trigger();
  EXPECT_EQ(dialog, "Ganti Password");
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
  main.SetLogin(false);
  // Carries out deletions posted while logging out before the second login.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A user of a level without rights may change his password, nothing more.
  ExecSQL("insert into user_level (idlevel, namalevel) values (6, 'Tamu')");
  ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('tamu', 'Tamu', '', 6)");
  ASSERT_TRUE(LoginUser("tamu", ""));
  main.SetLogin(true);
  // The enabled states are checked after SetLogin(true) for the user just logged in.
  EXPECT_FALSE(main.Action("_User")->isEnabled());
  EXPECT_FALSE(main.Action("_UserLevel")->isEnabled());
  EXPECT_TRUE(main.Action("_GantiPassword")->isEnabled());
  main.SetLogin(false);
}

// Saves screenshots of the edit state with a typed password and of the list after cancelling; no
// message of any kind may appear.
TEST_F(Users, ScreenForTheEye) {
  ASSERT_TRUE(LoginUser("admin", ""));
  auto w = open();
  w->resize(1000, 560);
  ASSERT_TRUE(w->qryDaftar->Locate("uname", "kasir"));
  Child<QAction>(&*w, "_Edit")->trigger();
  Child<QCheckBox>(&*w, "chkGantiPassword")->click();
  Type(Child<QLineEdit>(&*w, "edtPassword"), "rahasia");
  SaveScreenshot(w.get(), "user_editing");
  Child<QAction>(&*w, "_CancelEdit")->trigger();
  SaveScreenshot(w.get(), "user_list");
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
}
