/*
 * Builds the database settings dialog and runs its connection, creation, sample-data, backup and
 * restore operations against the shared OvDB connection. Each button handler hands its work to
 * runOperation. That method shows the wait cursor and busy bar, turns failures into status lines
 * through showError, and decides which buttons come back on. Backup and restore go through
 * runWithProgress, which adds a percentage bar and a cancel button. Editing any connection field
 * turns off the buttons that change a database until the next test or creation. The constructor
 * records OvDB's connection as it stood so reject can put it back, and ShowSettingDB fills the
 * fields from the connection before running the dialog modally.
 */
#include "settings/SettingDBUnit.h"

#include "access/Menus.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/InputNames.h"
#include "ui/OvMessages.h"
#include "schema/SchemaScripts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <errmsg.h>
#include <mysqld_error.h>

namespace {

// Help text for the Keterangan box. It says when user, password and port can stay as they are,
// what to put as server name on the server and on client machines, and how the Server Lain field
// is filled in.
const char *const Keterangan =
  "Bila menggunakan server bawaan, maka \n"
  "USERNAME, PASSWORD dan PORT tidak perlu \n"
  "diganti.\n"
  "\n"
  "Bila aplikasi berada di server, NAMA SERVER diisi \n"
  "localhost, bila sebagai komputer klien, maka NAMA \n"
  "SERVER diisi nama komputer yang sudah terinstall \n"
  "server database.\n"
  "\n"
  "SERVER LAIN diisi server lain dari cluster yang \n"
  "sama (host atau host:port, dipisah koma), dipakai \n"
  "bila NAMA SERVER tidak menjawab.";

// NotAdministratorEmpty is used by Isi data; NotAdministratorRestore is used by both restore entry
// points, as a warning box and, in RestoreFile, also as a status line.
const char *const NotAdministratorEmpty = "Mengosongkan database hanya boleh dilakukan oleh Administrator.";
const char *const NotAdministratorRestore = "Restore database hanya boleh dilakukan oleh Administrator.";

// These values are filled in, with their fields locked, while the built-in server box is checked.
// LoadFromConnection also compares the stored connection with them to decide whether to check that
// box.
const int BuiltInPort = 9393;
const char *const BuiltInUser = "root";
const char *const BuiltInPassword = "tupk418";

// Without auto-default, no button becomes the dialog's default when it takes focus, so Enter in a
// field does not start an operation.
QPushButton *button(const char *name, const QString &caption, QWidget *parent) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLineEdit *edit(const char *name, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// Replacing or emptying a database that is in use is for the Administrator (user 1) only.
bool isAdministrator() { return CurrentUser.iduser == 1; }

// A message box in the middle of an operation shows the normal cursor.
template <typename F> auto withNormalCursor(F show) {
  // Pops one level of the wait cursor pushed by runOperation before show runs and pushes it again
  // after, leaving the override stack as it was. The result of show is returned unchanged.
  QApplication::restoreOverrideCursor();
  const auto result = show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return result;
}

}  // namespace

// Lays the dialog out in two columns, connects the handlers and snapshots the connection in
// m_before. The connection fields stay empty until LoadFromConnection fills them.
TfrmSettingDB::TfrmSettingDB(QWidget *parent) : QDialog(parent) {
  setObjectName("frmSettingDB");
  setWindowTitle("Setting Database");
  // ShowSettingDB keeps the dialog on its stack, so closing it must not also delete it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  InstallInputNames();  // the first window of a new workstation, before any other

  edtServer = edit("edtServer", this);
  edtServerLain = edit("edtServerLain", this);
  edtServerLain->setPlaceholderText("server2:3306, server3:3306");
  edtServerLain->setToolTip("Server lain dari cluster yang sama (host atau host:port, dipisah koma), "
                            "dipakai bila server di atas tidak menjawab");
  edtDatabase = edit("edtDatabase", this);
  edtPort = edit("edtPort", this);
  // Only digits can be typed; an empty port reads as 0 through port().
  edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtPort));
  edtUsername = edit("edtUsername", this);
  edtPassword = edit("edtPassword", this);
  edtPassword->setEchoMode(QLineEdit::Password);
  chkServerDefault = new QCheckBox("Menggunakan server bawaan dari aplikasi (Direkomendasikan)", this);
  chkServerDefault->setObjectName("chkServerDefault");
  // This is only a starting state; LoadFromConnection sets the box from the stored connection.
  chkServerDefault->setChecked(true);

  btnTestKoneksi = button("btnTestKoneksi", "Test Koneksi", this);
  btnBuatDB = button("btnBuatDB", "Buat Database", this);
  btnFillMasterData = button("btnFillMasterData", "Isi data contoh Master", this);
  btnOK = button("btnOK", "Simpan", this);
  btnBatal = button("btnBatal", "Batal", this);
  btnBackupData = button("btnBackupData", "Backup data", this);
  btnRestoreData = button("btnRestoreData", "Restore data", this);
  btnDirBackup = button("btnDirBackup", "...", this);
  btnDirBackup->setFixedWidth(32);
  // These stay off until a successful test or a database creation turns them on. Test Koneksi,
  // Batal and the folder button are usable at once.
  for (QPushButton *b : {btnBuatDB, btnFillMasterData, btnOK, btnBackupData, btnRestoreData}) b->setEnabled(false);

  auto *form = new QFormLayout;
  form->addRow("Nama Server", edtServer);
  form->addRow("Server Lain", edtServerLain);
  form->addRow("Nama Database", edtDatabase);
  form->addRow("Port", edtPort);
  form->addRow("Username", edtUsername);
  form->addRow("Password", edtPassword);

  auto *grpKeterangan = new QGroupBox(" Keterangan ", this);
  grpKeterangan->setObjectName("grpKeterangan");
  auto *mmoKeterangan = new QLabel(Keterangan, grpKeterangan);
  mmoKeterangan->setObjectName("mmoKeterangan");
  mmoKeterangan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mmoKeterangan->setStyleSheet("color: #29475F;");
  (new QVBoxLayout(grpKeterangan))->addWidget(mmoKeterangan);

  auto *grpStatus = new QGroupBox("Status ", this);
  grpStatus->setObjectName("grpStatus");
  mmoStatus = new QListWidget(grpStatus);
  mmoStatus->setObjectName("mmoStatus");
  mmoStatus->setWordWrap(true);
  prgBusy = new QProgressBar(grpStatus);
  prgBusy->setObjectName("prgBusy");
  // A 0..0 range makes the bar run as an indeterminate busy indicator while runOperation works.
  prgBusy->setRange(0, 0);
  prgBusy->setTextVisible(false);
  prgBusy->setMaximumHeight(8);
  prgBusy->hide();
  auto *statusLayout = new QVBoxLayout(grpStatus);
  statusLayout->addWidget(mmoStatus);
  statusLayout->addWidget(prgBusy);

  auto *grpBackupRestore = new QGroupBox("Backup Restore ", this);
  grpBackupRestore->setObjectName("grpBackupRestore");
  edtDirBackup = edit("edtDirBackup", grpBackupRestore);
  auto *dirRow = new QHBoxLayout;
  auto *lblDirBackup = new QLabel("Folder Backup");
  lblDirBackup->setBuddy(edtDirBackup);
  dirRow->addWidget(lblDirBackup);
  dirRow->addWidget(edtDirBackup, 1);
  dirRow->addWidget(btnDirBackup);
  auto *backupButtons = new QHBoxLayout;
  backupButtons->addStretch();
  backupButtons->addWidget(btnBackupData);
  backupButtons->addWidget(btnRestoreData);
  prgProses = new QProgressBar(grpBackupRestore);
  prgProses->setObjectName("prgProses");
  // Holds the percentage that the progress callback of runWithProgress reports.
  prgProses->setRange(0, 100);
  btnBatalProses = button("btnBatalProses", "Batalkan", grpBackupRestore);
  auto *progressRow = new QHBoxLayout;
  progressRow->addWidget(prgProses, 1);
  progressRow->addWidget(btnBatalProses);
  prgProses->hide();
  btnBatalProses->hide();
  auto *backupLayout = new QVBoxLayout(grpBackupRestore);
  backupLayout->addLayout(dirRow);
  backupLayout->addLayout(backupButtons);
  backupLayout->addLayout(progressRow);

  auto *left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(chkServerDefault);
  auto *opButtons = new QHBoxLayout;
  opButtons->addWidget(btnTestKoneksi);
  opButtons->addWidget(btnBuatDB);
  opButtons->addWidget(btnFillMasterData);
  left->addLayout(opButtons);
  left->addWidget(grpBackupRestore);
  left->addStretch();

  auto *right = new QVBoxLayout;
  right->addWidget(grpKeterangan);
  right->addWidget(grpStatus, 1);

  auto *columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  auto *bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOK);
  bottom->addWidget(btnBatal);

  // The dialog names itself in its body too: without a window manager its title is not drawn.
  auto *heading = new QLabel(windowTitle(), this);
  heading->setObjectName("lblJudul");
  QFont headingFont = heading->font();
  headingFont.setBold(true);
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
  heading->setFont(headingFont);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);
  resize(820, 490);

  connect(chkServerDefault, &QCheckBox::clicked, this, &TfrmSettingDB::chkServerDefaultClick);
  for (QLineEdit *e : {edtServer, edtServerLain, edtDatabase, edtPort, edtUsername, edtPassword})
    connect(e, &QLineEdit::textEdited, this, &TfrmSettingDB::connectionEdited);
  connect(btnTestKoneksi, &QPushButton::clicked, this, &TfrmSettingDB::btnTestKoneksiClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmSettingDB::btnOKClick);
  connect(btnBuatDB, &QPushButton::clicked, this, &TfrmSettingDB::btnBuatDBClick);
  connect(btnFillMasterData, &QPushButton::clicked, this, &TfrmSettingDB::btnFillMasterDataClick);
  connect(btnBackupData, &QPushButton::clicked, this, &TfrmSettingDB::btnBackupDataClick);
  connect(btnRestoreData, &QPushButton::clicked, this, &TfrmSettingDB::btnRestoreDataClick);
  connect(btnBatal, &QPushButton::clicked, this, &TfrmSettingDB::reject);
  // The cancel button only sets a flag. The progress callback in runWithProgress reads that flag
  // and tells the running operation to stop.
  connect(btnBatalProses, &QPushButton::clicked, this, [this] {
    m_cancelRequested = true;
    btnBatalProses->setEnabled(false);
  });
  // An empty result means the folder dialog was cancelled, so the field keeps its folder.
  connect(btnDirBackup, &QPushButton::clicked, this, [this] {
    QString dir = QFileDialog::getExistingDirectory(this, "Folder Backup", edtDirBackup->text());
    if (!dir.isEmpty()) edtDirBackup->setText(dir);
  });

  // The backup folder comes from OvDB and is saved back only by btnOKClick.
  edtDirBackup->setText(OvDB->BackupFolder());
  // This snapshot is what reject compares against and restores, including whether the connection
  // was open.
  m_before = {OvDB->HostName, OvDB->User, OvDB->Password, OvDB->Database, OvDB->Port, OvDB->Connected(),
              OvDB->OtherServers};
}

