#pragma once
// The logged-in user changes his own password: the old one as the database holds it, the new one
// typed twice.

#include "framework/DialogUnit.h"

class QLineEdit;

extern const QString MsgPasswordLamaSalah;    // "Password lama salah"
extern const QString MsgPasswordBaruBeda;     // "Password baru tidak sama"
extern const QString MsgPasswordDiganti;      // "Password berhasil diganti"

class TfrmGantiPassword : public TfrmDialog {
  Q_OBJECT
public:
  explicit TfrmGantiPassword(QObject *owner = nullptr, QWidget *parent = nullptr);

  // Checks the old password and the repeated new one, then stores the new one; a database error
  // keeps the dialog open.
  void btnOKClick() override;

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtPwdLama;
  QLineEdit *edtPwdBaru;
  QLineEdit *edtRePwd;
};

// The dialog, created anew and shown modally; true when the password was changed.
bool ShowGantiPassword();
