/*
 * Tests for the database settings dialog TfrmSettingDB, run against a live test server through the
 * global OvDB connection. The Dialog helper fills the connection edits, and each test then calls
 * the button handlers directly (connection test, create, fill master data, backup, RestoreFile).
 * Each test checks the dialog's status lines, which buttons are enabled, the messages recorded by
 * TPresenterScope, and what count or GetSQLValue read back from the server. The global CurrentUser
 * decides who may empty or restore a database, and TAdministrator sets and clears it. The restore
 * button stays disabled until a connection test has run.
 */
#include "access/Menus.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "ui/OvMessages.h"
#include "schema/SchemaScripts.h"
#include "settings/SettingDBUnit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {


// Looks the child up by object name. A missing name is recorded as a test failure that carries the
// name, and the null pointer is still returned.
template <typename T> T *child(QWidget &w, const char *name) {
  T *c = w.findChild<T *>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// A dialog whose edits point at the test server and the given database.
struct Dialog {
  TfrmSettingDB form;
  // The server-default box, when checked, puts fixed values in the port, user and password edits
  // (see ServerDefaultBoxAndPortEdit), so it is cleared before the edits are filled with the test
  // server's values.
  explicit Dialog(const QString &database) {
    TTestServer s = TestServer();
    child<QCheckBox>(form, "chkServerDefault")->setChecked(false);
    child<QLineEdit>(form, "edtServer")->setText(s.host);
    child<QLineEdit>(form, "edtPort")->setText(QString::number(s.port));
    child<QLineEdit>(form, "edtUsername")->setText(s.user);
    child<QLineEdit>(form, "edtPassword")->setText(s.password);
    child<QLineEdit>(form, "edtDatabase")->setText(database);
  }
  QPushButton *button(const char *name) { return child<QPushButton>(form, name); }
};

// Reads the first value of the query as an integer, so it suits both count(*) and a single stock
// balance.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

// The Administrator (user 1) is logged in for the lifetime of the object.
struct TAdministrator {
  // Level 1 is the level that CreateFromNothingThenSave expects to hold a right for every menu.
  // The destructor puts back a default TUser, so the next test starts logged out.
  TAdministrator() {
    CurrentUser.iduser = 1;
    CurrentUser.idlevel = 1;
  }
  ~TAdministrator() { CurrentUser = TUser(); }
};

// Scans every message recorded in the scope, not only the last one, so a confirm from earlier in
// the same test also counts.
bool asked(const TRecordingPresenter &p) {
  for (const auto &[kind, text] : p.messages)
    if (kind == NMessageKind::mkConfirm) return true;
  return false;
}

}  // namespace

// The box is expected checked only when user, port and password all match the server defaults, and
// also for an empty connection. A checked box shows the defaults in the edits and locks the port.
// Port 3306 or user kasir leave it unchecked.
TEST(SettingDB, ServerDefaultBoxAndPortEdit) {
  OvDB->Disconnect();
  struct Case { QString user; int port; QString password; bool checked; } cases[] = {
    {"root", 9393, "tupk418", true}, {"", 0, "", true}, {"root", 3306, "tupk418", false}, {"kasir", 9393, "", false},
  };
  for (const Case &c : cases) {
    OvDB->User = c.user;
    OvDB->Port = c.port;
    OvDB->Password = c.password;
    TfrmSettingDB form;
    form.LoadFromConnection();
    auto *box = child<QCheckBox>(form, "chkServerDefault");
    EXPECT_EQ(box->isChecked(), c.checked) << c.user.toStdString() << " " << c.port;
    auto *port = child<QLineEdit>(form, "edtPort");
    EXPECT_EQ(port->isEnabled(), !c.checked);
    if (c.checked) {
      EXPECT_EQ(port->text(), "9393");
      EXPECT_EQ(child<QLineEdit>(form, "edtUsername")->text(), "root");
      EXPECT_EQ(child<QLineEdit>(form, "edtPassword")->text(), "tupk418");
    }
  }
  OvDB->User = "root";
  OvDB->Port = 9393;
  OvDB->Password = "tupk418";
  TfrmSettingDB form;
  form.LoadFromConnection();
  auto *box = child<QCheckBox>(form, "chkServerDefault");
  box->click();  // unchecked: the three edits open
  EXPECT_FALSE(box->isChecked());
  auto *port = child<QLineEdit>(form, "edtPort");
  ASSERT_TRUE(port->isEnabled());
  port->clear();
  // The port edit takes digits only. Of 3, 3, a, 0, b, 6, x the letters are dropped, which leaves
  // 3306.
  QTest::keyClicks(port, "33a0b6x");
  EXPECT_EQ(port->text(), "3306");
  // With no database name on the connection the dialog puts in its default name. The save button
  // starts disabled until a connection test has run.
  OvDB->Database.clear();
  form.LoadFromConnection();
  EXPECT_EQ(child<QLineEdit>(form, "edtDatabase")->text(), "qv_velmorav2");
  EXPECT_EQ(child<QPushButton>(form, "btnOK")->text(), "Simpan");
  EXPECT_FALSE(child<QPushButton>(form, "btnOK")->isEnabled());
}