// An empty host falls back to localhost and an empty database to qv_velmorav2. The built-in box is
// checked when user, port and password are each empty (or 0) or equal the built-in value; for
// example, user root with port 0 and an empty password counts as built-in. chkServerDefaultClick
// then applies the result.
void TfrmSettingDB::LoadFromConnection() {
  edtServer->setText(OvDB->HostName.isEmpty() ? "localhost" : OvDB->HostName);
  edtServerLain->setText(OvDB->OtherServers.join(", "));
  edtDatabase->setText(OvDB->Database.isEmpty() ? "qv_velmorav2" : OvDB->Database);
  edtPort->setText(QString::number(OvDB->Port));
  edtUsername->setText(OvDB->User);
  edtPassword->setText(OvDB->Password);
  const bool builtIn = (OvDB->User.isEmpty() || OvDB->User == BuiltInUser) &&
                       (OvDB->Port == 0 || OvDB->Port == BuiltInPort) &&
                       (OvDB->Password.isEmpty() || OvDB->Password == BuiltInPassword);
  chkServerDefault->setChecked(builtIn);
  chkServerDefaultClick();
}

// When the box is checked, port, user and password are overwritten with the built-in values and
// locked. When it is unchecked they are only unlocked, keeping their text. Either way, the
// database-changing buttons go off just as after a field edit.
void TfrmSettingDB::chkServerDefaultClick() {
  const bool builtIn = chkServerDefault->isChecked();
  if (builtIn) {
    edtPort->setText(QString::number(BuiltInPort));
    edtUsername->setText(BuiltInUser);
    edtPassword->setText(BuiltInPassword);
  }
  for (QLineEdit *e : {edtPort, edtUsername, edtPassword}) e->setEnabled(!builtIn);
  connectionEdited();
}

