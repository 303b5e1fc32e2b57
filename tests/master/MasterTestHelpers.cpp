/*
 * Helpers for master-window tests: they set up a current user with full rights, open a data window
 * with its list loaded and active, and type into or read back panel controls. Fill and ControlText
 * handle the same three widget kinds, so a value written by one can be checked with the other.
 */
#include "tests/master/MasterTestHelpers.h"

#include "access/Menus.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DataForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

void GiveAllRights() {
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  CurrentUser.nama = "Administrator";
  // Menu rights are indexed from 1 through MenuCount, and each one gets the same rights value.
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = 0x1f;
}

TfrmData *OpenShownList(TfrmData *w) {
  RefreshData(w->qryDaftar, 2);
  w->show();
  // The window is made active and waited on so that keystrokes sent later reach it. The wait's
  // result is dropped, so a window that never becomes active does not fail here.
  QApplication::setActiveWindow(w);
  (void)QTest::qWaitForWindowActive(w);
  return w;
}

void Fill(QWidget *control, const QString &text) {
  if (auto *combo = qobject_cast<QComboBox *>(control)) {
    if (!combo->isEditable()) {
      // findText gives -1 when no item matches, and that clears the selection instead of keeping
      // the old item.
      combo->setCurrentIndex(combo->findText(text));
      return;
    }
    // An editable combo is typed into through its own line edit.
    control = combo->lineEdit();
  }
  if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, text);
  } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
}

QString ControlText(QWidget *control) {
  if (auto *combo = qobject_cast<QComboBox *>(control)) return combo->currentText();
  if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) return memo->toPlainText();
  if (auto *edit = qobject_cast<QLineEdit *>(control)) return edit->text();
  // A widget of any other kind reads as an empty string.
  return {};
}