// TScratchSettings keeps the save below away from the real settings file, and TPresenterScope
// records every message the dialog shows.
TEST(SettingDB, CreateFromNothingThenSave) {
  TScratchSettings settings;
  TPresenterScope messages;
  ConnectTestServer();
  OvDB->Execute("DROP DATABASE IF EXISTS vt_created");
  Dialog d("vt_created");
  d.form.btnTestKoneksiClick();  // 1049: offers to create it
  EXPECT_TRUE(d.form.StatusLines().contains("Server terhubung tetapi database tidak ditemukan"));
  ASSERT_TRUE(d.button("btnBuatDB")->isEnabled());
  // After a successful create the test expects Create to lock and Save and Fill Master Data to
  // open. The closing message tells the user how other computers can use the new database.
  d.form.btnBuatDBClick();
  const QStringList lines = d.form.StatusLines();
  EXPECT_TRUE(lines.contains("Mencoba membuat database... Database berhasil dibuat")) << lines.join('|').toStdString();
  EXPECT_FALSE(d.button("btnBuatDB")->isEnabled());
  EXPECT_TRUE(d.button("btnOK")->isEnabled());
  EXPECT_TRUE(d.button("btnFillMasterData")->isEnabled());
  EXPECT_TRUE(messages->last().startsWith("Database berhasil dibuat.\r\nAgar komputer lain"));

  // The tables of the script, the stock balance, the tills' sale references, the sales' payments, the
  // four tables of cashier shifts, the upgrade claim, the steps applied, the reports' remembered filters,
  // daily sales, sales per cashier and hour, daily stock movements, monthly sales and stock movements,
  // the catalogue's change counter and its log, the tills' blocks of numbers and their unused numbers,
  // the sales rung up offline.
  EXPECT_EQ(count("select count(*) from information_schema.tables where table_schema='vt_created'"), 33 + 20);
  // Ten stored procedures come from the creation scripts. The same number is expected again after
  // the restore in BackupThenRestoreGivesBackRowsAndProcedures.
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema='vt_created' and routine_type='PROCEDURE'"), 10);
  EXPECT_EQ(count("select count(*) from vt_created.user where uname in ('admin','kasir')"), 2);
  // The administrator level gets an enabled right row for every menu, and the cashier level (2)
  // gets menu 15.
  EXPECT_EQ(count("select count(*) from vt_created.user_hakakses where idlevel=1 and status=1"), MenuCount);
  EXPECT_EQ(count("select count(*) from vt_created.user_hakakses where idlevel=2 and idmenu=15 and status=1"), 1);

  // No one is logged in here; filling is still allowed because this database was just created by
  // the dialog (see AtInstallationOnlyTheDatabaseJustCreatedMayBeEmptiedWithoutLogin).
  d.form.btnFillMasterDataClick();
  EXPECT_TRUE(d.form.StatusLines().contains("Mengisi contoh data master... Selesai"));
  EXPECT_EQ(messages->last(), "Pengisian contoh data master selesai");

  d.form.show();
  SaveScreenshot(&d.form, "setting-db");
  d.form.btnOKClick();
  EXPECT_EQ(d.form.result(), QDialog::Accepted);
  EXPECT_EQ(messages->last(), "Setting disimpan");
  // The name is changed first, so LoadDBSetting can only pass by reading back the saved name and
  // port from the settings file.
  OvDB->Database = "other";
  ASSERT_TRUE(OvDB->LoadDBSetting());
  EXPECT_EQ(OvDB->Database, "vt_created");
  EXPECT_EQ(OvDB->Port, TestServer().port);
}

// Creating over an existing database runs the script until the first error. applog fails with
// server code 1050, barang is never reached, nothing reports success, and Save stays disabled.
TEST(SettingDB, CreateOnAnExistingDatabaseStopsAtTheFirstTable) {
  TPresenterScope messages;
  CreateTestDatabase();
  Dialog d(TestServer().database);
  d.form.btnBuatDBClick();
  const QStringList lines = d.form.StatusLines();
  const QString joined = lines.join('\n');
  EXPECT_TRUE(joined.contains("Pesan kesalahan : Table 'applog' already exists\r\n")) << joined.toStdString();
  EXPECT_TRUE(joined.contains("CREATE TABLE `applog`"));
  EXPECT_FALSE(joined.contains("CREATE TABLE `barang`"));
  EXPECT_TRUE(joined.contains("Kode : 1050"));
  EXPECT_FALSE(joined.contains("berhasil"));
  EXPECT_FALSE(d.button("btnOK")->isEnabled());
}