// Backup and Simpan are left as they are; Simpan reconnects with the fields before saving anyway.
void TfrmSettingDB::connectionEdited() {
  // The operations that change a database act on the one last tested or created: test again.
  for (QPushButton *b : {btnBuatDB, btnFillMasterData, btnRestoreData}) b->setEnabled(false);
}

// Names the server and database the fields point at; for example, host db1, port 3306 and database
// toko give db1:3306/toko. m_created is compared with this to know whether this dialog created
// that database.
QString TfrmSettingDB::target() const {
  return edtServer->text().trimmed() + ':' + QString::number(port()) + '/' + edtDatabase->text().trimmed();
}

// A negative or out-of-range index adds a new line, scrolls to it and returns its index. A valid
// index appends msg to that line after a space, so a line begun with an attempt can be finished
// with its outcome, as in AddStatus("Selesai", i).
int TfrmSettingDB::AddStatus(const QString &msg, int index) {
  if (index < 0 || index >= mmoStatus->count()) {
    mmoStatus->addItem(msg);
    mmoStatus->scrollToBottom();
    return mmoStatus->count() - 1;
  }
  QListWidgetItem *item = mmoStatus->item(index);
  item->setText(item->text() + " " + msg);
  return index;
}

// Returns the text of every status line, from top to bottom.
QStringList TfrmSettingDB::StatusLines() const {
  QStringList lines;
  for (int i = 0; i < mmoStatus->count(); ++i) lines << mmoStatus->item(i)->text();
  return lines;
}

