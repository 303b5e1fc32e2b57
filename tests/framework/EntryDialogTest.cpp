// Entry windows, dialogs and the about box: Enter, Esc, Ctrl+S and closing with a result.
#include "data/OvDBModule.h"
#include "framework/AboutUnit.h"
#include "framework/DialogUnit.h"
#include "tests/framework/TestForms.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include "framework/Panel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(EntryWindow, EnterMovesToTheNextControl) {
  // The window lives on the stack, so delete-on-close is turned off. It must be active for the key
  // presses to reach the focused edit.
  TfrmTesEntry w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.edtSatu->setFocus();
  QTest::keyClick(w.edtSatu, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w.edtDua);
  EXPECT_TRUE(w.PanelEntered);
}

// The first window is rejected by Esc straight away. In the second, typing "x" enters the data
// area and Esc leaves the window open, until SetBatalCloses(true) lets Esc close it.
TEST(EntryWindow, EscClosesWithCancelOnlyBeforeTheDataAreaWasEntered) {
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmTesEntry *>(modal);
    EXPECT_FALSE(w->PanelEntered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  EXPECT_EQ((new TfrmTesEntry)->ShowModal(), QDialog::Rejected);

  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmTesEntry *>(modal);
    w->edtSatu->setFocus();
    QTest::keyClicks(w->edtSatu, "x");
    QTest::keyClick(w->edtSatu, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->SetBatalCloses(true);
    QTest::keyClick(w->edtSatu, Qt::Key_Escape);
  });
  EXPECT_EQ((new TfrmTesEntry)->ShowModal(), QDialog::Rejected);
}

// Saves counts how often saving ran: it does not change while Simpan is disabled, and it does not
// change while Simpan is hidden, even though it is enabled.
TEST(EntryWindow, CtrlSClicksSimpanOnlyWhenItIsEnabled) {
  TfrmTesEntry w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.edtSatu->setFocus();
  SaveScreenshot(&w, "entry-window");
  auto *btnSimpan = Child<QPushButton>(&w, "btnSimpan");
  btnSimpan->setEnabled(false);
  QTest::keyClick(w.edtSatu, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w.Saves, 0);
  btnSimpan->setEnabled(true);
  QTest::keyClick(w.edtSatu, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w.Saves, 1);
  btnSimpan->hide();
  QTest::keyClick(w.edtSatu, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w.Saves, 1);
}

// The dialog says what it is in its own title strip (no title bar without a window manager).
TEST(Dialog, EscCancelsAndTheTitleStripNamesTheDialog) {
  WhenModal([](QWidget *modal) {
    auto *d = static_cast<TfrmDialog *>(modal);
    EXPECT_TRUE(d->pnlTitle->isVisible());
    EXPECT_EQ(d->pnlTitle->Caption().trimmed(), "Dialog Tes");
    // The key goes to the dialog itself when no widget has focus, so Esc is still delivered.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
  });
  auto *dialog = new TfrmDialog;
  dialog->setWindowTitle("Dialog Tes");
  EXPECT_EQ(dialog->ShowModal(), QDialog::Rejected);
}

// The version line must begin with the program version followed by the database; the server part
// is checked only when a connection exists. FadeSteps is read after OK is clicked, and 51 steps
// are expected.
TEST(About, ShowsTheApplicationTitleAndFadesOut) {
  int steps = 0;
  WhenModal([&steps](QWidget *modal) {
    auto *about = static_cast<TfrmAbout *>(modal);
    EXPECT_EQ(about->windowTitle(), "Tentang Program");
    EXPECT_EQ(Child<QLabel>(about, "lblAppName")->text(), "Velmora");
    // The version of the build and the database in use; no list of features.
    EXPECT_FALSE(ProgramVersion().isEmpty());
    const QString versi = Child<QLabel>(about, "lblVersi")->text();
    EXPECT_TRUE(versi.startsWith("Versi program: " + ProgramVersion() + "\nDatabase: ")) << versi.toStdString();
    if (OvDB->Connected()) EXPECT_TRUE(versi.contains("(server ")) << versi.toStdString();
    SaveScreenshot(about, "about");
    Child<QPushButton>(about, "btnOK")->click();
    steps = about->FadeSteps();
  });
  ShowAbout();
  EXPECT_EQ(steps, 51);
}