// A wrong password shows server code 1045. Port 1 has nothing listening, so the dialog reports
// that it cannot reach the server.
TEST(SettingDB, WrongPasswordAndUnreachableServer) {
  TPresenterScope messages;
  Dialog d("whatever");
  child<QLineEdit>(d.form, "edtPassword")->setText("salah");
  d.form.btnTestKoneksiClick();
  EXPECT_TRUE(d.form.StatusLines().join('\n').contains("Kode : 1045"));
  child<QLineEdit>(d.form, "edtPort")->setText("1");
  d.form.btnTestKoneksiClick();
  EXPECT_TRUE(d.form.StatusLines().contains("Tidak dapat terkoneksi ke server"));
  EXPECT_FALSE(d.button("btnOK")->isEnabled());
}

// The name is the folder, then host, port, database and the time as yyyyMMdd_hhmm, joined by
// underscores. Slashes and colons in host or database become underscores, so "../fe80::1" gives
// ".._fe80__1" and "toko/x" gives "toko_x", and the file stays inside the folder.
TEST(SettingDB, BackupFileName) {
  EXPECT_EQ(TOvDB::BackupFileName("/srv/backup", "localhost", 9393, "qv_velmorav2", QDateTime(QDate(2024, 1, 31), QTime(17, 45))),
            "/srv/backup/localhost_9393_qv_velmorav2_20240131_1745.sql");
  // A name that would leave the folder or cut the file name short stays one plain name.
  EXPECT_EQ(TOvDB::BackupFileName("/srv/backup", "../fe80::1", 9393, "toko/x", QDateTime(QDate(2024, 1, 31), QTime(17, 45))),
            "/srv/backup/.._fe80__1_9393_toko_x_20240131_1745.sql");
}

TEST(SettingDB, BackupThenRestoreGivesBackRowsAndProcedures) {
  TPresenterScope messages;
  CurrentUser.iduser = 1;
  QTemporaryDir backups;
  CreateTestDatabase();
  const QString db = TestServer().database;
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  // The doubled apostrophe stores Gula 'Manis', which checks that the dump quotes text so the
  // restore brings the name back exactly.
  ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('B001', '8991', 'Gula ''Manis''', 1)");
  ExecSQL("insert into jual (nonota, tanggal, idgudang, subtotal, posting) values ('JL0000001', '2024-01-31', 1, 15000, 1)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, qty, hargajual) values ('JL0000001', 1, 'B001', 3, 5000)");
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_out) "
          "values ('B001', 1, 1, 'JL0000001', '2024-01-31', 3)");

  Dialog d(db);
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  d.form.btnTestKoneksiClick();
  ASSERT_TRUE(d.button("btnBackupData")->isEnabled());
  EXPECT_TRUE(d.button("btnRestoreData")->isEnabled());
  d.form.btnBackupDataClick();
  // Backups made by the dialog carry the .sql.qvb extension. Their names start with host, port and
  // database as BackupFileName builds them.
  const QStringList files = QDir(backups.path()).entryList({"*.sql.qvb"});
  ASSERT_EQ(files.size(), 1) << d.form.StatusLines().join('\n').toStdString();
  EXPECT_TRUE(files[0].startsWith(TestServer().host + "_" + QString::number(TestServer().port) + "_" + db + "_"));
  EXPECT_TRUE(d.form.StatusLines().contains("Mencoba proses backup database.... Selesai"));
  EXPECT_FALSE(QFile::exists(TempFolder() + "backupdatabase.sql"));

  // The sale lines and one procedure are removed after the backup, and the restore must bring both
  // back. The stock balance is then -3, from the single sale that took out 3.
  ExecSQL("delete from jualdetail");
  ExecSQL("drop procedure sp_kartu_stok_jual");
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  EXPECT_TRUE(d.form.StatusLines().contains("Mencoba proses restore database.... Selesai")) << d.form.StatusLines().join('\n').toStdString();
  EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='B001'", NFieldKind::fkString).toString(), "Gula 'Manis'");
  EXPECT_EQ(count("select count(*) from jualdetail"), 1);
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() and routine_type='PROCEDURE'"), 10);
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='B001' and idgudang=1"), -3);
  EXPECT_FALSE(QFile::exists(TempFolder() + "backupdatabase.sql"));
  CurrentUser = TUser();
}

