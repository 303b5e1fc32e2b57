// The list window over a real query: search, footer, sorting, rights, keys, lookups and openers.
#include "access/LoginUnit.h"
#include "app/MenuUtamaUnit.h"
#include "data/AppPaths.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/DBGrid.h"
#include "framework/FilterHeader.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"
#include "tests/framework/TestForms.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The list window's grid, search box and footer, found by their object names.
// w: a pointer to the window, raw or owning.
template <typename W> TDBGrid *Grid(const W &w) { return Child<TDBGrid>(&*w, "dbgDaftar"); }
template <typename W> QLineEdit *Keyword(const W &w) { return Child<QLineEdit>(&*w, "edtKeyword"); }
template <typename W> TGridFooter *Footer(const W &w) { return Child<TGridFooter>(&*w, "ftrDaftar"); }

// Every right the tests look at on mnJabatan: status, insert, edit, delete and print. SetUp grants
// all of them, so each test starts permitted, and single tests take some away with GiveRights.
const THakSet AllRights = Hak(NHakAction::haStatus) | Hak(NHakAction::haTambah) | Hak(NHakAction::haUbah) |
                          Hak(NHakAction::haHapus) | Hak(NHakAction::haCetak);

class ListWindow : public ::testing::Test {
protected:
  // The test table and its four rows are made once for the whole suite. The tests that write leave
  // the rows as they were: one posts an unchanged value, and the long-list tests drop the tables
  // they create.
  static void SetUpTestSuite() { CreateTestList(); }
  void SetUp() override {
    CurrentUser = TUser();
    GiveRights(mnJabatan, AllRights);
  }
  void TearDown() override {
    CurrentUser = TUser();
    // Windows closed during a test are only deleted when deferred deletes run; flushing them here
    // keeps one test's windows out of the next, where IsFormOpen, OpenForms or the MDI list would
    // still see them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A browse window, shown and active, with its rows open.
  static TfrmTesDaftar *openList() {
    // Owned by qApp, yet each test holds it in a unique_ptr or a QPointer, so it is deleted either
    // by the test or by the deferred delete that follows Esc or Close.
    auto *w = new TfrmTesDaftar(qApp);
    RefreshData(w->qryDaftar, 2);
    w->show();
    // The window must be active before any key is sent, since the focus checks below go through
    // the focus widget of the active window.
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }

  static QStringList column(TfrmData *w, const QString &field) {
    QStringList values;
    // Reads by record index, so the order is the query's current sort and filter.
    for (int r = 0; r < w->qryDaftar->RecordCount(); ++r) values << w->qryDaftar->Value(r, field).toString();
    return values;
  }

  static void search(TfrmData *w, const QString &keyword) {
    Keyword(w)->setText(keyword);
    // Calls the timer's handler directly, so the search runs now instead of after the typing
    // pause; the tests that check the pause type keys instead.
    w->tmrCariTimer();
  }
};

}  // namespace

// Four rows give "4 data". "gula" matches Gula Pasir and gula aren whatever their case; "rahasia"
// is found only in B001's catatan; both parts of "Pasir|14000.5" lie in A002; a blank keyword
// shows all four. With no row left, Edit and Delete are disabled while Insert stays enabled.
TEST_F(ListWindow, KeywordSearchFiltersRowsAndFooterCountsThem) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  EXPECT_EQ(Footer(w)->SimpleText(), "4 data");
  search(w.get(), "gula");
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002", "B002"}));
  EXPECT_EQ(Footer(w)->SimpleText(), "2 data");
  search(w.get(), "rahasia");  // catatan: not a grid column
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"B001"}));
  search(w.get(), "Pasir|14000.5");  // across two columns
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002"}));
  search(w.get(), "   ");
  EXPECT_EQ(w->qryDaftar->RecordCount(), 4);
  search(w.get(), "tidak ada");
  EXPECT_EQ(Footer(w)->SimpleText(), "0 data");
  EXPECT_FALSE(Child<QAction>(&*w, "_Edit")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&*w, "_Delete")->isEnabled());
  EXPECT_TRUE(Child<QAction>(&*w, "_Insert")->isEnabled());
}

