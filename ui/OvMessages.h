#pragma once
// The four message boxes every screen uses, the required-field check and the translation of a
// failed action into what the user reads. The data layer only raises errors; showing them happens
// here.

#include <QString>
#include <exception>
#include <memory>

class QWidget;

enum class NMessageKind { mkInfo, mkWarning, mkError, mkConfirm };

// Shows the four message boxes. Tests install a presenter that records and answers.
class TMessagePresenter {
public:
  virtual ~TMessagePresenter() = default;
  virtual void show(NMessageKind kind, const QString &text) = 0;
  // A message with a technical detail (the server's own text) the user may unfold.
  virtual void showDetail(NMessageKind kind, const QString &text, const QString &detail) {
    (void)detail;
    show(kind, text);
  }
  virtual bool confirm(const QString &text) = 0;
  // The same question with No as the answer that Enter gives.
  virtual bool confirmDefaultNo(const QString &text) { return confirm(text); }
};

// Replaces the presenter; returns the previous one. nullptr restores the dialog boxes.
std::shared_ptr<TMessagePresenter> SetMessagePresenter(std::shared_ptr<TMessagePresenter> presenter);

// The answer that Enter (or a quick key press) gives; Yes unless the question guards against a slip.
enum class NConfirmDefault { cdYes, cdNo };
bool Confirm(const QString &msg, NConfirmDefault defaultAnswer = NConfirmDefault::cdYes);
void ShowInfo(const QString &msg);
void ShowWarning(const QString &msg, bool abortAfter = false);
void ShowError(const QString &msg, bool abortAfter = false);
// A warning whose detail (e.g. the server's text of a failure) stays folded under the message.
void ShowWarningDetail(const QString &msg, const QString &detail);
// The title a message box of that kind carries ("Informasi", "Peringatan", ...).
QString MessageTitle(NMessageKind kind);
// Returns true when isEmpty is false; otherwise shows the parent, focuses the control,
// warns "<caption> harus diisi" and aborts silently.
bool CheckRequired(QWidget *control, const QString &caption, bool isEmpty);

// A database error: reconnects after a lost connection and shows the Indonesian message with the
// server's text as its detail; false (nothing shown) for any other error.
bool CekDBError(const std::exception &e);
// Shows any error of a user action: the database's translated message, or the error's own text.
void ShowDBError(const std::exception &e);