// The balance table and its triggers are dropped to stand for an older database. After the restore
// the balance must be counted from kartu_stok: warehouse 1 has 10 in and 4 out, giving 6, and
// warehouse 2 has 7 in.
TEST(SettingDB, RestoringABackupWithoutTheStockBalanceCountsIt) {
  TPresenterScope messages;
  TAdministrator administrator;
  QTemporaryDir backups;
  CreateTestDatabase();
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang')");
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out) values "
          "('B001', 1, 1, 'BL1', '2024-01-01', 10, 0), ('B001', 1, 2, 'JL1', '2024-01-02', 0, 4), "
          "('B001', 2, 1, 'BL1', '2024-01-01', 7, 0)");
  // A database of a version that did not keep the balance.
  DropStokSaldoTriggers(OvDB);
  ExecSQL("drop table kartu_stok_saldo");

  Dialog d(TestServer().database);
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  d.form.btnTestKoneksiClick();
  d.form.btnBackupDataClick();
  const QStringList files = QDir(backups.path()).entryList({"*.sql.qvb"});
  ASSERT_EQ(files.size(), 1) << d.form.StatusLines().join('\n').toStdString();
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));

  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='B001' and idgudang=1"), 6);
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='B001' and idgudang=2"), 7);
  // A further sale in warehouse 2 checks that the restored triggers keep the balance in step from
  // now on, not only the one-time count.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_out) "
          "values ('B001', 2, 2, 'JL2', '2024-01-03', 2)");
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

// The triggers are installed by an account that is dropped once the backup exists. After the
// restore an insert must still fire them: 5 in gives a balance of 5.
TEST(SettingDB, RestoredStockBalanceTriggersWorkWhenTheirAccountIsGone) {
  TPresenterScope messages;
  TAdministrator administrator;
  QTemporaryDir backups;
  CreateTestDatabase();
  const TTestServer s = TestServer();
  ExecSQL("drop user if exists 'vt_gone'@'%'");
  ExecSQL("create user 'vt_gone'@'%' identified by 'gone'");
  ExecSQL("grant all on `" + s.database + "`.* to 'vt_gone'@'%'");
  {
    // Another workstation's account made the triggers; the backup carries that account.
    TOvDB other;
    // The inner block ends this second connection before the dialog takes its backup.
    other.ConnectTo(s.host, s.port, "vt_gone", "gone", s.database);
    InstallStokSaldo(&other);
  }
  Dialog d(s.database);
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  d.form.btnTestKoneksiClick();
  d.form.btnBackupDataClick();
  const QStringList files = QDir(backups.path()).entryList({"*.sql.qvb"});
  ASSERT_EQ(files.size(), 1) << d.form.StatusLines().join('\n').toStdString();
  ExecSQL("drop user 'vt_gone'@'%'");

  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  EXPECT_NO_THROW(ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in) "
                          "values ('B001', 1, 1, 'BL1', '2024-01-01', 5)"));
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='B001' and idgudang=1"), 5);
}

// The password is changed only after the connection test, so the backup itself meets the refusal.
// The test expects the server's message, no Selesai, and an empty backup folder.
TEST(SettingDB, FailedBackupIsAnErrorNotDone) {
  TPresenterScope messages;
  QTemporaryDir backups;
  CreateTestDatabase();
  Dialog d(TestServer().database);
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  d.form.btnTestKoneksiClick();
  child<QLineEdit>(d.form, "edtPassword")->setText("salah");
  d.form.btnBackupDataClick();
  const QString joined = d.form.StatusLines().join('\n');
  EXPECT_FALSE(joined.contains("Selesai")) << joined.toStdString();
  // The server's refusal, found before the dump program starts.
  EXPECT_TRUE(joined.contains("Access denied")) << joined.toStdString();
  EXPECT_TRUE(QDir(backups.path()).entryList(QDir::Files).isEmpty());
  // A file of another type is ignored.
  EXPECT_FALSE(OvDB->RestoreDB("/tmp/backup.zip", "127.0.0.1", "root", "x", "db", 1, RestoreSchema()));
}

