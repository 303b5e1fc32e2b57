// Creating the database and selling with an account that holds only the rights the README lists
// for the program's account, on its own database: no root, no rights on other databases.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "documents/PosSale.h"
#include "schema/SchemaScripts.h"
#include "settings/SettingDBUnit.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rights of the README's "Database account" section.
const char *const ProgramRights =
  "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES, "
  "EXECUTE, CREATE ROUTINE, ALTER ROUTINE, TRIGGER";
const char *const Account = "'vt_limited'@'%'";
const char *const Database = "vt_schema_limited";

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

void dropAccountAndDatabase() {
  ConnectTestServer();
  ExecSQL(QString("DROP DATABASE IF EXISTS `%1`").arg(Database));
  ExecSQL(QString("DROP USER IF EXISTS %1").arg(Account));
}

}  // namespace

TEST(LimitedAccount, CreatesTheDatabaseSellsBacksUpAndRestores) {
  TPresenterScope messages;
  QTemporaryDir backups;
  dropAccountAndDatabase();
  ExecSQL(QString("CREATE USER %1 IDENTIFIED BY 'terbatas'").arg(Account));
  // The database and those named after it: a restore loads into one beside it first.
  ExecSQL(QString("GRANT %1 ON `%2%`.* TO %3").arg(ProgramRights, QString(Database).replace("_", "\\_"), Account));

  const TTestServer s = TestServer();
  TfrmSettingDB form;
  form.findChild<QCheckBox *>("chkServerDefault")->setChecked(false);
  form.findChild<QLineEdit *>("edtServer")->setText(s.host);
  form.findChild<QLineEdit *>("edtPort")->setText(QString::number(s.port));
  form.findChild<QLineEdit *>("edtUsername")->setText("vt_limited");
  form.findChild<QLineEdit *>("edtPassword")->setText("terbatas");
  form.findChild<QLineEdit *>("edtDatabase")->setText(Database);
  form.findChild<QLineEdit *>("edtDirBackup")->setText(backups.path());
  form.btnTestKoneksiClick();
  form.btnBuatDBClick();
  ASSERT_TRUE(form.StatusLines().contains("Mencoba membuat database... Database berhasil dibuat"))
    << form.StatusLines().join('\n').toStdString();

  // What the program does when it connects, then a sale at the till.
  OvDB->ConnectTo(s.host, s.port, "vt_limited", "terbatas", Database);
  ApplyKeys(OvDB);
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() "
                  "and definer='vt_limited@%'"), 12);  // 10 procedures, 2 functions
  EXPECT_EQ(count("select count(*) from information_schema.triggers where trigger_schema=database() "
                  "and definer='vt_limited@%'"), 21);  // the stock card's 7, the change counter's 14
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('A', '8990001', 'Kopi', 1)");
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 1, 'BL0000001', now(), 5, 2)");  // a sale needs stock
  TPosSale sale;
  sale.CreateTempTable();
  sale.AddLine({"A", "Kopi", 2, 1, "Pcs", 5000, 0});
  TPosHeader header;
  header.idkaryawan = 0;
  header.iduser = 1;
  header.tanggal = OvDB->GetServerTime().date();
  const QString nonota = sale.Save(header);
  EXPECT_EQ(nonota, "JP0000001");
  EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(nonota)), 1);
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 3);

  // Backup and restore with the same account.
  form.btnBackupDataClick();
  const QStringList files = QDir(backups.path()).entryList({"*.sql.qvb"});
  ASSERT_EQ(files.size(), 1) << form.StatusLines().join('\n').toStdString();
  ExecSQL("delete from jualdetail");
  CurrentUser.iduser = 1;
  form.RestoreFile(QDir(backups.path()).filePath(files[0]));
  CurrentUser = TUser();
  EXPECT_TRUE(form.StatusLines().contains("Mencoba proses restore database.... Selesai"))
    << form.StatusLines().join('\n').toStdString();
  OvDB->ConnectTo(s.host, s.port, "vt_limited", "terbatas", Database);
  EXPECT_EQ(count("select count(*) from jualdetail"), 1);
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database()"), 12);

  // A backup whose procedures and triggers another account made restores as well, for this account.
  OvDB->ConnectTo(s.host, s.port, s.user, s.password, Database);
  InstallProcedures(OvDB);
  InstallStokSaldo(OvDB);
  const QString rootBackup = QDir(backups.path()).filePath("root");
  OvDB->BackupDB(rootBackup, s.host, s.user, s.password, Database, s.port, true);
  ExecSQL("delete from jualdetail");
  form.btnTestKoneksiClick();  // back on the dialog's account
  CurrentUser.iduser = 1;
  form.RestoreFile(rootBackup + ".qvb");
  CurrentUser = TUser();
  EXPECT_EQ(form.StatusLines().filter("Mencoba proses restore database.... Selesai").size(), 2)
    << form.StatusLines().join('\n').toStdString();
  OvDB->ConnectTo(s.host, s.port, "vt_limited", "terbatas", Database);
  EXPECT_EQ(count("select count(*) from jualdetail"), 1);
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() "
                  "and definer='vt_limited@%'"), 12);  // 10 procedures, 2 functions
  EXPECT_EQ(count("select count(*) from information_schema.triggers where trigger_schema=database() "
                  "and definer='vt_limited@%'"), 21);  // the stock card's 7, the change counter's 14
  sale.CreateTempTable();
  sale.AddLine({"A", "Kopi", 1, 1, "Pcs", 5000, 0});
  EXPECT_EQ(sale.Save(header), "JP0000002");

  dropAccountAndDatabase();
}
