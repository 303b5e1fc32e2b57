/*
 * Routes every message and yes/no question of the program through one replaceable presenter, which
 * by default shows Qt message boxes over the active window. The free functions fetch that
 * presenter from a function-local static on each call, so a presenter set by SetMessagePresenter
 * serves every later message. CheckRequired and the database error helpers build on ShowWarning. A
 * dropped server connection gets one reconnect attempt before its warning is shown.
 */
#include "framework/OvMessages.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <errmsg.h>

namespace {

class TDialogPresenter : public TMessagePresenter {
public:
  void show(NMessageKind kind, const QString &text) override {
    // With no active window the box gets no parent and opens as a top-level dialog.
    QWidget *parent = QApplication::activeWindow();
    switch (kind) {
    case NMessageKind::mkInfo: QMessageBox::information(parent, "Information", text); break;
    case NMessageKind::mkWarning: QMessageBox::warning(parent, "Warning", text); break;
    // Any kind other than info or warning, mkError included, gets the critical box.
    default: QMessageBox::critical(parent, "Error", text); break;
    }
  }
  bool confirm(const QString &text) override { return ask(text, false); }
  bool confirmDefaultNo(const QString &text) override { return ask(text, true); }

private:
  static bool ask(const QString &text, bool defaultNo) {
    // NoButton starts the box empty, so only the two buttons added below appear and the default
    // can be chosen per call.
    QMessageBox box(QMessageBox::Question, "Confirm", text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton("&Yes", QMessageBox::YesRole);
    QPushButton *no = box.addButton("&No", QMessageBox::NoRole);
    box.setDefaultButton(defaultNo ? no : yes);
    box.exec();
    // Escape or the title bar's close leaves clickedButton different from yes, so anything but an
    // explicit Yes counts as a refusal.
    return box.clickedButton() == yes;
  }
};

std::shared_ptr<TMessagePresenter> &presenter() {
  // Created on first use and kept for the program's life; SetMessagePresenter writes through the
  // returned reference.
  static std::shared_ptr<TMessagePresenter> p = std::make_shared<TDialogPresenter>();
  return p;
}

}  // namespace

std::shared_ptr<TMessagePresenter> SetMessagePresenter(std::shared_ptr<TMessagePresenter> p) {
  auto previous = presenter();
  // A null presenter restores a fresh dialog presenter, so presenter() never hands out null; the
  // previous one is returned so it can be put back.
  presenter() = p ? std::move(p) : std::make_shared<TDialogPresenter>();
  return previous;
}

bool Confirm(const QString &msg, NConfirmDefault defaultAnswer) {
  // Any default other than cdNo asks with Yes as the default button.
  return defaultAnswer == NConfirmDefault::cdNo ? presenter()->confirmDefaultNo(msg) : presenter()->confirm(msg);
}
void ShowInfo(const QString &msg) { presenter()->show(NMessageKind::mkInfo, msg); }

void ShowWarning(const QString &msg, bool abortAfter) {
  presenter()->show(NMessageKind::mkWarning, msg);
  // With the dialog presenter the box is modal, so Abort runs only after the user has closed it.
  if (abortAfter) Abort();
}

void ShowError(const QString &msg, bool abortAfter) {
  presenter()->show(NMessageKind::mkError, msg);
  if (abortAfter) Abort();
}

bool CheckRequired(QWidget *control, const QString &caption, bool isEmpty) {
  if (!isEmpty) return true;
  if (control) {
    // The parent is made visible first so the control can take focus even when its container was
    // hidden.
    if (QWidget *parent = control->parentWidget()) parent->setVisible(true);
    control->setFocus(Qt::OtherFocusReason);
  }
  ShowWarning(caption + " harus diisi", true);
  return false;
}

bool CekDBError(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return false;
  // Only a lost or gone server connection triggers Reconnect, and only while OvDB exists; other
  // database errors are just reported.
  if ((db->code() == CR_SERVER_GONE_ERROR || db->code() == CR_SERVER_LOST) && OvDB) {
    try {
      OvDB->Reconnect();
    } catch (const std::exception &) {
      // Still unreachable: the status bar shows "Terputus"; the next action reports again.
    }
  }
  // The warning appears whether or not reconnecting worked; true tells the caller the exception
  // was a database error and has been shown.
  ShowWarning(DBErrorMessage(e));
  return true;
}

void ShowDBError(const std::exception &e) {
  if (!CekDBError(e)) {
    auto *ov = dynamic_cast<const EOvError *>(&e);
    // Errors of the program's own type show their message; any other exception shows its what()
    // text read as UTF-8.
    ShowWarning(ov ? ov->message() : QString::fromUtf8(e.what()));
  }
}
