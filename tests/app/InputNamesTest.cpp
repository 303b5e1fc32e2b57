// Every input of every window carries the name a screen reader reads (its label on the screen), and
// every check box is reached by Tab and turned over by Space.
#include "access/GantiPasswordUnit.h"
#include "access/LoginUnit.h"
#include "app/MenuUtamaUnit.h"
#include "app/Openers.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/AboutUnit.h"
#include "framework/DataDtlForm.h"
#include "framework/InputNames.h"
#include "inventory/MutasiBarangUnit.h"
#include "inventory/PenyesuaianStokUnit.h"
#include "master/CariBarangUnit.h"
#include "master/TambahBarangUnit.h"
#include "pos/PenjualanPOSBayarUnit.h"
#include "pos/PenjualanPOSHapusUnit.h"
#include "pos/PenjualanPOSPendingUnit.h"
#include "pos/PenjualanPOSReprintUnit.h"
#include "pos/PenjualanPOSShiftUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "purchasing/BeliBarangUnit.h"
#include "purchasing/ReturBeliUnit.h"
#include "sales/JualBarangUnit.h"
#include "sales/ReturJualUnit.h"
#include "settings/SettingDBUnit.h"
#include "settings/SettingProgramUnit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What is wrong with the inputs of a shown window: a focusable input without a name, a check box
// Tab skips or Space does not turn over (tried on the enabled ones, turned back after). Counts the
// inputs looked at and the check boxes turned over.
struct TLooked {
  // Both counts add up over every window passed to inputFaults. A test can then check that the
  // walk reached enough inputs instead of passing on an empty list.
  int inputs = 0;
  int toggled = 0;
};
// A fault reads "window.input: problem". Each part falls back to the class name when the object
// name is empty, e.g. an unnamed QLineEdit in frmLogin gives "frmLogin.QLineEdit: no name".
QStringList inputFaults(QWidget *window, TLooked &looked) {
  QStringList faults;
  const QString where = window->objectName().isEmpty() ? window->metaObject()->className() : window->objectName();
  for (QWidget *w : InputsOf(window)) {
    ++looked.inputs;
    const QString id = where + "." + (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
    // Only inputs that can take focus need a name. A name of blanks only counts as missing,
    // because it is trimmed first.
    if (w->focusPolicy() != Qt::NoFocus && w->accessibleName().trimmed().isEmpty()) faults << id + ": no name";
    auto *box = qobject_cast<QCheckBox *>(w);
    if (!box) continue;
    // The Tab check applies to every check box, even the disabled or hidden ones that the Space
    // test skips below.
    if (!(box->focusPolicy() & Qt::TabFocus)) faults << id + ": Tab skips it";
    // Disabled or hidden boxes are counted among the inputs but not in toggled.
    if (!box->isEnabled() || !box->isVisible()) continue;
    const bool before = box->isChecked();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    if (box->isChecked() == before) faults << id + ": Space does not turn it over";
    // The second Space restores the box's first state, leaving the window's data as it was. A box
    // that turns over but not back is reported on its own.
    QTest::keyClick(box, Qt::Key_Space);
    if (box->isChecked() != before) faults << id + ": Space does not turn it back";
    ++looked.toggled;
  }
  return faults;
}

// The database and openers are made once for the suite. Each test logs in as admin, and TearDown
// resets the user and company name.
class InputNames : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    RegisterOpeners();
  }
  void SetUp() override {
    Company[NCompany::cpNama] = "Toko Uji";  // no settings dialog after the login
    ASSERT_TRUE(LoginUser("admin", ""));
  }
  void TearDown() override {
    Company[NCompany::cpNama].clear();
    CurrentUser = TUser();
    // Deletes windows whose deletion was deferred, so none outlive the test that opened them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Collects every message shown during a test; the list-window test expects none.
  TPresenterScope messages;
};

}  // namespace