// The kode cell "a0" keeps A001 and A002, and the harga cell "12.5" keeps A001 because its 12500
// is shown as "12.500". With harga cleared, the keyword "gula" and the kode cell leave only A002;
// a refresh keeps both filters, and an empty keyword leaves the cell's two rows.
TEST_F(ListWindow, FilterCellsNarrowTogetherWithTheKeywordAndFollowTheirColumns) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  TDBGrid *grid = Grid(w);
  grid->SetFilterCells(true);
  TFilterHeader *title = grid->TitleRow();
  QLineEdit *kode = title->FilterCell(grid->ColumnOfField("kode"));
  QLineEdit *harga = title->FilterCell(grid->ColumnOfField("harga"));
  ASSERT_TRUE(kode && harga);

  QTest::keyClicks(kode, "a0");  // ignoring case
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A001", "A002"}));
  QTest::keyClicks(harga, "12.5");  // the text as the grid shows it
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A001"}));
  harga->clear();
  search(w.get(), "gula");  // the window's search and the cells narrow together
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002"}));
  RefreshData(w->qryDaftar, 0);
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002"}));
  search(w.get(), "");
  EXPECT_EQ(Footer(w)->SimpleText(), "2 data");

  // Moving nama to the front and widening it to 170 must move and resize its filter cell to the
  // section's new place and width.
  const int nama = grid->ColumnOfField("nama");
  grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(nama), 0);
  grid->horizontalHeader()->resizeSection(nama, 170);
  EXPECT_EQ(title->FilterCell(nama)->geometry(),
            QRect(title->sectionViewportPosition(nama), title->FilterCell(nama)->y(), 170, title->FilterCell(nama)->height()));

  // Down in a filter cell passes the focus to the grid.
  kode->setFocus();
  QTest::keyClick(kode, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), grid);

  // Turning the cells off drops their filter, so all four rows come back.
  grid->SetFilterCells(false);
  EXPECT_EQ(w->qryDaftar->RecordCount(), 4);
}

// Typing only starts tmrCari: no query is sent until the timer fires, and then exactly one for
// both keys. Enter while the search is pending leaves the focus in the search box; afterwards "gu"
// leaves the two gula rows.
TEST_F(ListWindow, TypingRunsOneQueryAfterTheLastKeyAndBlocksPilihMeanwhile) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  Keyword(w)->setFocus();
  const quint64 before = OvDB->RoundTrips();
  QTest::keyClicks(Keyword(w), "gu");
  EXPECT_TRUE(Child<QTimer>(&*w, "tmrCari")->isActive());
  EXPECT_TRUE(w->SearchPending());
  EXPECT_EQ(OvDB->RoundTrips(), before);
  QTest::keyClick(Keyword(w), Qt::Key_Return);  // pending: Enter keeps the focus here
  EXPECT_EQ(QApplication::focusWidget(), Keyword(w));
  QTRY_VERIFY_WITH_TIMEOUT(!Child<QTimer>(&*w, "tmrCari")->isActive(), 5000);
  EXPECT_EQ(OvDB->RoundTrips(), before + 1);
  EXPECT_FALSE(w->SearchPending());
  EXPECT_EQ(w->qryDaftar->RecordCount(), 2);
}

