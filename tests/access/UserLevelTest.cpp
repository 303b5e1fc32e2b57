// The level list and its rights matrix on the real schema: protected levels, a new level's rights
// rows, "Setting Hak Akses" on level 1, on one's own level and on another one, clicks on cells,
// rows and column titles, and the level lookup.
#include "access/LoginUnit.h"
#include "access/Menus.h"
#include "access/UserLevelUnit.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "tests/access/AccessTestHelpers.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class UserLevels : public ::testing::Test {
protected:
  // Runs once, so the rows set up here are shared by every test in the suite. Level 5 misses its
  // menu-19 row, so completing its rows can be checked later.
  static void SetUpTestSuite() {
    CreateTestDatabase();
    // Gudang (3) and Toko (4), each with its rights rows; a supervisor level (5) that manages
    // levels, with one of its rows missing, and its user.
    ExecSQL("insert into user_level (idlevel, namalevel) values (3, 'Gudang'), (4, 'Toko'), (5, 'Supervisor')");
    for (int level : {3, 4, 5}) IsiHakAkses(level);
    // Menus 1 and 2 get four rights for level 5, which makes its status sum 2;
    // SettingOnOnesOwnLevelCompletesThatLevelOnly relies on that.
    ExecSQL("update user_hakakses set status=1, tambah=1, ubah=1, hapus=1 where idlevel=5 and idmenu in (1, 2)");
    ExecSQL("delete from user_hakakses where idlevel=5 and idmenu=19");
    ExecSQL("insert into user (uname, nama, pwd, idlevel) values ('spv', 'Supervisor', '', 5)");
  }
  void SetUp() override {
    CurrentUser = TUser();
    // Every test starts as admin; some switch to spv afterwards.
    ASSERT_TRUE(LoginUser("admin", ""));
  }
  void TearDown() override {
    CurrentUser = TUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static std::unique_ptr<TfrmDataUserLevel> open() {
    // OpenShown loads the list and shows and activates the window; the unique_ptr deletes it at
    // the end of the test.
    return std::unique_ptr<TfrmDataUserLevel>(OpenShown(new TfrmDataUserLevel(qApp)));
  }
  static qlonglong hakSum(int level, const QString &column) {
    // Sums one right column over all of a level's menus: MenuCount when the right is set on every
    // menu, 0 when it is set on none.
    return Count("select sum(" + column + ") from user_hakakses where idlevel=" + QString::number(level));
  }
  // A click on the title of the matrix column.
  static void clickTitle(TfrmDataUserLevel &w, const QString &column) {
    TDBGrid *grid = Child<TDBGrid>(&w, "dbgDtl");
    QHeaderView *h = grid->horizontalHeader();
    const int section = grid->ColumnOfField(column);
    // Clicks 5 pixels into the section, halfway down the header.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
  }
  // A click on the cell of a menu's right.
  static void clickCell(TfrmDataUserLevel &w, int idmenu, const QString &column, bool twice = false) {
    TDBGrid *grid = Child<TDBGrid>(&w, "dbgDtl");
    TOvDataSet *rights = Child<TOvDataSet>(&w, "qryDtl");
    int row = -1;
    // Scans the detail rows for the menu; row stays -1 if the menu has no row.
    for (int r = 0; r < rights->RecordCount(); ++r)
      if (rights->Value(r, "idmenu").toInt() == idmenu) row = r;
    const QRect cell = grid->visualRect(grid->model()->index(row, grid->ColumnOfField(column)));
    // twice sends a double click to the cell instead of a single click.
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    else QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  TPresenterScope messages;
};

}  // namespace

TEST_F(UserLevels, AdministratorAndKasirLevelsAreProtected) {
  auto w = open();
  const std::tuple<const char *, bool, QString> cases[] = {
      {"Administrator", true, MsgLevelAdminEdit}, {"Administrator", false, MsgLevelAdminHapus},
      {"Kasir", true, MsgLevelKasirEdit},         {"Kasir", false, MsgLevelKasirHapus}};
  // Each case locates the protected level, triggers edit or delete, expects exactly one warning
  // with the matching text, and checks that the list is still browsing.
  for (const auto &[level, edit, message] : cases) {
    ASSERT_TRUE(w->qryDaftar->Locate("namalevel", level));
    messages->clear();
    (edit ? Child<QAction>(&*w, "_Edit") : Child<QAction>(&*w, "_Delete"))->trigger();
    ASSERT_EQ(messages->messages.size(), 1u) << level;
    EXPECT_EQ(messages->messages[0], std::make_pair(NMessageKind::mkWarning, message)) << level;
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  }
  // Neither protected level was deleted.
  EXPECT_EQ(Count("select count(*) from user_level where idlevel in (1, 2)"), 2);
}

