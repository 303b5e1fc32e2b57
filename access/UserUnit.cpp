/*
 * Drives the browse window for users in table user, with the employee's name and a no-password
 * flag joined into the list. The editing panel holds the user name, a password field and the level
 * lookup, plus the employee lookup and the active flag. The password is hashed into pwd only when
 * its checkbox is ticked. State changes show or hide the password controls and lock the level on
 * one's own row. The before-edit, before-delete and before-post hooks warn about protected users
 * and about level 1 granted by a non-administrator.
 */
#include "access/UserUnit.h"

#include "access/UserLevelUnit.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/UserPasswords.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "ui/OvMessages.h"
#include "master/KaryawanUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

const QString MsgUserAktifEdit = "User sedang aktif jadi tidak bisa diedit";
const QString MsgUserAktifHapus = "User sedang aktif jadi tidak bisa dihapus";
const QString MsgUserAdminEdit = "User Administrator tidak bisa diedit";
const QString MsgUserAdminHapus = "User Administrator tidak bisa dihapus";
const QString MsgUserKasirHapus = "User Kasir tidak bisa dihapus";
const QString MsgLevelAdminDiberikan = "Level Administrator hanya bisa diberikan oleh user level Administrator";
const QString MsgUserLevelAdminUbah = "User level Administrator hanya bisa diedit oleh user level Administrator";
const QString MsgUserLevelAdminHapus = "User level Administrator hanya bisa dihapus oleh user level Administrator";

namespace {

QString userListSQL() {
  // tanpapassword is derived from pwd by EmptyPasswordSQL and shown as a check box in the list.
  return "select u.*, k.nama namakaryawan, " + EmptyPasswordSQL("u.pwd") + " tanpapassword\n"
         "from user u\n"
         "left join karyawan k on k.idkaryawan=u.idkaryawan";
}

bool isAdministrator() { return CurrentUser.idlevel == 1; }

}  // namespace