// With SearchRefetches off, every row is fetched once and each keyword filters those rows in
// memory, so RoundTrips never changes. Each resetDone is one filter applied: "g" gives one (A002
// Gula, B001 Minyak Goreng, B002 gula aren), and "ula", typed before the events run, gives just
// one more.
TEST_F(ListWindow, RowsFilteredInMemoryFollowEachKeyAtOnceAndKeysTypedMeanwhileGiveOneFilter) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  w->SearchRefetches = false;  // as the item search: a key costs no query
  w->qryDaftar->FetchAll();
  Keyword(w)->setFocus();
  const quint64 before = OvDB->RoundTrips();
  QSignalSpy filters(w->qryDaftar, &TOvDataSet::resetDone);
  // The key's rows show as soon as the event loop takes the key: no pause in the typing awaited.
  QTest::keyClick(Keyword(w), 'g');
  EXPECT_TRUE(w->SearchPending());
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->SearchPending());
  EXPECT_EQ(w->FilterKeyword(), "g");
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002", "B001", "B002"}));
  EXPECT_EQ(filters.count(), 1);
  // Keys that queue up while a filter runs are filtered once, with the text they left; the
  // keywords in between ("gu", "gul") are never shown.
  QTest::keyClicks(Keyword(w), "ula");
  QCoreApplication::processEvents();
  EXPECT_EQ(filters.count(), 2);
  EXPECT_EQ(w->FilterKeyword(), "gula");
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002", "B002"}));
  EXPECT_EQ(Footer(w)->SimpleText(), "2 data");
  // A key taken back finds the rows the shorter keyword finds, also at once.
  QTest::keyClick(Keyword(w), Qt::Key_Backspace);
  QCoreApplication::processEvents();
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A002", "B002"}));
  EXPECT_EQ(w->FilterKeyword(), "gul");
  EXPECT_EQ(OvDB->RoundTrips(), before);
}

// Sorting puts gula aren before Gula Pasir, so case does not decide the order: Beras Pandan, gula
// aren, Gula Pasir, Minyak Goreng gives A001, B002, A002, B001. A second click on the same title
// reverses it.
TEST_F(ListWindow, TitleClickSortsAscendingThenDescending) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  const int nama = Grid(w)->ColumnOfField("nama");
  emit Grid(w)->horizontalHeader()->sectionClicked(nama);
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"A001", "B002", "A002", "B001"}));
  emit Grid(w)->horizontalHeader()->sectionClicked(nama);
  EXPECT_EQ(column(w.get(), "kode"), QStringList({"B001", "A002", "B002", "A001"}));
}

// A001's 12500 is shown as "12.500", and its date 2026-03-15 ends with its year. The moved column
// and the changed width must outlast the query a search runs.
TEST_F(ListWindow, GridShowsFormatsAndKeepsColumnsAcrossSearches) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  TDataSetModel *m = Grid(w)->Model();
  const int harga = Grid(w)->ColumnOfField("harga");
  EXPECT_EQ(m->data(m->index(0, harga), Qt::DisplayRole).toString(), "12.500");
  EXPECT_EQ(m->data(m->index(0, Grid(w)->ColumnOfField("tanggal")), Qt::DisplayRole).toString().right(4), "2026");
  Grid(w)->horizontalHeader()->moveSection(0, 2);
  Grid(w)->horizontalHeader()->resizeSection(harga, 150);
  search(w.get(), "a");
  EXPECT_EQ(Grid(w)->horizontalHeader()->visualIndex(0), 2);
  EXPECT_EQ(Grid(w)->columnWidth(harga), 150);
}

// Only haStatus is given, so Insert starts disabled. Enabling it by hand and triggering it still
// meets the rights check: the no-access message shows and Inserts stays 0. Delete called directly
// throws EAbort and adds a second message, an error.
TEST_F(ListWindow, MissingRightsRefuseTheAction) {
  TPresenterScope messages;
  GiveRights(mnJabatan, Hak(NHakAction::haStatus));
  std::unique_ptr<TfrmTesDaftar> w(openList());
  EXPECT_FALSE(Child<QAction>(&*w, "_Insert")->isEnabled());
  Child<QAction>(&*w, "_Insert")->setEnabled(true);  // a forced call still meets the guard
  Child<QAction>(&*w, "_Insert")->trigger();
  EXPECT_EQ(messages->last(), "Anda tidak diperkenankan mengakses menu ini");
  EXPECT_EQ(w->Inserts, 0);
  EXPECT_THROW(w->_DeleteExecute(), EAbort);
  EXPECT_EQ(messages->messages.size(), 2u);
  EXPECT_EQ(messages->messages.back().first, NMessageKind::mkError);
}

