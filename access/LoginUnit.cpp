/*
 * Logs a user in for the session and shows the reusable login dialog. LoginUser queries table user
 * joined with the level's rights and verifies the password against the stored hash. It then folds
 * the rights rows into a TUser and replaces CurrentUser only on success. TfrmLogin is created
 * once, kept in a guarded pointer and reset before each showing. ShowLogin then offers an
 * administrator with an empty password the password-change dialog.
 */
#include "access/LoginUnit.h"

#include "access/GantiPasswordUnit.h"
#include "access/Menus.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserPasswords.h"
#include "data/UserRights.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

const QString MsgLoginSalah = "Username atau password login salah";
const QString MsgPasswordKosong = "Password Anda masih kosong. Buat password sekarang?";

namespace {

// This becomes null if the dialog is destroyed, and ShowLogin then builds a new one.
QPointer<TfrmLogin> frmLogin;

// A padlock for the dialog's picture.
QPixmap padlock() {
  QPixmap pm(72, 72);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x45, 0x5A, 0x64), 7));
  p.setBrush(Qt::NoBrush);
  // Qt angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half of the shackle;
  // the two lines carry its legs down into the body drawn next.
  p.drawArc(QRectF(20, 8, 32, 36), 0, 180 * 16);
  p.drawLine(QPointF(20, 26), QPointF(20, 34));
  p.drawLine(QPointF(52, 26), QPointF(52, 34));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(229, 117, 51));
  p.drawRoundedRect(QRectF(10, 32, 52, 36), 6, 6);
  p.setBrush(QColor(0x33, 0x33, 0x33));
  p.drawEllipse(QRectF(31, 42, 10, 10));
  p.drawRect(QRectF(34, 48, 4, 10));
  return pm;
}

}  // namespace

bool LoginUser(const QString &uname, const QString &password) {
  // The column compares with trailing blanks padded away; the length test keeps "admin " from
  // matching "admin". Quotes are doubled and the session takes backslashes literally, so the
  // typed name stays a text. The password is checked here against its stored hash.
  const QString name = QuoteText(uname);
  auto q = OpenQuery(" select u.*, h.* from user u  left join user_hakakses h on h.idlevel=u.idlevel "
                     " where u.aktif =1       and u.uname = " + name +
                     " and char_length(u.uname) = char_length(" + name + ")");
  // An unknown or inactive name gives no rows. Either failure returns false before CurrentUser is
  // touched.
  if (q->IsEmpty() || !PasswordMatches(q->Value("pwd"), password)) return false;
  TUser user;
  static const std::pair<NHakAction, const char *> columns[] = {
      {NHakAction::haStatus, "status"}, {NHakAction::haTambah, "tambah"}, {NHakAction::haUbah, "ubah"},
      {NHakAction::haHapus, "hapus"}, {NHakAction::haCetak, "cetak"}};
  // The left join yields one row per rights row of the level, and rows whose idmenu is outside
  // 1..MenuCount are skipped. Example: a row with idmenu 3, tambah=1 and hapus=1 adds
  // Hak(haTambah) and Hak(haHapus) to user.Hak[3].
  for (q->First(); !q->Eof(); q->Next()) {
    const int idMenu = int(q->AsInteger("idmenu"));
    if (idMenu < 1 || idMenu > MenuCount) continue;
    for (const auto &[hak, column] : columns)
      if (q->AsInteger(column) == 1) user.Hak[idMenu] |= Hak(hak);
  }
  // Every row carries the same user columns, so the first one is read again after the loop has run
  // to the end.
  q->First();
  user.iduser = int(q->AsInteger("iduser"));
  user.idlevel = int(q->AsInteger("idlevel"));
  user.idkaryawan = int(q->AsInteger("idkaryawan"));
  user.uname = q->AsString("uname");
  user.nama = q->AsString("nama");
  user.Password = password;
  // This runs before CurrentUser is assigned, so if it throws, the previous user stays as he was.
  UpgradeUserPassword(user.iduser, q->AsString("pwd"), password);
  CurrentUser = user;
  return true;
}

TfrmLogin::TfrmLogin(QObject *owner, QWidget *parent) : TfrmDialog(owner, parent) {
  setObjectName("frmLogin");
  setWindowTitle("Login");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose, false);  // reused for every login
  auto *layout = new QHBoxLayout(pnlData);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  imgLogin = new QLabel(pnlData);
  imgLogin->setObjectName("imgLogin");
  imgLogin->setPixmap(padlock());
  imgLogin->setAlignment(Qt::AlignCenter);
  auto *fields = new QGridLayout;
  lblUsername = new QLabel("Username", pnlData);
  lblUsername->setObjectName("lblUsername");
  edtUsername = new QLineEdit(pnlData);
  edtUsername->setObjectName("edtUsername");
  edtUsername->setMaxLength(20);
  lblPassword = new QLabel("Password", pnlData);
  lblPassword->setObjectName("lblPassword");
  edtPassword = new QLineEdit(pnlData);
  edtPassword->setObjectName("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setStyleSheet("lineedit-password-character: 42;");
  lblUsername->setBuddy(edtUsername);
  lblPassword->setBuddy(edtPassword);
  fields->setVerticalSpacing(4);
  // Stretching rows 0 and 6 centres the fields vertically; row 3 is a fixed 10-pixel gap between
  // name and password.
  fields->setRowStretch(0, 1);
  fields->addWidget(lblUsername, 1, 0);
  fields->addWidget(edtUsername, 2, 0);
  fields->setRowMinimumHeight(3, 10);
  fields->addWidget(lblPassword, 4, 0);
  fields->addWidget(edtPassword, 5, 0);
  fields->setRowStretch(6, 1);
  layout->addWidget(imgLogin);
  layout->addLayout(fields, 1);
  // Tab goes name, password, OK; Enter in the password logs in, so OK shows as the default button.
  setTabOrder(edtUsername, edtPassword);
  setTabOrder(edtPassword, btnOK);
  setTabOrder(btnOK, btnBatal);
  btnOK->setDefault(true);
}

bool TfrmLogin::FormKeyPreview(QKeyEvent *event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Masking out KeypadModifier lets the keypad's Enter count. Any other modifier, such as
  // Shift+Enter, falls through to the base handler. Returning true consumes the key.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      QApplication::focusWidget() == edtPassword) {
    btnOK->click();
    return true;
  }
  return TfrmDialog::FormKeyPreview(event);
}

void TfrmLogin::btnOKClick() {
  if (!LoginUser(edtUsername->text(), edtPassword->text())) {
    edtUsername->setFocus();
    ShowError(MsgLoginSalah, true);
  }
  // The dialog is reused, so the typed password must not survive to the next showing.
  edtPassword->clear();
  Close(QDialog::Accepted);
}

void TfrmLogin::Reset() {
  // When a name remains from an earlier login, focus goes straight to the password.
  edtPassword->clear();
  (edtUsername->text().isEmpty() ? edtUsername : edtPassword)->setFocus();
}

bool ShowLogin() {
  // The dialog is owned by qApp and not deleted on close, so later calls reuse the same window and
  // its last user name.
  if (!frmLogin) frmLogin = new TfrmLogin(qApp);
  frmLogin->Reset();
  if (frmLogin->ShowModal() != QDialog::Accepted) return false;
  // An administrator without a password is asked to set one; he may do it later.
  if (CurrentUser.idlevel == 1 && CurrentUser.Password.isEmpty() && Confirm(MsgPasswordKosong))
    RunGuarded([] { ShowGantiPassword(); });
  return true;
}

TfrmLogin *LoginDialog() { return frmLogin; }