// Empty or non-numeric text gives 0.
int TfrmSettingDB::port() const { return edtPort->text().toInt(); }

// The fallback servers are taken from Server Lain before connecting, so they are set even if
// ConnectTo fails. Callers return quietly when ConnectTo reports false.
bool TfrmSettingDB::connectWith(const QString &database) {
  OvDB->OtherServers = TOvDB::ServerList(edtServerLain->text());
  return OvDB->ConnectTo(edtServer->text().trimmed(), port(), edtUsername->text(), edtPassword->text(), database);
}

// Runs the operation with the wait cursor and busy bar, with b disabled meanwhile. EAbort is
// swallowed as a quiet stop; any other exception goes to showError. After every run an empty
// status line is added, separating one operation's lines from the next.
void TfrmSettingDB::runOperation(QPushButton *b, const std::function<void()> &operation, bool enableAfter) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  b->setEnabled(false);
  prgBusy->show();
  // Lets the disabled button, the cursor and the busy bar paint before the operation blocks the
  // event loop.
  QApplication::processEvents();
  bool failed = false;
  try {
    operation();
  } catch (const EAbort &) {
  } catch (const std::exception &e) {
    failed = true;
    showError(e);
  }
  prgBusy->hide();
  // After a failure the error display has set the buttons it governs.
  const bool governed = b == btnBuatDB || b == btnOK || b == btnFillMasterData;
  // After a failure, b comes back only if showError does not govern it; after success, only when
  // enableAfter is set. For example, a failing Test Koneksi comes back on, a failing Simpan stays
  // off as showError left it, and a successful Buat Database (enableAfter false) stays off.
  if (failed ? !governed : enableAfter) b->setEnabled(true);
  AddStatus("", -1);
  QApplication::restoreOverrideCursor();
}