TEST_F(InputNames, EveryListWindowOfTheRibbonWhileBrowsingAndEditing) {
  TfrmMenuUtama main;
  // Logging in enables the ribbon actions; while logged out, only four stay enabled.
  main.SetLogin(true);
  main.show();
  const char *const actions[] = {"_User",      "_UserLevel", "_PenjualanBarang", "_ReturJual",       "_ShiftKasir",
                                 "_PembelianBarang", "_ReturBeli", "_Jabatan",   "_Karyawan",  "_Pelanggan",
                                 "_Supplier", "_Gudang",     "_Termin",          "_Satuan",          "_Kategori",
                                 "_Barang",   "_PenyesuaianStok", "_MutasiStok"};
  QStringList faults;
  TLooked looked;
  for (const char *name : actions) {
    QAction *action = main.Action(name);
    ASSERT_TRUE(action && action->isEnabled()) << name;
    action->trigger();
    const QList<QMdiSubWindow *> opened = main.MdiArea()->subWindowList(QMdiArea::CreationOrder);
    // Exactly one sub-window must be open, which holds only because each iteration closes its
    // window and flushes deferred deletes at the end.
    ASSERT_EQ(opened.size(), 1) << name;
    QMdiSubWindow *sub = opened.first();
    auto *list = qobject_cast<TfrmData *>(sub->widget());
    ASSERT_TRUE(list) << name;
    faults << inputFaults(list, looked);
    // A master list's panel while a row is added: its check boxes are usable then.
    if (auto *detail = qobject_cast<TfrmDataDtl *>(list); detail && Child<QAction>(&*detail, "_Insert")->isEnabled()) {
      // Inserting enables the panel's check boxes for the second walk; CancelEdit then drops the
      // new row. The same inputs are therefore counted twice in looked.inputs.
      Child<QAction>(&*detail, "_Insert")->trigger();
      faults << inputFaults(list, looked);
      Child<QAction>(&*detail, "_CancelEdit")->trigger();
    }
    // What a screen reader reads on the user panel.
    if (QString(name) == "_User") {
      const std::pair<const char *, const char *> names[] = {
        {"edtUsername", "Username"}, {"edtPassword", "Password"}, {"chkGantiPassword", "Ganti Password"},
        {"cbxLevelAkses", "Level Akses"}, {"edtKaryawan", "Karyawan"}, {"chkAktif", "Aktif"},
        {"edtKeyword", "Pencarian"}, {"dbgDaftar", "Data User"}};
      // A control missing from the window is skipped here; only a control that exists with another
      // name fails.
      for (const auto &[control, caption] : names)
        if (auto *w = Child<QWidget>(list, control)) EXPECT_EQ(w->accessibleName(), caption) << control;
    }
    sub->close();
    // Without this flush, the closed sub-window could still be listed when the next action is
    // triggered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  // These lower bounds catch a walk that silently found too few inputs or toggled nothing.
  EXPECT_GT(looked.inputs, 150);
  EXPECT_GE(looked.toggled, 1);  // the user panel's Aktif
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
  main.SetLogin(false);
}

TEST_F(InputNames, EveryEntryWindowDialogAndTillWindow) {
  using TMaker = std::function<QWidget *()>;
  const std::pair<const char *, TMaker> windows[] = {
    {"login", [] { return new TfrmLogin; }},
    {"password", [] { return new TfrmGantiPassword; }},
    {"settings", [] { return new TfrmSettingProgram; }},
    {"database settings", [] { return new TfrmSettingDB; }},
    {"about", [] { return new TfrmAbout; }},
    {"item editor", [] { return new TfrmTambahBarang; }},
    {"item search", [] { return new TfrmCariBarang; }},
    {"sale", [] { return new TfrmJualBarang; }},
    {"sales return", [] { return new TfrmReturJual; }},
    {"purchase", [] { return new TfrmBeliBarang; }},
    {"purchase return", [] { return new TfrmReturBeli; }},
    {"stock count", [] { return new TfrmPenyesuaianStok; }},
    {"transfer", [] { return new TfrmMutasiBarang; }},
    {"till", [] { return new TfrmPenjualanPOS; }},
    {"till payment", [] { return new TfrmPenjualanPOSBayar; }},
    {"till remove line", [] { return new TfrmPenjualanPOSHapus; }},
    {"till held sales", [] { return new TfrmPenjualanPOSPending; }},
    {"till reprint", [] { return new TfrmPenjualanPOSReprint; }},
    {"till cash in", [] { return new TfrmPenjualanPOSShift(NShiftStep::ssMasuk, {}); }},
  };
  QStringList faults;
  TLooked looked;
  for (const auto &[name, make] : windows) {
    // Each failure inside this iteration is reported with the window's name.
    SCOPED_TRACE(name);
    std::unique_ptr<QWidget> window(make());
    // With delete-on-close off, hiding never deletes a window that the unique_ptr also deletes.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    faults << inputFaults(window.get(), looked);
    window->hide();
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  EXPECT_GT(looked.inputs, 120);
  EXPECT_GE(looked.toggled, 10);  // Cetak Nota of the entry windows, the item's flags, the drawer...
}

TEST_F(InputNames, ALabelNamesItsInputOnlyWhereTheWindowGaveNoName) {
  // The caption is the label's text without its shortcut mark and colon; a name set by the window wins.
  InstallInputNames();
  QWidget window;
  auto *code = new QLineEdit(&window);
  // "&Kode Barang :" loses its shortcut mark and trailing " :", giving the expected "Kode Barang".
  auto *label = LabelFor(code, "&Kode Barang :", &window);
  auto *named = new QLineEdit(&window);
  named->setAccessibleName("Nama Sendiri");
  // This label is attached too, yet the name set just before it is kept.
  LabelFor(named, "Label", &window);
  // A check box is named from its own text: "Ak&tif" gives "Aktif".
  auto *box = new QCheckBox("Ak&tif", &window);
  window.show();
  EXPECT_EQ(code->accessibleName(), "Kode Barang");
  EXPECT_EQ(named->accessibleName(), "Nama Sendiri");
  EXPECT_EQ(box->accessibleName(), "Aktif");
  // LabelFor also makes the input the label's buddy, so the label's shortcut moves focus to it.
  EXPECT_EQ(label->buddy(), code);
}