// A database in use, with users and a warehouse, does not get Fill Master Data enabled by the
// connection test. The handler is still called directly to check its own rules.
TEST(SettingDB, EmptyingADatabaseInUseIsForTheAdministratorAndAsksFirst) {
  TPresenterScope messages;
  CreateTestDatabase();
  const QString db = TestServer().database;
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  Dialog d(db);
  d.form.btnTestKoneksiClick();
  EXPECT_FALSE(d.button("btnFillMasterData")->isEnabled());

  // Before login the button's action refuses a database that has users.
  CurrentUser = TUser();
  // Logged out, the handler refuses before asking anything, and the warehouse row stays.
  d.form.btnFillMasterDataClick();
  EXPECT_EQ(messages->last(), "Mengosongkan database hanya boleh dilakukan oleh Administrator.");
  EXPECT_FALSE(asked(*messages));
  EXPECT_EQ(count("select count(*) from gudang"), 1);

  TAdministrator administrator;
  // The recording presenter answers the next confirm with No. The question must name the database
  // in quotes, warn that it cannot be undone, and mention user and password. The status then shows
  // Dibatalkan and the data stays.
  messages->answers = {false};
  d.form.btnFillMasterDataClick();
  ASSERT_TRUE(asked(*messages));
  QString question;
  for (const auto &[kind, text] : messages->messages)
    if (kind == NMessageKind::mkConfirm) question = text;
  EXPECT_TRUE(question.contains("\"" + db + "\"")) << question.toStdString();
  EXPECT_TRUE(question.contains("tidak dapat dikembalikan")) << question.toStdString();
  EXPECT_TRUE(question.contains("user dan password")) << question.toStdString();
  EXPECT_EQ(count("select count(*) from gudang"), 1);
  EXPECT_TRUE(d.form.StatusLines().contains("Dibatalkan"));

  // With Yes the database is emptied and refilled, so the warehouse added above is gone.
  messages->answers = {true};
  d.form.btnFillMasterDataClick();
  EXPECT_EQ(messages->last(), "Pengisian contoh data master selesai");
  EXPECT_EQ(count("select count(*) from gudang"), 0);
}

// The database just created by this dialog may be emptied without a login, though the dialog still
// asks first.
TEST(SettingDB, AtInstallationOnlyTheDatabaseJustCreatedMayBeEmptiedWithoutLogin) {
  TPresenterScope messages;
  CurrentUser = TUser();
  CreateTestDatabase();  // another database in use, with users and data
  const QString inUse = TestServer().database;
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL("DROP DATABASE IF EXISTS vt_installed");
  Dialog d("vt_installed");
  d.form.btnTestKoneksiClick();
  d.form.btnBuatDBClick();
  ASSERT_TRUE(d.button("btnFillMasterData")->isEnabled()) << d.form.StatusLines().join('\n').toStdString();
  d.form.btnFillMasterDataClick();
  EXPECT_TRUE(asked(*messages));
  EXPECT_EQ(messages->last(), "Pengisian contoh data master selesai");

  // Typing another database name takes the buttons that change a database away until a new test.
  auto *edtDatabase = child<QLineEdit>(d.form, "edtDatabase");
  // Typing a different name disables Fill, Create and Restore until the next connection test. A
  // direct call on the database in use is then refused like any logged-out attempt.
  edtDatabase->clear();
  QTest::keyClicks(edtDatabase, inUse);
  for (const char *name : {"btnFillMasterData", "btnBuatDB", "btnRestoreData"})
    EXPECT_FALSE(d.button(name)->isEnabled()) << name;
  d.form.btnFillMasterDataClick();
  EXPECT_EQ(messages->last(), "Mengosongkan database hanya boleh dilakukan oleh Administrator.");
  EXPECT_EQ(count("select count(*) from " + inUse + ".gudang"), 1);

  // A database without any user yet is open as well.
  ExecSQL("delete from " + inUse + ".user_hakakses");
  ExecSQL("delete from " + inUse + ".user");
  d.form.btnFillMasterDataClick();
  EXPECT_EQ(messages->last(), "Pengisian contoh data master selesai");
  EXPECT_EQ(count("select count(*) from " + inUse + ".gudang"), 0);
  ExecSQL("DROP DATABASE vt_installed");
}