// Turns off every other enabled button except cancel, remembering which ones, and shows the
// percent bar and cancel button. The operation gets a callback that sets the bar, processes events
// so clicks get through, and returns false once cancel was clicked.
void TfrmSettingDB::runWithProgress(QPushButton *b, const std::function<void(const TProgress &)> &operation) {
  // The buttons a click would start something else with stay off while this runs.
  QList<QPushButton *> others;
  for (QPushButton *other : findChildren<QPushButton *>())
    if (other != btnBatalProses && other->isEnabled()) others << other;
  for (QPushButton *other : others) other->setEnabled(false);
  m_cancelRequested = false;
  prgProses->setValue(0);
  prgProses->show();
  btnBatalProses->setEnabled(true);
  btnBatalProses->show();
  const TProgress progress = [this](int percent) {
    prgProses->setValue(percent);
    QApplication::processEvents();
    return !m_cancelRequested;
  };
  runOperation(b, [&] { operation(progress); });
  prgProses->hide();
  btnBatalProses->hide();
  // Only the remembered buttons come back, so those that were already off stay off. b itself is
  // left to runOperation.
  for (QPushButton *other : others)
    if (other != b) other->setEnabled(true);
}

// Turns off Buat Database, Simpan and Isi data first. Buat Database, and Restore for the
// Administrator, come back on only when the server answered but the database is missing, since
// creating or restoring is then the way forward. Errors other than database errors show their
// EOvError message or what().
void TfrmSettingDB::showError(const std::exception &e) {
  for (QPushButton *b : {btnBuatDB, btnOK, btnFillMasterData}) b->setEnabled(false);
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) {
    auto *ov = dynamic_cast<const EOvError *>(&e);
    AddStatus("Terjadi kesalahan \r\nPesan : " + (ov ? ov->message() : QString::fromUtf8(e.what())), -1);
    return;
  }
  switch (db->code()) {
  case 18:
    AddStatus("Tidak dapat terkoneksi dengan database", -1);
    break;
  case ER_BAD_DB_ERROR:
    btnBuatDB->setEnabled(true);
    btnRestoreData->setEnabled(isAdministrator());
    AddStatus("Server terhubung tetapi database tidak ditemukan", -1);
    break;
  case CR_CONNECTION_ERROR:
  case CR_CONN_HOST_ERROR:
  case CR_UNKNOWN_HOST:
    AddStatus("Tidak dapat terkoneksi ke server", -1);
    break;
  default:
    // Any other database error shows the server's message together with its code.
    AddStatus("Terjadi kesalahan \r\nPesan : " + db->message() + "\r\nKode : " + QString::number(db->code()), -1);
  }
}

// Backup and Restore go off before the attempt and come back on only when the connection succeeds.
// A thrown failure goes through showError; a false result only turns off Isi data.
void TfrmSettingDB::btnTestKoneksiClick() {
  runOperation(btnTestKoneksi, [this] {
    const int i = AddStatus("Mencoba terkoneksi dengan database....", -1);
    btnBackupData->setEnabled(false);
    btnRestoreData->setEnabled(false);
    if (connectWith(edtDatabase->text().trimmed())) {
      AddStatus("Database terhubung.", i);
      // A successful test does not enable Buat Database or Isi data; they stay as the last edit,
      // creation or error left them.
      btnOK->setEnabled(true);
      btnBackupData->setEnabled(true);
      btnRestoreData->setEnabled(isAdministrator());
    } else {
      btnFillMasterData->setEnabled(false);
    }
  });
}

// Simpan reconnects with the fields before saving, so settings that cannot connect are never
// saved. saved is set only at the end of the operation, and accept runs after runOperation
// returns, so the dialog closes only on success.
void TfrmSettingDB::btnOKClick() {
  bool saved = false;
  runOperation(btnOK, [this, &saved] {
    const int i = AddStatus("Mencoba terkoneksi dengan database....", -1);
    if (!connectWith(edtDatabase->text().trimmed())) return;
    AddStatus("Database terhubung.", i);
    OvDB->SaveDBSetting();
    OvDB->SaveBackupFolder(edtDirBackup->text().trimmed());
    IsiHakAkses(1);
    AddStatus("Setting disimpan", -1);
    ShowInfo("Setting disimpan");
    saved = true;
  });
  if (saved) accept();
}

