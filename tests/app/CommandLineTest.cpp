/*
 * Runs the program as a separate process through velmora and checks the exit status and output for
 * creating, backing up and restoring a database. Setup and checks go straight to the test server
 * through ExecSQL and count, and each test drops what it created. Status 0 is success and 1 is a
 * failed operation. Passing both --backup and --restore gives 2.
 */
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The password travels apart from the argument list and defaults to empty.
TRun velmora(const QStringList &args, const QString &workDir, const QString &password = {}) {
  return RunVelmora(args, workDir, password);
}

// Reads the first value of a query as an integer.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

}  // namespace

TEST(CommandLine, CreateBackupAndRestoreFromAShell) {
  QTemporaryDir dir;
  ConnectTestServer();
  ExecSQL("DROP DATABASE IF EXISTS vt_cli");
  // A fresh database must hold 7 rows in tempnomor.
  TRun r = velmora({"--create-database", "--database", "vt_cli"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("Database berhasil dibuat"));
  EXPECT_EQ(count("select count(*) from vt_cli.tempnomor"), 7);

  r = velmora({"--create-database", "--database", "vt_cli"}, dir.path());  // exists already
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("already exists")) << r.err.toStdString();

  ExecSQL("insert into vt_cli.gudang (idgudang, asalgudang) values (1, 'Toko')");
  r = velmora({"--backup", dir.path(), "--database", "vt_cli"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // The backup leaves exactly one *.sql.qvb archive in the folder, which the restore then uses.
  const QStringList archives = QDir(dir.path()).entryList({"*.sql.qvb"});
  ASSERT_EQ(archives.size(), 1);

  ExecSQL("delete from vt_cli.gudang");
  r = velmora({"--restore", QDir(dir.path()).filePath(archives[0]), "--database", "vt_cli"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // The restore brings back the gudang row deleted just before it.
  EXPECT_EQ(count("select count(*) from vt_cli.gudang"), 1);

  // Every failure is told in Indonesian after "Gagal:".
  r = velmora({"--restore", dir.filePath("missing.qvb"), "--database", "vt_cli"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith("Gagal: file backup tidak ditemukan: ")) << r.err.toStdString();
  r = velmora({"--backup", dir.path(), "--restore", "x"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.startsWith("Gagal: ")) << r.err.toStdString();
  r = velmora({"--backup", dir.filePath("tidak-ada"), "--database", "vt_cli"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith("Gagal: folder backup tidak ada: ")) << r.err.toStdString();
  // Nothing listens on port 1, so the connection fails with status 1.
  r = velmora({"--backup", dir.path(), "--database", "vt_cli", "--port", "1"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.startsWith("Gagal:"));
  ExecSQL("DROP DATABASE vt_cli");
}

// A server that takes connections and never answers (the system accepts them; nobody reads): the
// nightly backup, and a restore, end with exit 1 within the connect timeout instead of hanging.
TEST(CommandLine, BackupAndRestoreFromAServerThatNeverAnswersEndWithAnError) {
  QTemporaryDir dir;
  int port = 0;
  // Returns the listening socket and sets port, or leaves it 0 on failure; it is closed at the end
  // with close().
  const int silent = ListenOnLoopback(port);
  ASSERT_NE(port, 0);
  QFile dump(dir.filePath("backup.sql"));
  ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
  dump.write("CREATE TABLE t (a int);\n");
  dump.close();
  // Both operations get the same host and port and must fail within 15000 ms.
  for (const QStringList &operation : {QStringList{"--backup", dir.path()}, QStringList{"--restore", dump.fileName()}}) {
    QElapsedTimer clock;
    clock.start();
    const TRun r = velmora(operation + QStringList{"--database", "vt_cli", "--host", "127.0.0.1", "--port",
                                                   QString::number(port)}, dir.path());
    EXPECT_EQ(r.status, 1) << operation[0].toStdString();
    EXPECT_TRUE(r.err.startsWith("Gagal:")) << r.err.toStdString();
    EXPECT_LT(clock.elapsed(), 15000) << operation[0].toStdString();
  }
  // A failed backup must leave no archive behind.
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.qvb"}).isEmpty());
  close(silent);
}

// The account has rights only on its own schema. Its password goes in through velmora's third
// argument, and all 12 routines created must have this account as definer.
TEST(CommandLine, CreatesTheDatabaseWithAnAccountThatHasRightsOnItOnly) {
  QTemporaryDir dir;
  ConnectTestServer();
  ExecSQL("DROP DATABASE IF EXISTS vt_cli_limited");
  ExecSQL("DROP USER IF EXISTS 'vt_cli_limited'@'%'");
  ExecSQL("CREATE USER 'vt_cli_limited'@'%' IDENTIFIED BY 'terbatas'");
  ExecSQL("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES, "
          "EXECUTE, CREATE ROUTINE, ALTER ROUTINE, TRIGGER ON `vt_cli_limited`.* TO 'vt_cli_limited'@'%'");
  // The last --user wins over the test server's account.
  const TRun r = velmora({"--create-database", "--database", "vt_cli_limited", "--user", "vt_cli_limited"}, dir.path(),
                         "terbatas");
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema='vt_cli_limited' "
                  "and definer='vt_cli_limited@%'"), 12);  // 10 procedures, 2 functions
  ExecSQL("DROP DATABASE IF EXISTS vt_cli_limited");
  ExecSQL("DROP USER 'vt_cli_limited'@'%'");
}