TEST_F(UserLevels, ANewLevelGetsNineteenRowsWithoutRightsAndDeletingItTakesThem) {
  auto w = open();
  Child<QAction>(&*w, "_Insert")->trigger();
  // The setting action is disabled while a level is being inserted, and an empty name is refused
  // when posting.
  EXPECT_FALSE(Child<QAction>(&*w, "_SettingHak")->isEnabled());
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(messages->last(), "Nama Level harus diisi");
  Type(Child<QLineEdit>(&*w, "edtNama"), "Gudang Timur");
  Child<QAction>(&*w, "_Post")->trigger();
  ASSERT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse) << messages->last().toStdString();
  const int level = int(w->qryDaftar->AsInteger("idlevel"));
  EXPECT_EQ(w->qryDaftar->AsString("namalevel"), "Gudang Timur");
  EXPECT_EQ(Count("select count(*) from user_hakakses where idlevel=" + QString::number(level)), MenuCount);
  EXPECT_EQ(Count("select sum(status+tambah+ubah+hapus+cetak) from user_hakakses where idlevel=" + QString::number(level)), 0);
  // The detail grid shows the new level's rows straight after posting.
  EXPECT_EQ(Child<TOvDataSet>(&*w, "qryDtl")->RecordCount(), MenuCount);
  EXPECT_EQ(Child<TOvDataSet>(&*w, "qryDtl")->Value(0, "menuname").toString(), "Pengguna");
  EXPECT_TRUE(Child<QAction>(&*w, "_SettingHak")->isEnabled());

  messages->answers = {true};
  Child<QAction>(&*w, "_Delete")->trigger();
  // The reply true confirms the delete, and the level's rights rows go with it.
  EXPECT_EQ(Count("select count(*) from user_hakakses where idlevel=" + QString::number(level)), 0);
}

TEST_F(UserLevels, SettingOnLevelOneRestoresItsRightsAndNeverOpensTheMatrix) {
  ExecSQL("update user_hakakses set cetak=0 where idlevel=1 and idmenu=5");
  ExecSQL("delete from user_hakakses where idlevel=1 and idmenu=7");
  auto w = open();
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 1));
  Child<QAction>(&*w, "_SettingHak")->trigger();
  // On level 1 the action puts back the cleared print right and the deleted menu-7 row, without
  // entering setting mode.
  EXPECT_FALSE(w->SettingMode());
  EXPECT_EQ(Count("select count(*) from user_hakakses where idlevel=1 and status+tambah+ubah+hapus+cetak=5"), MenuCount);
  EXPECT_EQ(Child<TOvDataSet>(&*w, "qryDtl")->RecordCount(), MenuCount);
  // The matrix is outside setting mode, so the click changes nothing.
  clickCell(*w, 4, "ubah");  // read-only
  EXPECT_EQ(hakSum(1, "ubah"), MenuCount);
}

TEST_F(UserLevels, SettingOnOnesOwnLevelCompletesThatLevelOnly) {
  ASSERT_TRUE(LoginUser("spv", ""));
  ExecSQL("update user_hakakses set cetak=0 where idlevel=1 and idmenu=5");
  auto w = open();
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 5));
  // spv cannot rename his own level: the detail panel is disabled and Edit is refused.
  EXPECT_FALSE(Child<TPanel>(&*w, "pnlDtl")->isEnabled());  // his own level is not renamed
  Child<QAction>(&*w, "_Edit")->trigger();
  EXPECT_EQ(messages->last(), MsgLevelSendiriEdit);
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  Child<QAction>(&*w, "_SettingHak")->trigger();
  EXPECT_FALSE(w->SettingMode());
  // The missing menu-19 row is added while the rights already set are kept.
  EXPECT_EQ(Count("select count(*) from user_hakakses where idlevel=5"), MenuCount);
  EXPECT_EQ(Count("select sum(status) from user_hakakses where idlevel=5"), 2);  // rights kept
  EXPECT_EQ(Count("select cetak from user_hakakses where idlevel=1 and idmenu=5"), 0);  // level 1 untouched
  EXPECT_EQ(Child<TOvDataSet>(&*w, "qryDtl")->RecordCount(), MenuCount);
  // Gives level 1 back the print right cleared above, since the suite's rows are shared with later
  // tests.
  IsiHakAkses(1);
}