// Connects with no database, then creates the named one, reporting each failing statement as its
// own status line. The new database becomes OvDB's, and m_created lets Isi data run on it without
// the Administrator. Passing false keeps Buat Database off after success.
void TfrmSettingDB::btnBuatDBClick() {
  runOperation(btnBuatDB, [this] {
    const int i = AddStatus("Mencoba terkoneksi dengan database....", -1);
    // No database chosen: an account with rights on its own database only may not open "mysql".
    if (!connectWith("")) return;
    AddStatus("Database terhubung.", i);
    const int j = AddStatus("Mencoba membuat database...", -1);
    const QString database = edtDatabase->text().trimmed();
    CreateDatabase(OvDB, database, [this](const QString &message, const QString &statement) {
      AddStatus("Pesan kesalahan : " + message + "\r\n" + statement, -1);
    });
    // This is set only after CreateDatabase returns, so a creation that throws leaves OvDB's
    // database name unchanged.
    OvDB->Database = database;
    m_created = target();
    AddStatus("Database berhasil dibuat", j);
    ShowInfo("Database berhasil dibuat.\r\nAgar komputer lain bisa terkoneksi dengan database ini,\r\n"
             "setting Nama Server diisi dengan " + ComputerName());
    btnOK->setEnabled(true);
    btnFillMasterData->setEnabled(true);
  }, false);
}

// Anyone but the Administrator is refused unless this dialog created the database at the same
// server, port and name, or its user table is empty. Otherwise the user confirms under the normal
// cursor, the database is emptied and the sample master data is filled in, with each failing
// statement reported as a status line.
void TfrmSettingDB::btnFillMasterDataClick() {
  runOperation(btnFillMasterData, [this] {
    const int i = AddStatus("Mencoba terkoneksi dengan database...", -1);
    const QString database = edtDatabase->text().trimmed();
    if (!connectWith(database)) return;
    AddStatus("Database terhubung.", i);
    // Open to anyone only while the database holds nothing to lose: just created here, or no users yet.
    const bool fresh = m_created == target() ||
                       OvDB->GetSQLValue("select count(*) from `user`", NFieldKind::fkInteger).toLongLong() == 0;
    if (!fresh && !isAdministrator()) {
      AddStatus(NotAdministratorEmpty, -1);
      withNormalCursor([] { ShowWarning(NotAdministratorEmpty); return true; });
      return;
    }
    const QString question = "Semua data pada database \"" + database + "\" akan dihapus: produk, stok, transaksi, "
                             "pelanggan, supplier, karyawan, setting program, serta semua user dan password "
                             "(kembali hanya admin dan kasir tanpa password).\r\n"
                             "Data yang sudah dihapus tidak dapat dikembalikan.\r\n"
                             "Anda yakin mengosongkan database \"" + database + "\"?";
    // Declining adds Dibatalkan and returns normally, so runOperation turns the button back on.
    if (!withNormalCursor([&question] { return Confirm(question); })) {
      AddStatus("Dibatalkan", -1);
      return;
    }
    auto report = [this](const QString &message, const QString &statement) {
      AddStatus("Pesan kesalahan : " + message + "\r\n" + statement, -1);
    };
    AddStatus("Mengosongkan data....", -1);
    EmptyDatabase(OvDB, report);
    const int j = AddStatus("Mengisi contoh data master...", -1);
    FillMasterSample(OvDB, report);
    AddStatus("Selesai", j);
    ShowInfo("Pengisian contoh data master selesai");
  });
}

// Builds the name from the dialog's folder, server, port and database, not from OvDB's stored
// values.
QString TfrmSettingDB::BackupFileFor(const QDateTime &at) const {
  return TOvDB::BackupFileName(edtDirBackup->text().trimmed(), edtServer->text().trimmed(), port(),
                               edtDatabase->text().trimmed(), at);
}

// Does nothing without an open connection. runOperation would swallow EAbort as well, but catching
// it here lets the attempt's line say that no backup file was made. The finished file is listed
// with .qvb appended.
void TfrmSettingDB::btnBackupDataClick() {
  if (!OvDB->Connected()) return;
  runWithProgress(btnBackupData, [this](const TProgress &progress) {
    const int i = AddStatus("Mencoba proses backup database....", -1);
    const QString file = BackupFileFor(QDateTime::currentDateTime());
    try {
      OvDB->BackupDB(file, edtServer->text().trimmed(), edtUsername->text(), edtPassword->text(),
                     edtDatabase->text().trimmed(), port(), true, progress);
    } catch (const EAbort &) {
      AddStatus("Dibatalkan, tidak ada file backup yang dibuat.", i);
      return;
    }
    AddStatus("Selesai", i);
    AddStatus(file + ".qvb", -1);
  });
}