// The question is answered no, so nothing is deleted; Shift+Delete typed in the search box reaches
// the delete action and leaves the box's text as it was.
TEST_F(ListWindow, DeleteAsksFirstAndShiftDeleteInTheKeywordReachesIt) {
  TPresenterScope messages;
  messages->defaultAnswer = false;
  std::unique_ptr<TfrmTesDaftar> w(openList());
  Keyword(w)->setFocus();
  Keyword(w)->setText("abc");
  QTest::keyClick(Keyword(w), Qt::Key_Delete, Qt::ShiftModifier);
  // The question names the row by its name column.
  EXPECT_EQ(messages->last(), "Yakin ingin menghapus data \"" + w->qryDaftar->AsString("nama") + "\"?");
  EXPECT_EQ(Keyword(w)->text(), "abc");
}

// In a browse window, Enter in the grid keeps the focus there; once the search box has focus, Down
// moves the focus to the grid. Esc then closes the window, and after the deferred delete the
// QPointer is null.
TEST_F(ListWindow, EscClosesTheListAndEnterInTheGridStays) {
  QPointer<TfrmTesDaftar> w(openList());
  Grid(w)->setFocus();
  QTest::keyClick(Grid(w), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Grid(w));
  QTest::keyClick(Keyword(w), Qt::Key_Down);
  Keyword(w)->setFocus();
  QTest::keyClick(Keyword(w), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), Grid(w));
  QTest::keyClick(Grid(w), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// An edit in progress takes the first Esc: it is cancelled back to browse and the window stays
// open; only the second Esc closes it.
TEST_F(ListWindow, EscCancelsAnEditBeforeClosing) {
  QPointer<TfrmTesDaftar> w(openList());
  Grid(w)->setFocus();
  w->qryDaftar->Edit();
  QTest::keyClick(Grid(w), Qt::Key_Escape);
  EXPECT_FALSE(w.isNull());
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  QTest::keyClick(Grid(w), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// The lookup opens as a modal with "gula" already applied (2 rows), showing Pilih and hiding
// Refresh. The second row is B002, whose id is 4 because it was the fourth row inserted.
TEST_F(ListWindow, LookupReturnsThePickedRow) {
  WhenModal([](QWidget *modal) {
    auto *w = qobject_cast<TfrmTesDaftar *>(modal);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->qryDaftar->RecordCount(), 2);
    EXPECT_TRUE(Child<QToolButton>(&*w, "btnPilih")->isVisible());
    EXPECT_FALSE(Child<QToolButton>(&*w, "btnRefresh")->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // keyword -> grid
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // second row
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  const TDataTes picked = CariTes("gula");
  EXPECT_EQ(picked.kode, "B002");
  EXPECT_EQ(picked.id.toInt(), 4);
}

// The lookup opens with the focus in the search box, and Enter there picks the current row;
// "Minyak" leaves only B001.
TEST_F(ListWindow, LookupEnterInKeywordPicksTheCurrentRow) {
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmTesDaftar *>(modal);
    EXPECT_EQ(QApplication::focusWidget(), Keyword(w));
    QTest::keyClick(Keyword(w), Qt::Key_Return);
  });
  EXPECT_EQ(CariTes("Minyak").kode, "B001");
}

// Enter right after typing (the search not run yet) searches at once and shows the rows; the next
// Enter picks the row under the cursor.
TEST_F(ListWindow, LookupEnterBeforeTheSearchSearchesThenPicks) {
  // Set inside the modal callback and checked after CariTes returns, because the callback runs
  // while the lookup is still open.
  bool shownFirst = false;
  QString current;
  WhenModal([&](QWidget *modal) {
    auto *w = static_cast<TfrmTesDaftar *>(modal);
    Keyword(w)->clear();
    QTest::keyClicks(Keyword(w), "gula");
    QTest::keyClick(Keyword(w), Qt::Key_Return);
    shownFirst = w->isVisible() && QApplication::focusWidget() == Grid(w) && w->qryDaftar->RecordCount() == 2;
    current = w->qryDaftar->AsString("kode");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  // Either gula row may be current after the search, so the test only requires the pick to be the
  // row the grid showed.
  const QString picked = CariTes("").kode;
  EXPECT_TRUE(shownFirst);
  EXPECT_EQ(picked, current);
  EXPECT_TRUE(picked == "A002" || picked == "B002") << picked.toStdString();
}

TEST_F(ListWindow, LookupCancelledGivesAnEmptyId) {
  // Esc goes to the focus widget, or to the window itself when nothing has focus; a cancelled
  // lookup leaves the id null.
  WhenModal([](QWidget *modal) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape); });
  const TDataTes picked = CariTes("Beras");
  EXPECT_TRUE(picked.id.isNull());
}

// Without any right on the menu the button panel stays hidden, and closing the lookup returns a
// null id.
TEST_F(ListWindow, LookupButtonsOnlyForUsersOfTheMenu) {
  GiveRights(mnJabatan, 0);
  WhenModal([](QWidget *modal) {
    EXPECT_FALSE(Child<TPanel>(modal, "pnlButton")->isVisible());
    static_cast<TfrmTesDaftar *>(modal)->Close();
  });
  EXPECT_TRUE(CariTes("").id.isNull());
}

// Without rights the opener shows MsgNoAccess, throws EAbort and adds no subwindow. With rights,
// the second call returns the window the first one made, so a single maximized subwindow holds the
// four rows.
TEST_F(ListWindow, OpenerRefusesWithoutRightAndKeepsOneWindowPerClass) {
  QMainWindow main;
  auto *mdi = new QMdiArea(&main);
  main.setCentralWidget(mdi);
  main.show();
  TPresenterScope messages;
  GiveRights(mnJabatan, 0);
  EXPECT_THROW(ShowListWindow<TfrmTesDaftar>(mnJabatan), EAbort);
  EXPECT_EQ(messages->last(), MsgNoAccess);
  EXPECT_TRUE(mdi->subWindowList().isEmpty());

  GiveRights(mnJabatan, AllRights);
  TfrmTesDaftar *first = ShowListWindow<TfrmTesDaftar>(mnJabatan);
  TfrmTesDaftar *second = ShowListWindow<TfrmTesDaftar>(mnJabatan);
  EXPECT_EQ(first, second);
  ASSERT_EQ(mdi->subWindowList().size(), 1);
  EXPECT_TRUE(mdi->subWindowList().first()->isMaximized());
  EXPECT_EQ(first->qryDaftar->RecordCount(), 4);
  // A lookup of the same class is not the browse window.
  EXPECT_TRUE(IsFormOpen("TfrmTesDaftar", qApp, true));
  // The class name is compared with its case, so the lower-case name finds nothing.
  EXPECT_FALSE(IsFormOpen("tfrmtesdaftar", qApp, true));
  EXPECT_FALSE(IsFormOpen("TfrmTesDaftar", qApp, false));

  // Closing removes the subwindow once the deferred delete has run, and the class no longer counts
  // as open.
  first->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(mdi->subWindowList().isEmpty());
  EXPECT_FALSE(IsFormOpen("TfrmTesDaftar", qApp, true));
}

// CloseAllForms takes down both the MDI list window and the entry window owned by qApp, leaving
// TfrmBase::OpenForms empty.
TEST_F(ListWindow, CloseAllFormsClosesEveryOtherWindow) {
  QMainWindow main;
  auto *mdi = new QMdiArea(&main);
  main.setCentralWidget(mdi);
  main.show();
  ShowListWindow<TfrmTesDaftar>(mnJabatan);
  QPointer<TfrmTesEntry> entry(new TfrmTesEntry(qApp));
  entry->show();
  CloseAllForms(&main);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(mdi->subWindowList().isEmpty());
  EXPECT_TRUE(entry.isNull());
  EXPECT_TRUE(TfrmBase::OpenForms().isEmpty());
}

// With no report template, _Cetak is hidden; SetReport makes it visible and enabled. Printing
// shows the preview without any message, with the user's name as namauser and the window title
// "Daftar Tes" as Judul rather than the "Daftar" given to SetReport. Esc in the grid closes the
// preview and leaves the window open.
TEST_F(ListWindow, PrintPreviewsInsideTheWindowAndEscClosesThePreviewFirst) {
  TPresenterScope messages;
  QPointer<TfrmTesDaftar> w(openList());
  EXPECT_FALSE(Child<QAction>(&*w, "_Cetak")->isVisible());  // no template: no printing
  CurrentUser.nama = "Penguji";
  w->SetReport(ReportPath + "TidakAda.fr3", "Daftar");
  EXPECT_TRUE(Child<QAction>(&*w, "_Cetak")->isVisible());
  EXPECT_TRUE(Child<QAction>(&*w, "_Cetak")->isEnabled());
  Child<QAction>(&*w, "_Cetak")->trigger();
  ASSERT_TRUE(w->ListReport()->IsShowing());
  QVariant user, title;
  w->ListReport()->GetVariable("namauser", user);
  w->ListReport()->GetVariable("Judul", title);
  EXPECT_EQ(user.toString(), "Penguji");
  EXPECT_EQ(title.toString(), "Daftar Tes");
  EXPECT_TRUE(messages->messages.empty());
  Grid(w)->setFocus();
  QTest::keyClick(Grid(w), Qt::Key_Escape);
  EXPECT_FALSE(w->ListReport()->IsShowing());
  EXPECT_TRUE(w->isVisible());
  // Rights cut to status and applied again with SetHakAkses disable printing, and calling it
  // directly throws EAbort with MsgNoAccess.
  GiveRights(mnJabatan, Hak(NHakAction::haStatus));
  w->SetHakAkses(mnJabatan);
  EXPECT_FALSE(Child<QAction>(&*w, "_Cetak")->isEnabled());
  EXPECT_THROW(w->_CetakExecute(), EAbort);
  EXPECT_EQ(messages->last(), MsgNoAccess);
  w->Close();
}

// TScratchSettings and SaveDBSetting give the main window settings to start from; the login modal
// is answered as admin, then the list opens inside the logged-in main window.
TEST_F(ListWindow, InsideTheMainWindowAfterStartUp) {
  TPresenterScope messages;
  TScratchSettings settings;
  OvDB->SaveDBSetting();
  CurrentUser = TUser();
  TfrmMenuUtama main;
  main.resize(1280, 720);
  WhenModal([](QWidget *modal) {
    auto *login = qobject_cast<TfrmLogin *>(modal);
    ASSERT_TRUE(login);
    Child<QLineEdit>(&*login, "edtUsername")->setText("admin");
    Child<QPushButton>(login, "btnOK")->click();
  });
  messages->answers = {false};  // the empty password is set another time
  main.show();  // connects, loads the settings, logs in
  QTRY_VERIFY_WITH_TIMEOUT(main.IsLoggedIn(), 10000);
  TfrmTesDaftar *w = ShowListWindow<TfrmTesDaftar>(mnJabatan);
  w->SetTitleAction(main.Action("_Jabatan"));
  Keyword(w)->setFocus();
  QTest::keyClicks(Keyword(w), "a");
  // Waits until the pending search has run, so the checks and the screenshot see its rows.
  QTRY_VERIFY_WITH_TIMEOUT(!w->SearchPending(), 5000);
  EXPECT_EQ(w->MdiSubWindow(), main.MdiArea()->activeSubWindow());
  EXPECT_TRUE(w->MdiSubWindow()->isMaximized());
  // Status panel 4 names the logged-in user.
  EXPECT_EQ(main.PanelText(4), "Login : Administrator");
  // The short wait runs the event loop, so the window is painted before the screenshot is saved.
  QTest::qWait(100);
  SaveScreenshot(&main, "list-window");
  main.SetLogin(false);
}

// CariTes with "NewData" opens the lookup with an empty keyword on all four rows and starts one
// insert when the user may add; with only haStatus the counter stays 0. Closing without a pick
// gives a null id.
TEST_F(ListWindow, LookupWithNewDataStartsAnInsertOnlyForUsersWhoMayAdd) {
  // -1 shows that the modal callback never ran.
  int inserts = -1;
  auto run = [&inserts] {
    WhenModal([&inserts](QWidget *modal) {
      auto *w = static_cast<TfrmTesDaftar *>(modal);
      inserts = w->Inserts;
      EXPECT_TRUE(Keyword(w)->text().isEmpty());
      EXPECT_EQ(w->qryDaftar->RecordCount(), 4);
      w->Close();
    });
    return CariTes("NewData");
  };
  EXPECT_TRUE(run().id.isNull());
  EXPECT_EQ(inserts, 1);
  GiveRights(mnJabatan, Hak(NHakAction::haStatus));
  run();
  EXPECT_EQ(inserts, 0);
}

// Posting a row, even with its value unchanged, clears the keyword and shows all four rows again.
TEST_F(ListWindow, SavingARowShowsAllRowsAgain) {
  std::unique_ptr<TfrmTesDaftar> w(openList());
  search(w.get(), "gula");
  ASSERT_EQ(w->qryDaftar->RecordCount(), 2);
  w->qryDaftar->Edit();
  w->qryDaftar->SetValue("nama", w->qryDaftar->Value("nama"));
  w->qryDaftar->Post();
  EXPECT_TRUE(Keyword(w)->text().isEmpty());
  EXPECT_EQ(w->qryDaftar->RecordCount(), 4);
  EXPECT_EQ(Footer(w)->SimpleText(), "4 data");
}

// Of 1000 rows, only K1000 is named Kopi Terakhir; arg(i, 4, 10, '0') pads the codes from K0001 to
// K1000, and each harga equals i.
TEST_F(ListWindow, ALongListShowsItsFirstScreenAndStillFindsRowsThatArriveLater) {
  ExecSQL("create table tes_banyak like tes_daftar");
  QStringList values;
  for (int i = 1; i <= 1000; ++i)
    values << QString("('K%1', '%2', %3)").arg(i, 4, 10, QChar('0')).arg(i == 1000 ? "Kopi Terakhir" : "Barang").arg(i);
  ExecSQL("insert into tes_banyak (kode, nama, harga) values " + values.join(','));
  std::unique_ptr<TfrmTesDaftar> w(new TfrmTesDaftar(qApp));
  w->qryDaftar->SetSQL("select id, kode, nama, harga, tanggal, aktif, catatan from tes_banyak order by id");
  RefreshData(w->qryDaftar, 2);
  w->show();
  // Right after the refresh only FirstScreenRows rows are loaded and shown, while the rest are
  // still arriving.
  EXPECT_EQ(w->qryDaftar->RecordCount(), TOvDataSet::FirstScreenRows);
  EXPECT_EQ(Grid(w)->model()->rowCount(), TOvDataSet::FirstScreenRows);

  search(w.get(), "terakhir");  // typed before the row is there
  // The wait lets the remaining rows arrive, and K1000 is found among them.
  QTRY_COMPARE_WITH_TIMEOUT(column(w.get(), "kode"), QStringList({"K1000"}), 10000);
  EXPECT_EQ(Footer(w)->SimpleText(), "1 data");
  EXPECT_EQ(Grid(w)->model()->rowCount(), 1);
  search(w.get(), "");
  // Cleared at once, the footer counts only the loaded first screen, then grows to 1000.
  EXPECT_EQ(Footer(w)->SimpleText(), QString("%1 data").arg(TOvDataSet::FirstScreenRows));
  QTRY_COMPARE_WITH_TIMEOUT(Footer(w)->SimpleText(), QString("1000 data"), 10000);  // counts as they arrive

  RefreshData(w->qryDaftar, 2);
  // The two sorts on harga go ascending, then descending over all 1000 rows, so K1000, with harga
  // 1000, comes first.
  SortData(w->qryDaftar, "harga");  // a title click sorts every row, not the first screen
  SortData(w->qryDaftar, "harga");
  EXPECT_EQ(w->qryDaftar->RecordCount(), 1000);
  EXPECT_EQ(w->qryDaftar->Value(0, "kode").toString(), "K1000");
  ExecSQL("drop table tes_banyak");
}

TEST_F(ListWindow, AGrowingKeywordLooksOnlyAtTheRowsFoundAndAShorterOneFindsEveryRowAgain) {
  // Odd rows are Kopi Susu, even ones Kopi Bubuk, every fifth is Gula Pasir.
  auto nama = [](int i) { return i % 5 == 0 ? "Gula Pasir" : (i % 2 ? "Kopi Susu" : "Kopi Bubuk"); };
  ExecSQL("create table tes_kopi like tes_daftar");
  QStringList values;
  for (int i = 1; i <= 1000; ++i) values << QString("('K%1', '%2', %3)").arg(i, 4, 10, QChar('0')).arg(nama(i)).arg(i);
  ExecSQL("insert into tes_kopi (kode, nama, harga) values " + values.join(','));
  std::unique_ptr<TfrmTesDaftar> w(new TfrmTesDaftar(qApp));
  w->SearchRefetches = false;  // a keyword filters the rows fetched, as in the item search
  w->qryDaftar->SetSQL("select id, kode, nama, harga, tanggal, aktif, catatan from tes_kopi order by id");
  RefreshData(w->qryDaftar, 2);
  w->show();
  // Applies the same naming rule with a case-insensitive contains and returns, in id order, the
  // codes a keyword must keep.
  auto expected = [&](const QString &part) {
    QStringList kode;
    for (int i = 1; i <= 1000; ++i)
      if (QString(nama(i)).contains(part, Qt::CaseInsensitive)) kode << QString("K%1").arg(i, 4, 10, QChar('0'));
    return kode;
  };
  // Typed key by key while the rows still arrive: the rows that come later are found too.
  ASSERT_TRUE(w->qryDaftar->Fetching());
  for (const char *keyword : {"k", "ko", "kopi", "kopi s"}) search(w.get(), keyword);
  QTRY_VERIFY_WITH_TIMEOUT(!w->qryDaftar->Fetching(), 10000);
  EXPECT_EQ(column(w.get(), "kode"), expected("kopi s"));
  // Of the 500 odd i, 100 are multiples of 5 and named Gula Pasir, so "kopi s" finds 400 Kopi Susu
  // rows.
  EXPECT_EQ(Footer(w)->SimpleText(), "400 data");
  // Each keyword, whether growing, shrinking or in capitals, must give exactly the rows from
  // expected; "i b" matches only Kopi Bubuk.
  for (const char *keyword : {"kopi", "kopi bu", "KOPI BUBUK", "i b", "", "pasir", "gula pasir"}) {
    search(w.get(), keyword);
    EXPECT_EQ(column(w.get(), "kode"), expected(keyword)) << keyword;
  }
  // The current row stays while the keyword grows and still finds it.
  search(w.get(), "gula");
  // After "gula" the rows are K0005, K0010, K0015, K0020, so index 3 is K0020, which "gula p"
  // still matches and keeps as the current row.
  w->qryDaftar->MoveTo(3);
  search(w.get(), "gula p");
  EXPECT_EQ(w->qryDaftar->AsString("kode"), "K0020");
  // A filter cell typed on narrows the same way; a key taken back finds every row again.
  search(w.get(), "");
  Grid(w)->SetFilterCells(true);
  QLineEdit *cell = Grid(w)->TitleRow()->FilterCell(Grid(w)->ColumnOfField("nama"));
  ASSERT_TRUE(cell);
  QTest::keyClicks(cell, "kopi s");
  EXPECT_EQ(column(w.get(), "kode"), expected("kopi s"));
  // Two backspaces turn "kopi s" into "kopi", which finds all 800 Kopi rows again: 400 Susu and
  // 400 Bubuk.
  QTest::keyClick(cell, Qt::Key_Backspace);
  QTest::keyClick(cell, Qt::Key_Backspace);
  EXPECT_EQ(column(w.get(), "kode"), expected("kopi"));
  ExecSQL("drop table tes_kopi");
}
