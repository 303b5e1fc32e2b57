#pragma once
// Users (table `user`): the browse window with its editing panel. A user logs in by name and
// password, works with the rights of his level (UserLevelUnit), may stand for an employee, and can
// be switched off. The logged-in user, the administrator (1) and the cashier (2) are protected.

#include "framework/DataDtlForm.h"

class QCheckBox;
class QComboBox;

extern const QString MsgUserAktifEdit;         // "User sedang aktif jadi tidak bisa diedit"
extern const QString MsgUserAktifHapus;        // "User sedang aktif jadi tidak bisa dihapus"
extern const QString MsgUserAdminEdit;         // "User Administrator tidak bisa diedit"
extern const QString MsgUserAdminHapus;        // "User Administrator tidak bisa dihapus"
extern const QString MsgUserKasirHapus;        // "User Kasir tidak bisa dihapus"
extern const QString MsgLevelAdminDiberikan;   // only a level-1 user gives level 1
extern const QString MsgUserLevelAdminUbah;    // only a level-1 user changes a level-1 user
extern const QString MsgUserLevelAdminHapus;   // only a level-1 user deletes a level-1 user

class TfrmDataUser : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataUser(QObject *owner = nullptr);

  void _InsertExecute() override;
  // The employee the user stands for, chosen from the employee list.
  void btnCariKaryawanClick();
  // The level, chosen from the level list (where a new level can be added first).
  void btnCariUserLevelClick();

protected:
  // Password edit and "Ganti Password" for adding and changing; level fixed on one's own row.
  void dsDaftarStateChange() override;
  void qryDaftarBeforeEdit() override;
  void qryDaftarBeforeDelete() override;
  // Required fields, who may give level 1, and the new password's hash when it is to change.
  void qryDaftarBeforePost() override;

private:
  void applyPasswordEnabled();
  bool ownRow() const;

  // The window's controls; tests find them by their object names.
  QLineEdit *edtUsername = nullptr;
  QLineEdit *edtNama = nullptr;
  QLineEdit *edtPassword = nullptr;
  QCheckBox *chkGantiPassword = nullptr;
  QComboBox *cbxLevelAkses = nullptr;
  QToolButton *btnCariUserLevel = nullptr;
  QLineEdit *edtKaryawan = nullptr;
  QToolButton *btnCariKaryawan = nullptr;
  QCheckBox *chkAktif = nullptr;
};

// The user list inside the main window (menu "Pengguna").
void ShowDataUser();