TfrmDataUser::TfrmDataUser(QObject *owner) : TfrmDataDtl(owner) {
  setObjectName("frmDataUser");
  SetTitleOf("Data User", "_User");
  SetHakAkses(mnUser);
  SetListSQL(userListSQL());
  dbgDaftar->SetColumns({{"uname", "Username", 120},
                         {"nama", "Nama", 200},
                         {"tanpapassword", "Tanpa Password", 90, Qt::AlignCenter, true, true}});

  edtUsername = static_cast<QLineEdit *>(AddField("edtUsername", "uname", "Username"));
  edtUsername->setMaxLength(20);
  edtNama = static_cast<QLineEdit *>(AddField("edtNama", "nama", "Nama"));
  edtNama->setMaxLength(40);
  edtPassword = new QLineEdit;
  edtPassword->setObjectName("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  AddControl("Password", edtPassword);
  chkGantiPassword = new QCheckBox("Ganti Password");
  chkGantiPassword->setObjectName("chkGantiPassword");
  AddControl(QString(), chkGantiPassword);
  connect(chkGantiPassword, &QCheckBox::clicked, this, [this] { applyPasswordEnabled(); });
  cbxLevelAkses = AddLookupField("cbxLevelAkses", "idlevel", "Level Akses",
                                 "select * from user_level order by namalevel", "idlevel", "namalevel");
  btnCariUserLevel = AddSearchButton(cbxLevelAkses, "btnCariUserLevel", [this] { btnCariUserLevelClick(); });
  edtKaryawan = static_cast<QLineEdit *>(AddDisplayField("edtKaryawan", "namakaryawan", "Karyawan"));
  btnCariKaryawan = AddSearchButton(edtKaryawan, "btnCariKaryawan", [this] { btnCariKaryawanClick(); });
  chkAktif = static_cast<QCheckBox *>(AddField("chkAktif", "aktif", "Aktif", NDetailControl::dcCheckBox));
  AddRequired(edtUsername, "Username");
  AddRequired(edtNama, "Nama Pengguna");
  AddRequired(cbxLevelAkses, "Nama Level");
  // When the base constructor ran this handler, chkAktif was still null and it returned early.
  // This call sets the password controls for the starting state.
  dsDaftarStateChange();
}

bool TfrmDataUser::ownRow() const {
  // An inserted row never counts as one's own, since it has no saved iduser.
  return qryDaftar->Active() && !qryDaftar->IsEmpty() && qryDaftar->State() != NDataSetState::dsInsert &&
         qryDaftar->AsInteger("iduser") == CurrentUser.iduser;
}

void TfrmDataUser::_InsertExecute() {
  TfrmDataDtl::_InsertExecute();
  // A new user starts active unless the insert already set aktif.
  if (qryDaftar->State() == NDataSetState::dsInsert && qryDaftar->IsNull("aktif")) SetFieldValue("aktif", 1);
}

void TfrmDataUser::dsDaftarStateChange() {
  TfrmDataDtl::dsDaftarStateChange();
  if (!chkAktif) return;  // still being built
  const NDataSetState state = qryDaftar->State();
  const bool editing = state == NDataSetState::dsInsert || state == NDataSetState::dsEdit;
  edtPassword->clear();
  SetFieldVisible(edtPassword, editing);
  // The checkbox shows only when an existing user is edited. On insert it is hidden but ticked, so
  // a new user's pwd is always hashed from the field, even an empty one.
  SetFieldVisible(chkGantiPassword, state == NDataSetState::dsEdit);
  chkGantiPassword->setChecked(state == NDataSetState::dsInsert);
  applyPasswordEnabled();
  // Nobody changes his own level.
  if (ownRow()) {
    cbxLevelAkses->setEnabled(false);
    btnCariUserLevel->setEnabled(false);
  }
}

void TfrmDataUser::applyPasswordEnabled() {
  edtPassword->setEnabled(chkGantiPassword->isChecked());
  const NDataSetState state = qryDaftar->State();
  // The field is enabled only while the checkbox is ticked; the editing look of its parent follows
  // the dataset state.
  SetEditMode(edtPassword->parentWidget(), state == NDataSetState::dsInsert || state == NDataSetState::dsEdit);
}

void TfrmDataUser::qryDaftarBeforeEdit() {
  if (ownRow()) ShowWarning(MsgUserAktifEdit, true);
  // User ids 1 and 2 are fixed accounts, which the messages name Administrator and Kasir.
  if (qryDaftar->AsInteger("iduser") == 1) ShowWarning(MsgUserAdminEdit, true);
  if (qryDaftar->AsInteger("idlevel") == 1 && !isAdministrator()) ShowWarning(MsgUserLevelAdminUbah, true);
}

void TfrmDataUser::qryDaftarBeforeDelete() {
  if (ownRow()) ShowWarning(MsgUserAktifHapus, true);
  const qint64 id = qryDaftar->AsInteger("iduser");
  if (id == 1) ShowWarning(MsgUserAdminHapus, true);
  if (id == 2) ShowWarning(MsgUserKasirHapus, true);
  if (qryDaftar->AsInteger("idlevel") == 1 && !isAdministrator()) ShowWarning(MsgUserLevelAdminHapus, true);
}

void TfrmDataUser::qryDaftarBeforePost() {
  TfrmDataDtl::qryDaftarBeforePost();
  const bool inserting = qryDaftar->State() == NDataSetState::dsInsert;
  // The test fires only when level 1 is newly given: on insert, or on an edit whose old level was
  // not 1. A non-administrator saving a user already at level 1 passes it.
  if (qryDaftar->AsInteger("idlevel") == 1 && !isAdministrator() &&
      (inserting || qryDaftar->OldValue("idlevel").toInt() != 1)) {
    cbxLevelAkses->setFocus();
    ShowWarning(MsgLevelAdminDiberikan, true);
  }
  // When the box is unticked, pwd keeps its stored value.
  if (chkGantiPassword->isChecked()) qryDaftar->SetValue("pwd", HashPassword(edtPassword->text()));
  // 0 means no employee was chosen and is stored as null.
  if (qryDaftar->AsInteger("idkaryawan") == 0) qryDaftar->SetValue("idkaryawan", QVariant());
}

void TfrmDataUser::btnCariKaryawanClick() {
  const TDataKaryawan karyawan = CariKaryawan(edtKaryawan->text());
  if (karyawan.idkaryawan.isNull()) return;
  // The joined display column is set as well, so the field shows the employee's name at once.
  SetFieldValue("idkaryawan", karyawan.idkaryawan);
  SetFieldValue("namakaryawan", karyawan.nama);
}

void TfrmDataUser::btnCariUserLevelClick() {
  const TDataUserLevel level = CariUserLevel(cbxLevelAkses->currentText());
  if (level.idlevel.isNull()) return;
  // The lookup can start a new level, so the combo's list is reloaded before the id is set;
  // otherwise the new id would have no entry to show.
  RefreshLookup(cbxLevelAkses);
  SetFieldValue("idlevel", level.idlevel);
}

void ShowDataUser() { ShowListWindow<TfrmDataUser>(mnUser); }