// Logged out, a missing database offers Create but not Restore, and an existing one does not
// enable Restore. Backup stays open to anyone.
TEST(SettingDB, RestoreIsForTheAdministratorOnly) {
  TPresenterScope messages;
  QTemporaryDir backups;
  CurrentUser = TUser();
  CreateTestDatabase();
  const QString db = TestServer().database;
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL("DROP DATABASE IF EXISTS vt_missing");
  {
    Dialog missing("vt_missing");
    missing.form.btnTestKoneksiClick();  // "database not found" offers creating it, not a restore
    EXPECT_TRUE(missing.button("btnBuatDB")->isEnabled());
    EXPECT_FALSE(missing.button("btnRestoreData")->isEnabled());
  }
  Dialog d(db);
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  d.form.btnTestKoneksiClick();
  EXPECT_FALSE(d.button("btnRestoreData")->isEnabled());
  d.form.btnBackupDataClick();  // a backup is for anyone
  const QStringList files = QDir(backups.path()).entryList({"*.sql.qvb"});
  ASSERT_EQ(files.size(), 1) << d.form.StatusLines().join('\n').toStdString();
  // A second warehouse is added after the backup. The refused restore must keep both rows, and the
  // administrator's restore brings the count back to the backup's one.
  ExecSQL("insert into gudang (idgudang, asalgudang) values (2, 'Gudang')");
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  EXPECT_EQ(messages->last(), "Restore database hanya boleh dilakukan oleh Administrator.");
  EXPECT_EQ(count("select count(*) from gudang"), 2);

  TAdministrator administrator;
  // Once logged in as administrator, a missing database also offers Restore.
  Dialog missing("vt_missing");
  missing.form.btnTestKoneksiClick();
  EXPECT_TRUE(missing.button("btnRestoreData")->isEnabled());
  d.form.btnTestKoneksiClick();
  EXPECT_TRUE(d.button("btnRestoreData")->isEnabled());
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  EXPECT_EQ(count("select count(*) from gudang"), 1);
}