TEST_F(UserLevels, CellsRowsAndTitlesChangeTheMatrixOnlyInSettingMode) {
  // Clears levels 3 and 4, so every click's effect can be counted from zero.
  ExecSQL("update user_hakakses set status=0, tambah=0, ubah=0, hapus=0, cetak=0 where idlevel in (3, 4)");
  auto w = open();
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 3));
  // Outside setting mode a click changes nothing; the action's text shows which mode is active.
  clickCell(*w, 8, "status");
  EXPECT_EQ(hakSum(3, "status"), 0);
  EXPECT_EQ(Child<QAction>(&*w, "_SettingHak")->text(), "Setting Hak Akses");
  Child<QAction>(&*w, "_SettingHak")->trigger();
  ASSERT_TRUE(w->SettingMode());
  EXPECT_EQ(Child<QAction>(&*w, "_SettingHak")->text(), "Selesai Setting");

  // In setting mode a single click turns over just that right.
  clickCell(*w, 8, "status");
  EXPECT_EQ(Count("select status from user_hakakses where idlevel=3 and idmenu=8"), 1);
  // A double click turns all five rights of the menu over, on its name or on a right's cell.
  clickCell(*w, 9, "menuname", true);
  EXPECT_EQ(Count("select status+tambah+ubah+hapus+cetak from user_hakakses where idlevel=3 and idmenu=9"), 5);
  clickCell(*w, 9, "hapus", true);
  EXPECT_EQ(Count("select status+tambah+ubah+hapus+cetak from user_hakakses where idlevel=3 and idmenu=9"), 0);

  // Titles, on a fresh window: set on every menu, then cleared.
  clickTitle(*w, "tambah");
  EXPECT_EQ(hakSum(3, "tambah"), MenuCount);
  clickTitle(*w, "tambah");
  EXPECT_EQ(hakSum(3, "tambah"), 0);
  // A column partly set is set on every menu.
  clickTitle(*w, "status");
  EXPECT_EQ(hakSum(3, "status"), MenuCount);
  EXPECT_EQ(Child<TOvDataSet>(&*w, "qryDtl")->Value(0, "status").toInt(), 1);  // the grid shows it

  // Another level: its own rows decide, not what the clicks on level 3 did.
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 4));
  EXPECT_FALSE(w->SettingMode());  // a row change ends setting
  Child<QAction>(&*w, "_SettingHak")->trigger();
  clickTitle(*w, "status");
  // Level 4's status column was all clear, so it is set; level 3 keeps what it had.
  EXPECT_EQ(hakSum(4, "status"), MenuCount);
  EXPECT_EQ(hakSum(3, "status"), MenuCount);
  clickTitle(*w, "tambah");
  EXPECT_EQ(hakSum(4, "tambah"), MenuCount);

  // The name column's title sorts; leaving setting makes the matrix read-only again.
  clickTitle(*w, "menuname");
  // The name column's title sorts the rows instead of changing rights, so "Barang" comes first.
  EXPECT_EQ(Child<TOvDataSet>(&*w, "qryDtl")->Value(0, "menuname").toString(), "Barang");
  Child<QAction>(&*w, "_SettingHak")->trigger();
  EXPECT_FALSE(w->SettingMode());
  clickTitle(*w, "cetak");
  // Outside setting mode a title click changes nothing.
  EXPECT_EQ(hakSum(4, "cetak"), 0);
  Child<QAction>(&*w, "_Edit")->trigger();
  // Setting is disabled while the level is being edited; the edit is then cancelled.
  EXPECT_FALSE(Child<QAction>(&*w, "_SettingHak")->isEnabled());
  Child<QAction>(&*w, "_CancelEdit")->trigger();
}

