/*
 * Provides the frame shared by the till's small dialogs. The OK button is hidden, and Batal, Esc
 * and the clicked signal all lead to btnBatalClick, which calls OnClose before closing. The key
 * preview handles Esc and Enter itself. Enter is offered to the subclass's EnterOn first and
 * otherwise clicks the focused button.
 */
#include "pos/TillDialog.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "ui/AppShell.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

TfrmTillDialog::TfrmTillDialog(const QString &caption, QObject *owner, QWidget *parent) : TfrmDialog(owner, parent) {
  setWindowTitle(caption);
  if (AppShell()) SetTitle(pnlTitle, caption, ActionIcon("_PenjualanPOS"));
  btnOK->hide();
  btnBatal->setText("Batal");
  // Removes the dialog's existing connections from btnBatal, so a click runs only the handler
  // connected next.
  disconnect(btnBatal, nullptr, this, nullptr);
  connect(btnBatal, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnBatalClick(); }); });
}

void TfrmTillDialog::btnBatalClick() {
  // OnClose runs before Close so the till can re-read its lines while closing.
  if (OnClose) OnClose();
  Close(QDialog::Rejected);
}

bool TfrmTillDialog::FormKeyPreview(QKeyEvent *event) {
  // Any modifier other than the keypad's leaves the key unhandled, so Enter on the keypad still
  // counts.
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  QWidget *focus = QApplication::focusWidget();
  switch (event->key()) {
  case Qt::Key_Escape:
    btnBatalClick();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // No moving to the next control here: Enter carries out what has the focus.
    if (!EnterOn(focus))
      if (auto *button = qobject_cast<QAbstractButton *>(focus)) button->click();
    return true;
  default:
    return false;
  }
}

void RequireTillDeleteRight() {
  if (!CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haHapus)))
    ShowError("Anda tidak diperkenankan mengakses menu ini", true);
}
