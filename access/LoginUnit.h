#pragma once
// Logging in: the login dialog, and the check of a user name and password against table `user`
// that loads the user and the rights of the user's level into CurrentUser.

#include "framework/DialogUnit.h"

class QLabel;
class QLineEdit;

extern const QString MsgLoginSalah;      // "Username atau password login salah"
extern const QString MsgPasswordKosong;  // an administrator without a password is asked to set one

// Looks the active user up by name and password exactly as typed (the name must match to the
// last blank; letter case follows the column's collation). On a match fills CurrentUser with
// the user and the level's rights and returns true; otherwise leaves CurrentUser as it was.
// A password stored by an older version (MD5) is replaced by a hash at its first login.
bool LoginUser(const QString &uname, const QString &password);

class TfrmLogin : public TfrmDialog {
  Q_OBJECT
public:
  explicit TfrmLogin(QObject *owner = nullptr, QWidget *parent = nullptr);

  // Logs in with the typed name and password; a wrong one is refused and the dialog stays.
  void btnOKClick() override;
  // Ready for the next login: the password of a previous run is gone.
  void Reset();
  // Enter in the name goes on to the password; Enter in the password logs in.
  bool FormKeyPreview(QKeyEvent *event) override;

private:
  // The window's controls; tests find them by their object names.
  QLabel *lblUsername;
  QLineEdit *edtUsername;
  QLabel *lblPassword;
  QLineEdit *edtPassword;
  QLabel *imgLogin;
};

// The login dialog (created once, reused), modal: true when a user logged in. An administrator
// whose password is empty is then offered the password change.
bool ShowLogin();
// The dialog while it exists (tests drive it).
TfrmLogin *LoginDialog();
