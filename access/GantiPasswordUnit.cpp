/*
 * Builds the modal dialog in which the logged-in user changes his password, and applies the
 * change. The constructor lays out three masked fields in the dialog's data panel. OK runs
 * btnOKClick, which checks the old password against the database, compares the two new entries and
 * stores the new one. Only after that does it update CurrentUser and close as accepted, which is
 * the result ShowGantiPassword reports.
 */
#include "access/GantiPasswordUnit.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserPasswords.h"
#include "data/UserRights.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

const QString MsgPasswordLamaSalah = "Password lama salah";
const QString MsgPasswordBaruBeda = "Password baru tidak sama";
const QString MsgPasswordDiganti = "Password berhasil diganti";

TfrmGantiPassword::TfrmGantiPassword(QObject *owner, QWidget *parent) : TfrmDialog(owner, parent) {
  setObjectName("frmGantiPassword");
  setWindowTitle("Ganti Password");
  setFixedSize(380, 220);
  QMainWindow *main = MainForm();
  // Without a main window a null action is passed, so the title is not tied to the _GantiPassword
  // action.
  SetTitleAction(main ? main->findChild<QAction *>("_GantiPassword") : nullptr);
  auto *form = new QFormLayout(pnlData);
  form->setContentsMargins(16, 16, 16, 16);
  form->setVerticalSpacing(8);
  // All three fields are built alike: a child of pnlData, masked while typed, with the mask
  // character set through the style sheet by its code point.
  auto masked = [this](const QString &name) {
    auto *e = new QLineEdit(pnlData);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet("lineedit-password-character: 42;");
    return e;
  };
  edtPwdLama = masked("edtPwdLama");
  edtPwdBaru = masked("edtPwdBaru");
  edtRePwd = masked("edtRePwd");
  form->addRow("Password Lama", edtPwdLama);
  form->addRow("Password Baru", edtPwdBaru);
  form->addRow("Ulangi password baru", edtRePwd);
  setTabOrder(edtPwdLama, edtPwdBaru);
  edtPwdLama->setFocus();  // taken when the dialog shows
  setTabOrder(edtPwdBaru, edtRePwd);
  setTabOrder(edtRePwd, btnOK);
  setTabOrder(btnOK, btnBatal);
}

void TfrmGantiPassword::btnOKClick() {
  // The database holds the password as it is now: an administrator may have reset it since login.
  if (!CheckUserPassword(CurrentUser.iduser, edtPwdLama->text())) {
    edtPwdLama->setFocus();
    ShowWarning(MsgPasswordLamaSalah, true);
  }
  if (edtPwdBaru->text() != edtRePwd->text()) {
    edtPwdBaru->setFocus();
    ShowWarning(MsgPasswordBaruBeda, true);
  }
  try {
    // Reached only after both checks. On a database error the method returns before CurrentUser or
    // the dialog's result changes.
    SetUserPassword(CurrentUser.iduser, edtPwdBaru->text());
  } catch (const EDatabaseError &e) {
    ShowDBError(e);
    return;
  }
  // The in-memory copy follows the database only after a successful write; ShowLogin reads
  // CurrentUser.Password to decide whether an administrator still has an empty password.
  CurrentUser.Password = edtPwdBaru->text();
  ShowInfo(MsgPasswordDiganti);
  Close(QDialog::Accepted);
}

bool ShowGantiPassword() {
  auto *dialog = new TfrmGantiPassword(qApp);  // frees itself when closed
  return dialog->ShowModal() == QDialog::Accepted;
}