// The Administrator check and the confirmation come before the file dialog. An empty path from a
// cancelled file dialog stops the restore there.
void TfrmSettingDB::btnRestoreDataClick() {
  if (!isAdministrator()) {
    ShowWarning(NotAdministratorRestore);
    return;
  }
  if (!Confirm("Proses ini akan mengganti isi database dengan isi file backup.\r\n"
               "Data yang sudah ditimpa tidak dapat dikembalikan\r\n"
               "Sebaiknya lakukan proses backup terlebih dahulu\r\n"
               "Anda yakin melanjutkan proses?"))
    return;
  const QString file = QFileDialog::getOpenFileName(this, "Buka File Backup", edtDirBackup->text(),
                                                    "Backup Database (*.qvb *.sql)");
  if (file.isEmpty()) return;
  RestoreFile(file);
}

// Checks the Administrator right itself rather than relying on btnRestoreDataClick. When the
// shared connection was on the restored database, it reconnects and prepares the restored database
// afterwards.
void TfrmSettingDB::RestoreFile(const QString &fileName) {
  if (!isAdministrator()) {
    AddStatus(NotAdministratorRestore, -1);
    ShowWarning(NotAdministratorRestore);
    return;
  }
  runWithProgress(btnRestoreData, [this, fileName](const TProgress &progress) {
    const int i = AddStatus("Mencoba proses restore database....", -1);
    const QString database = edtDatabase->text().trimmed();
    TRestoreOptions options;
    options.progress = progress;
    if (OvDB->Connected())
      options.ownConnections << OvDB->GetSQLValue("select connection_id()", NFieldKind::fkInteger).toULongLong();
    options.confirmOthers = [database](const QStringList &others) {
      // The question comes in the middle of the restore under the wait cursor. It defaults to No,
      // so going ahead of other connected workstations needs an explicit choice.
      return withNormalCursor([&] {
        return Confirm("Komputer lain masih terhubung ke database \"" + database + "\":\r\n" + others.join("\r\n") +
                         "\r\nData yang disimpan di komputer tersebut akan diganti isi file backup.\r\n"
                         "Restore tetap dijalankan?", NConfirmDefault::cdNo);
      });
    };
    OvDB->RestoreDB(fileName, edtServer->text().trimmed(), edtUsername->text(), edtPassword->text(), database, port(),
                    RestoreSchema(), options);
    // The shared connection's session would otherwise keep the dropped database as its current one.
    if (OvDB->Connected() && OvDB->Database == database) {
      OvDB->Reconnect();
      PrepareRestoredDatabase(OvDB);
    }
    AddStatus("Selesai", i);
  });
}

// Each connection field is compared with m_before. If any differ, the old servers are put back and
// the program either reconnects to the old database or disconnects and restores the old values, so
// a dialog opened without a connection closes without one. A failed reconnect is shown, but the
// dialog still closes.
void TfrmSettingDB::reject() {
  // A cancelled dialog leaves the program on the database it was using when the dialog opened.
  const bool changed = OvDB->HostName != m_before.host || OvDB->Port != m_before.port ||
                       OvDB->User != m_before.user || OvDB->Password != m_before.password ||
                       OvDB->Database != m_before.database || OvDB->OtherServers != m_before.others;
  if (changed) {
    OvDB->OtherServers = m_before.others;
    try {
      if (m_before.connected) OvDB->ConnectTo(m_before.host, m_before.port, m_before.user, m_before.password, m_before.database);
      else {
        OvDB->Disconnect();
        OvDB->HostName = m_before.host;
        OvDB->Port = m_before.port;
        OvDB->User = m_before.user;
        OvDB->Password = m_before.password;
        OvDB->Database = m_before.database;
      }
    } catch (const std::exception &e) {
      ShowDBError(e);
    }
  }
  QDialog::reject();
}

// The dialog is parented to the active window and filled from OvDB before running modally. The
// result is true only after Simpan saved and accepted; Batal, Escape and closing the window all go
// through reject.
bool ShowSettingDB() {
  TfrmSettingDB dialog(QApplication::activeWindow());
  dialog.LoadFromConnection();
  return dialog.exec() == QDialog::Accepted;
}
