/*
 * Routes every message through one replaceable presenter, a function-local shared pointer that
 * starts as a TDialogPresenter showing TMessageBox dialogs. SetMessagePresenter swaps it and
 * returns the old one so a caller can put it back. The Show and Confirm functions pick the kind
 * and call the presenter; ShowWarning and ShowError may call Abort after the message. CekDBError
 * and ShowDBError turn exceptions into warnings, first trying a reconnect when the connection was
 * lost.
 */
#include "ui/OvMessages.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <errmsg.h>

namespace {

// A message box that says what it is in its own body as well: shops run the till without a window
// manager, where the title bar (and with it the box's title) is not drawn.
class TMessageBox : public QMessageBox {
public:
  // Parented to the active window, so the box sits over the window the user is working in.
  TMessageBox(NMessageKind kind, const QString &text) : QMessageBox(QApplication::activeWindow()) {
    setWindowTitle(MessageTitle(kind));
    setIcon(kind == NMessageKind::mkInfo      ? QMessageBox::Information
            : kind == NMessageKind::mkWarning ? QMessageBox::Warning
            : kind == NMessageKind::mkError   ? QMessageBox::Critical
                                              : QMessageBox::Question);
    setTextFormat(Qt::PlainText);
    // The kind's title becomes the main text, made bold below, with the message as informative
    // text; when a label of that object name is not found, the text simply stays as it is.
    setText(MessageTitle(kind));
    setInformativeText(text);
    if (auto *heading = findChild<QLabel *>("qt_msgbox_label")) {
      QFont f = heading->font();
      f.setBold(true);
      heading->setFont(f);
    }
    // Plain text, so a message holding markup characters is shown literally.
    if (auto *body = findChild<QLabel *>("qt_msgbox_informativelabel")) body->setTextFormat(Qt::PlainText);
  }
};

class TDialogPresenter : public TMessagePresenter {
public:
  void show(NMessageKind kind, const QString &text) override { showDetail(kind, text, {}); }
  void showDetail(NMessageKind kind, const QString &text, const QString &detail) override {
    TMessageBox box(kind, text);
    box.addButton(QMessageBox::Ok);
    if (!detail.isEmpty()) box.setDetailedText(detail);
    box.exec();
  }
  bool confirm(const QString &text) override { return ask(text, false); }
  bool confirmDefaultNo(const QString &text) override { return ask(text, true); }

private:
  static bool ask(const QString &text, bool defaultNo) {
    TMessageBox box(NMessageKind::mkConfirm, text);
    QPushButton *yes = box.addButton("&Ya", QMessageBox::YesRole);
    QPushButton *no = box.addButton("&Tidak", QMessageBox::NoRole);
    // Enter picks the default button; Escape maps to Tidak, and anything but a click on Ya returns
    // false.
    box.setDefaultButton(defaultNo ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }
};

std::shared_ptr<TMessagePresenter> &presenter() {
  // Created on first use, so a presenter exists before any SetMessagePresenter call.
  static std::shared_ptr<TMessagePresenter> p = std::make_shared<TDialogPresenter>();
  return p;
}

}  // namespace

std::shared_ptr<TMessagePresenter> SetMessagePresenter(std::shared_ptr<TMessagePresenter> p) {
  auto previous = presenter();
  // A null presenter becomes a new dialog presenter, so presenter() never holds null.
  presenter() = p ? std::move(p) : std::make_shared<TDialogPresenter>();
  return previous;
}

bool Confirm(const QString &msg, NConfirmDefault defaultAnswer) {
  return defaultAnswer == NConfirmDefault::cdNo ? presenter()->confirmDefaultNo(msg) : presenter()->confirm(msg);
}
void ShowInfo(const QString &msg) { presenter()->show(NMessageKind::mkInfo, msg); }

QString MessageTitle(NMessageKind kind) {
  switch (kind) {
  case NMessageKind::mkInfo: return "Informasi";
  case NMessageKind::mkWarning: return "Peringatan";
  case NMessageKind::mkError: return "Kesalahan";
  default: return "Konfirmasi";
  }
}

void ShowWarningDetail(const QString &msg, const QString &detail) {
  presenter()->showDetail(NMessageKind::mkWarning, msg, detail);
}

void ShowWarning(const QString &msg, bool abortAfter) {
  presenter()->show(NMessageKind::mkWarning, msg);
  if (abortAfter) Abort();
}

void ShowError(const QString &msg, bool abortAfter) {
  presenter()->show(NMessageKind::mkError, msg);
  if (abortAfter) Abort();
}

bool CheckRequired(QWidget *control, const QString &caption, bool isEmpty) {
  if (!isEmpty) return true;
  if (control) {
    // The parent is shown first so a control on a hidden panel can take focus.
    if (QWidget *parent = control->parentWidget()) parent->setVisible(true);
    control->setFocus(Qt::OtherFocusReason);
  }
  ShowWarning(caption + " harus diisi", true);
  return false;
}

bool CekDBError(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return false;
  // Only the two lost-connection codes try a reconnect, and only when OvDB exists; the warning is
  // shown either way.
  if ((db->code() == CR_SERVER_GONE_ERROR || db->code() == CR_SERVER_LOST) && OvDB) {
    try {
      OvDB->Reconnect();
    } catch (const std::exception &) {
      // Still unreachable: the status bar shows "Terputus"; the next action reports again.
    }
  }
  ShowWarningDetail(DBErrorSentence(e), DBErrorDetail(e));
  return true;
}

void ShowDBError(const std::exception &e) {
  // Other errors show the EOvError message, or what() read as UTF-8 for any other exception.
  if (!CekDBError(e)) {
    auto *ov = dynamic_cast<const EOvError *>(&e);
    ShowWarning(ov ? ov->message() : QString::fromUtf8(e.what()));
  }
}