TEST_F(UserLevels, LookupPicksALevelOrStartsANewOne) {
  TDataUserLevel picked;
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmDataUserLevel *>(modal);
    // The keyword passed to CariUserLevel fills the search edit and filters the list to the one
    // matching level.
    EXPECT_EQ(Child<QLineEdit>(&*w, "edtKeyword")->text(), "Toko");
    EXPECT_EQ(w->qryDaftar->RecordCount(), 1);
    Child<QAction>(&*w, "_Pilih")->trigger();
  });
  picked = CariUserLevel("Toko");
  EXPECT_EQ(picked.idlevel.toInt(), 4);
  EXPECT_EQ(picked.namalevel, "Toko");

  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmDataUserLevel *>(modal);
    // The keyword "NewData" opens the lookup inserting a new level, with focus in the name edit.
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*w, "edtNama"));
    Type(Child<QLineEdit>(&*w, "edtNama"), "Gudang Barat");
    Child<QAction>(&*w, "_Post")->trigger();
    Child<QAction>(&*w, "_Pilih")->trigger();
  });
  picked = CariUserLevel("NewData");
  EXPECT_EQ(picked.namalevel, "Gudang Barat");
  // A level created through the lookup gets its rights rows like one created from the list.
  EXPECT_EQ(Count("select count(*) from user_hakakses where idlevel=" + picked.idlevel.toString()), MenuCount);

  WhenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  // Escape closes the lookup without a choice, so the returned idlevel is null.
  EXPECT_TRUE(CariUserLevel("").idlevel.isNull());
}

TEST_F(UserLevels, ScreenForTheEye) {
  auto w = open();
  w->resize(1000, 600);
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 3));
  Child<QAction>(&*w, "_SettingHak")->trigger();
  SaveScreenshot(w.get(), "user_level_setting");
  Child<QAction>(&*w, "_SettingHak")->trigger();
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 1));
  SaveScreenshot(w.get(), "user_level");
  // Both states of the screen are saved, and neither may have shown a message.
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
}

TEST_F(UserLevels, TheMatrixIsSetFromTheKeyboard) {
  ExecSQL("update user_hakakses set status=0, tambah=0, ubah=0, hapus=0, cetak=0 where idlevel=4");
  auto w = open();
  ASSERT_TRUE(w->qryDaftar->Locate("idlevel", 4));
  // Tab reaches "Setting Hak Akses"; Enter on it opens the matrix.
  EXPECT_TRUE(Child<QToolButton>(&*w, "btnSetting")->focusPolicy() & Qt::TabFocus);
  Child<QToolButton>(&*w, "btnSetting")->setFocus();
  QTest::keyClick(Child<QToolButton>(&*w, "btnSetting"), Qt::Key_Return);
  ASSERT_TRUE(w->SettingMode());
  // In the matrix the arrows choose a cell and Space turns the right over.
  Child<TDBGrid>(&*w, "dbgDtl")->setFocus();
  // Ctrl+Home moves to the first cell; Down is then pressed once for each row until menu 5 is
  // reached, which expects the grid rows in the dataset's order.
  QTest::keyClick(Child<TDBGrid>(&*w, "dbgDtl"), Qt::Key_Home, Qt::ControlModifier);
  int row = 0;
  while (Child<TOvDataSet>(&*w, "qryDtl")->Value(row, "idmenu").toInt() != 5) {
    QTest::keyClick(Child<TDBGrid>(&*w, "dbgDtl"), Qt::Key_Down);
    ++row;
  }
  // Right moves along the row until the current column is the "tambah" right.
  while (Child<TDBGrid>(&*w, "dbgDtl")->ColumnFieldName(Child<TDBGrid>(&*w, "dbgDtl")->currentIndex().column()) != "tambah")
    QTest::keyClick(Child<TDBGrid>(&*w, "dbgDtl"), Qt::Key_Right);
  QTest::keyClick(Child<TDBGrid>(&*w, "dbgDtl"), Qt::Key_Space);
  EXPECT_EQ(Count("select tambah from user_hakakses where idlevel=4 and idmenu=5"), 1);
  // A second Space turns the same right back off.
  QTest::keyClick(Child<TDBGrid>(&*w, "dbgDtl"), Qt::Key_Space);
  EXPECT_EQ(Count("select tambah from user_hakakses where idlevel=4 and idmenu=5"), 0);
  EXPECT_EQ(hakSum(4, "status"), 0);  // nothing else changed
}