// The user name shows as plain text and the password is masked.
TEST(SettingDB, UserNameShowsAndTheSettingsFileIsReadableByItsOwnerOnly) {
  TScratchSettings settings;
  TfrmSettingDB form;
  EXPECT_EQ(child<QLineEdit>(form, "edtUsername")->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(child<QLineEdit>(form, "edtPassword")->echoMode(), QLineEdit::Password);

  QFile file(OvDB->SettingsFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[printer]\r\nname=Kasir\r\n");
  file.close();
  // The settings file starts readable by group and others. SaveDBSetting must leave it with no
  // group or other bits set at all.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  OvDB->HostName = "localhost";
  OvDB->User = "kasir";
  OvDB->Password = "rahasia";
  OvDB->Database = "qv_velmorav2";
  OvDB->SaveDBSetting();
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  EXPECT_EQ(QFile::permissions(OvDB->SettingsFile()) & others, QFileDevice::Permissions());
  EXPECT_TRUE(QFile::permissions(OvDB->SettingsFile()) & QFileDevice::ReadOwner);
  // With the file removed, SaveBackupFolder creates a new one, and that one must also be private
  // to its owner.
  QFile::remove(OvDB->SettingsFile());
  OvDB->SaveBackupFolder("/srv/backup");  // a new file too
  EXPECT_EQ(QFile::permissions(OvDB->SettingsFile()) & others, QFileDevice::Permissions());
}

// A plain .sql file whose second statement names a missing table. The restore must report the
// mysql failure and the table name, never Selesai.
TEST(SettingDB, RestoreThatStopsHalfWayIsAnErrorNotDone) {
  TPresenterScope messages;
  TAdministrator administrator;
  QTemporaryDir backups;
  CreateTestDatabase();
  const QString file = QDir(backups.path()).filePath("rusak.sql");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("create table pertama (x int);\ninsert into nosuch values (1);\ncreate table kedua (x int);\n");
  f.close();
  Dialog d(TestServer().database);
  d.form.btnTestKoneksiClick();
  d.form.RestoreFile(file);
  const QString joined = d.form.StatusLines().join('\n');
  EXPECT_FALSE(joined.contains("Selesai")) << joined.toStdString();
  EXPECT_TRUE(joined.contains("mysql gagal")) << joined.toStdString();
  EXPECT_TRUE(joined.contains("nosuch")) << joined.toStdString();
}

namespace {

// ASSERT_TRUE here returns only from this helper; the calling test goes on.
void writeFile(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// TEMP pointed at a folder of this test alone while it lives: other test programs running beside it
// leave their own scratch folders in the shared one.
struct TOwnTempFolder {
  // Members are set up in order, so previous holds the old TEMP before the constructor body points
  // TEMP at the private folder. The destructor puts the old value back.
  QTemporaryDir dir;
  QByteArray previous = qgetenv("TEMP");
  TOwnTempFolder() { qputenv("TEMP", dir.path().toUtf8()); }
  ~TOwnTempFolder() { qputenv("TEMP", previous); }
};

}  // namespace

TEST(SettingDB, ABadBackupFileLeavesTheLiveDatabaseExactlyAsItWas) {
  CreateTestDatabase();
  const TOwnTempFolder temp;
  const TTestServer s = TestServer();
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  QTemporaryDir files;
  ASSERT_TRUE(OvDB->BackupDB(files.filePath("baik"), s.host, s.user, s.password, s.database, s.port, false));
  QFile good(files.filePath("baik"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray dump = good.readAll();
  ASSERT_TRUE(dump.contains("CREATE TABLE `user_hakakses`"));
  QByteArray wrongByte = dump;
  // Index 3 of CREATE TABLE `jual` is the A, so the dump reads CREXTE and that one statement
  // fails.
  wrongByte[wrongByte.indexOf("CREATE TABLE `jual`") + 3] = 'X';
  QByteArray bomb;  // one entry that claims 10 bytes and inflates to far more
  {
    // qCompress puts a four-byte size in front of the zlib data, and mid(4) drops it. The entry is
    // written as entry count, name length, name, a claimed size of 10 bytes, and then zlib data
    // that inflates to 4 MiB of spaces (4 << 20). The lambda copies the four bytes of v in the
    // host's own order.
    QByteArray name = "backupdatabase.sql", body = qCompress(QByteArray(4 << 20, ' ')).mid(4);
    auto le = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    bomb = le(1) + le(name.size()) + name + le(10) + body;
  }
  const struct {
    const char *file;
    QByteArray bytes;
  } cases[] = {
    {"kosong.sql", {}},
    {"kosong.qvb", {}},
    {"terpotong.sql", dump.left(dump.indexOf("CREATE TABLE `jual`"))},  // loads cleanly, but half the tables
    {"satu-byte.sql", wrongByte},
    {"sampah.qvb", QByteArray(3000, '\x5a')},
    {"bom.qvb", bomb},
    {"pilih-db.sql", "CREATE DATABASE lain;\nUSE lain;\n" + dump},
  };
  // This row is newer than the backup, so any case that did restore would drop it and change the
  // fingerprint.
  ExecSQL("insert into gudang (idgudang, asalgudang) values (2, 'Gudang Belakang')");  // newer than the backup
  const QString before = DatabaseFingerprint(s.database);
  for (const auto &c : cases) {
    writeFile(files.filePath(c.file), c.bytes);
    try {
      OvDB->RestoreDB(files.filePath(c.file), s.host, s.user, s.password, s.database, s.port, RestoreSchema());
      ADD_FAILURE() << c.file << " was restored";
    } catch (const EOvError &e) {
      EXPECT_TRUE(e.message().contains("tidak diubah") || e.message().contains("rusak") ||
                  e.message().contains("Bukan arsip") || e.message().contains("dibatalkan"))
          << c.file << ": " << e.message().toStdString();
    }
    // Every rejected case must leave the fingerprint unchanged and no database named with this
    // database's name plus an underscore. For a database toko the check is left(schema_name,
    // 5)='toko_'.
    EXPECT_EQ(DatabaseFingerprint(s.database), before) << c.file;
    // (No LIKE: the session's sql_mode leaves it without an escape character.)
    EXPECT_EQ(count("select count(*) from information_schema.schemata where left(schema_name, " +
                    QString::number(s.database.size() + 1) + ")='" + s.database + "_'"), 0)
        << c.file;
  }
  // TEMP points at this test's own folder, so another test program's leftovers cannot make this
  // count wrong.
  EXPECT_EQ(QDir(TempFolder()).entryList({"velmora-*"}).size(), 0);

  // The good backup still replaces the live database, without the newer warehouse.
  ASSERT_TRUE(QFile::copy(files.filePath("baik"), files.filePath("baik.sql")));
  ASSERT_TRUE(OvDB->RestoreDB(files.filePath("baik.sql"), s.host, s.user, s.password, s.database, s.port,
                             RestoreSchema()));
  // The reconnect and PrepareRestoredDatabase come before the counts below, which expect the
  // backup's single warehouse and 21 triggers.
  OvDB->Reconnect();
  PrepareRestoredDatabase(OvDB);
  EXPECT_EQ(count("select count(*) from gudang"), 1);
  EXPECT_EQ(count("select count(*) from information_schema.triggers where trigger_schema=database()"), 21);  // the balance's, the cost's, the daily sales', the change counter's
}

// A backup or restore started in the dialog shows its progress bar with a Cancel button; a cancelled
// backup leaves no file, a cancelled restore leaves the live database as it was.
TEST(SettingDB, BackupAndRestoreShowProgressAndCanBeCancelled) {
  // A backup or restore from the dialog must show the progress bar and Cancel, and cancelling must
  // leave no file or an unchanged database.
  TPresenterScope messages;
  const TAdministrator administrator;
  CreateTestDatabase();
  const TOwnTempFolder temp;
  const QString db = TestServer().database;
  QTemporaryDir backups;
  Dialog d(db);
  d.form.show();
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  QTest::mouseClick(d.button("btnTestKoneksi"), Qt::LeftButton);
  auto *bar = child<QProgressBar>(d.form, "prgProses");
  QPushButton *cancel = d.button("btnBatalProses");
  EXPECT_FALSE(bar->isVisible());
  bool shown = false;
  QTimer clicker;
  // With an interval of 0 the timer fires on every pass of the event loop, which the backup and
  // restore run while they work. It clicks Cancel only once the bar and an enabled Cancel button
  // are showing, and takes the screenshot once.
  clicker.setInterval(0);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (!bar->isVisible() || !cancel->isVisible() || !cancel->isEnabled()) return;
    if (!shown) SaveScreenshot(&d.form, "setting-db-progress");
    shown = true;
    EXPECT_FALSE(d.button("btnRestoreData")->isEnabled());  // nothing else starts meanwhile
    QTest::mouseClick(cancel, Qt::LeftButton);
  });

  clicker.start();
  // The click returns only when the backup has ended, so the timer's cancel has already happened
  // by the next line.
  QTest::mouseClick(d.button("btnBackupData"), Qt::LeftButton);
  clicker.stop();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(d.form.StatusLines().join('\n').contains("Dibatalkan, tidak ada file backup yang dibuat."))
      << d.form.StatusLines().join('\n').toStdString();
  // Hidden files are listed too, so a partly written file would also make this check fail.
  EXPECT_TRUE(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(d.button("btnBackupData")->isEnabled());

  // Without the timer the second backup runs to the end and leaves one .qvb file.
  QTest::mouseClick(d.button("btnBackupData"), Qt::LeftButton);
  const QStringList files = QDir(backups.path()).entryList({"*.qvb"});
  ASSERT_EQ(files.size(), 1) << d.form.StatusLines().join('\n').toStdString();
  // This row is added after the backup, so a restore that went through would remove it and change
  // the fingerprint.
  ExecSQL("insert into gudang (idgudang, asalgudang) values (7, 'Setelah backup')");
  const QString before = DatabaseFingerprint(db);
  shown = false;
  clicker.start();
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  clicker.stop();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(d.form.StatusLines().join('\n').contains("tidak diubah.\r\nDibatalkan oleh pengguna."))
      << d.form.StatusLines().join('\n').toStdString();
  EXPECT_EQ(DatabaseFingerprint(db), before);
  EXPECT_EQ(count("select count(*) from information_schema.schemata where left(schema_name, " +
                  QString::number(db.size() + 1) + ")='" + db + "_'"), 0);
  EXPECT_TRUE(d.button("btnRestoreData")->isEnabled());
}

// Another workstation on the database: the dialog names it and asks, No being the default; No
// leaves the database as it was, Yes restores.
TEST(SettingDB, ARestoreWhileAnotherWorkstationIsConnectedAsksNamingIt) {
  // A second open connection to the database stands for another workstation. The dialog must ask a
  // question whose default is No and that names that connection's user.
  TPresenterScope messages;
  const TAdministrator administrator;
  CreateTestDatabase();
  const TOwnTempFolder temp;
  const QString db = TestServer().database;
  QTemporaryDir backups;
  Dialog d(db);
  child<QLineEdit>(d.form, "edtDirBackup")->setText(backups.path());
  QTest::mouseClick(d.button("btnTestKoneksi"), Qt::LeftButton);
  QTest::mouseClick(d.button("btnBackupData"), Qt::LeftButton);
  const QStringList files = QDir(backups.path()).entryList({"*.qvb"});
  ASSERT_EQ(files.size(), 1) << d.form.StatusLines().join('\n').toStdString();
  TOvDB till;
  ConnectToTestDatabase(&till);
  ExecSQL("insert into gudang (idgudang, asalgudang) values (8, 'Setelah backup')");
  const QString before = DatabaseFingerprint(db);

  // The answer is No: exactly one default-No question is recorded, the status reports the database
  // unchanged, and the fingerprint is unchanged.
  messages->answers = {false};
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  ASSERT_EQ(messages->defaultNo.size(), 1u);
  EXPECT_TRUE(messages->defaultNo[0].contains("Komputer lain masih terhubung ke database \"" + db + "\":\r\n" +
                                              TestServer().user + "@"))
      << messages->defaultNo[0].toStdString();
  EXPECT_TRUE(d.form.StatusLines().join('\n').contains("tidak diubah")) << d.form.StatusLines().join('\n').toStdString();
  EXPECT_EQ(DatabaseFingerprint(db), before);

  // The answer is Yes: the restore finishes, and warehouse 8, added after the backup, is gone.
  messages->answers = {true};
  d.form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  EXPECT_TRUE(d.form.StatusLines().join('\n').contains("Mencoba proses restore database.... Selesai"))
      << d.form.StatusLines().join('\n').toStdString();
  EXPECT_EQ(count("select count(*) from gudang where idgudang=8"), 0);
}
