// Restore files brought to `velmora --restore` as a shop's technician would: hostile, damaged and
// good ones, run through the program's own executable.
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "schema/SchemaScripts.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

const QString Live = "vt_rst";
// The least-rights account of the README: rights on the live database and those named after it.
const QString LimitedUser = "vt_rst_terbatas", LimitedPassword = "terbatas";

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

QByteArray readFile(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The databases of the server a restore of Live may make or leave (named after it); other test
// programs make and drop their own meanwhile on the same server.
QStringList databases() {
  QStringList names;
  for (const auto &row : OvDB->Fetch("select schema_name from information_schema.schemata where schema_name like "
                                     "'" + Live + "%' order by 1").rows)
    names << row[0].toString();
  return names;
}

// The accounts a restore of Live may make or leave: its loader (named by a hash of Live) and those
// named after Live.
QStringList accounts() {
  const QString loader = "velmora_pulih_" + QCryptographicHash::hash(Live.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  QStringList names;
  for (const auto &row : OvDB->Fetch("select concat(user, '@', host) from mysql.user where user='" + loader + "' "
                                     "or user like '" + Live + "%' order by 1").rows)
    names << row[0].toString();
  return names;
}

// Every file under folder, with its size.
QStringList filesUnder(const QString &folder) {
  QStringList files;
  QDir dir(folder);
  for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (f.isDir()) files << filesUnder(f.filePath());
    else files << f.filePath() + " " + QString::number(f.size());
  }
  return files;
}

// The live database of a small shop: seeded, a warehouse, an item and a sale of two lines.
void makeLiveDatabase() {
  ConnectTestServer();
  ExecSQL("DROP DATABASE IF EXISTS " + Live);
  CreateDatabase(OvDB, Live);
  ExecSQL("SET foreign_key_checks=0");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  ExecSQL("insert into jual (nonota, tanggal) values ('JL-1', now())");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang) values ('JL-1', 1, 'B1'), ('JL-1', 2, 'B2')");
  ExecSQL("SET foreign_key_checks=1");
  ExecSQL("DROP USER IF EXISTS '" + LimitedUser + "'@'%'");
  ExecSQL("CREATE USER '" + LimitedUser + "'@'%' IDENTIFIED BY '" + LimitedPassword + "'");
  ExecSQL("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES, "
          "EXECUTE, CREATE ROUTINE, ALTER ROUTINE, TRIGGER ON `vt\\_rst%`.* TO '" + LimitedUser + "'@'%'");
  ConnectTestServer();  // no current database: this test's connection is no other workstation
}

// A packed archive of the given dump and, when counts is not null, the row counts beside it.
void packArchive(const QString &folder, const QString &archive, const QByteArray &dump, const QByteArray *counts) {
  QDir(folder).mkpath("pack");
  const QString dumpFile = folder + "/pack/backupdatabase.sql", countsFile = folder + "/pack/jumlahbaris.txt";
  writeFile(dumpFile, dump);
  QStringList files{dumpFile};
  if (counts) {
    writeFile(countsFile, *counts);
    files << countsFile;
  }
  PackFiles(files, archive);
  QDir(folder + "/pack").removeRecursively();
}

// One zlib stream of size zero bytes, compressed by the stream itself (no buffer of that size).
QByteArray zeros(qint64 size) {
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  QByteArray in(1 << 20, '\0'), out;
  QByteArray buf(1 << 16, Qt::Uninitialized);
  for (qint64 left = size; left > 0 || z.avail_in > 0;) {
    const qint64 n = qMin<qint64>(left, in.size());
    z.next_in = reinterpret_cast<Bytef *>(in.data());
    z.avail_in = uInt(n);
    left -= n;
    do {
      z.next_out = reinterpret_cast<Bytef *>(buf.data());
      z.avail_out = uInt(buf.size());
      deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out += buf.left(buf.size() - int(z.avail_out));
    } while (z.avail_out == 0);
    if (left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

QByteArray le32(qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); }

// The dump with the first match of pattern replaced.
QByteArray edited(const QByteArray &dump, const QString &pattern, const QString &replacement) {
  const QString text = QString::fromUtf8(dump);
  const QRegularExpressionMatch m = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text);
  EXPECT_TRUE(m.hasMatch()) << pattern.toStdString();
  QString out = text;
  return out.replace(m.capturedStart(), m.capturedLength(), replacement).toUtf8();
}

class Restore : public ::testing::Test {
protected:
  void SetUp() override {
    makeLiveDatabase();
    ASSERT_TRUE(m_temp.isValid() && m_files.isValid() && m_work.isValid());
    m_env.insert("TEMP", m_temp.path());
    const TRun r = velmora({"--backup", m_files.path()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList archives = QDir(m_files.path()).entryList({"*.sql.qvb"});
    ASSERT_EQ(archives.size(), 1);
    m_good = m_files.filePath(archives[0]);
    QTemporaryDir unpacked;
    UnpackFiles(m_good, unpacked.path());
    m_dump = readFile(unpacked.filePath("backupdatabase.sql"));
    m_counts = readFile(unpacked.filePath("jumlahbaris.txt"));
  }

  // The program on the live database, as the test server's administrator or the least-rights account.
  TRun velmora(const QStringList &args, bool limited = false) {
    return RunVelmora(args + QStringList{"--database", Live}, m_work.path(), limited ? LimitedPassword : QString(), m_env);
  }

  QTemporaryDir m_temp, m_files, m_work;
  QProcessEnvironment m_env;
  QString m_good;
  QByteArray m_dump, m_counts;
};

}  // namespace

// Each file is refused with exit 1 and the message of a restore that changed nothing, and nothing
// changed indeed: the live database's tables, rows, routines and triggers, the list of databases
// and accounts, and no file outside the restore's scratch folder (which is gone again). Run by the
// server's administrator (the load runs under an account confined to the scratch database) and by
// the least-rights account (which may not make one: the file is read before it runs).
TEST_F(Restore, HostileAndDamagedFilesLeaveEverythingAsItWas) {
  const QString marker = m_work.filePath("ditulis");
  const QByteArray touch = "touch " + marker.toUtf8();
  QByteArray bomb;  // states its real size: 1 GB of zeros in about 1 MB
  {
    const QByteArray name = "backupdatabase.sql";
    bomb = le32(1) + le32(name.size()) + name + le32(1 << 30) + zeros(qint64(1) << 30);
  }
  const QByteArray liveQ = "`" + Live.toUtf8() + "`";
  const char *const notADump = "bukan bagian dari backup database", *const clientCommand = "perintah klien",
                    *const otherDatabase = "menulis ke database lain";
  struct TCase {
    const char *file;
    QByteArray bytes;
    const char *message;         // after "Restore dibatalkan, database vt_rst tidak diubah."
    const char *limitedMessage;  // the same for the least-rights account
    bool withCounts = false;
  };
  const TCase cases[] = {
    {"drop-live.sql", "DROP DATABASE IF EXISTS " + liveQ + ";\nsampah;\n", "denied", notADump},
    {"use-kecil.sql", "use " + Live.toUtf8() + ";\nDROP TABLE jual;\n", "denied", notADump},
    {"use-spasi.sql", "   USE " + Live.toUtf8() + ";\nDROP TABLE jual;\n", "denied", notADump},
    {"backslash-u.sql", "\\u " + Live.toUtf8() + "\nDROP TABLE jual;\n", "denied", clientCommand},
    {"set-lalu-use.sql", "SET @x=1; USE " + Live.toUtf8() + ";\nDROP TABLE jual;\n", "denied", notADump},
    {"drop-berkualifikasi.sql", "DROP TABLE " + liveQ + ".`jual`;\n", "denied", otherDatabase},
    {"insert-berkualifikasi.sql",
     "INSERT INTO " + liveQ + ".`gudang` (idgudang, asalgudang) VALUES (99, 'ditanam');\n", "denied", otherDatabase},
    {"create-schema.sql", "CREATE SCHEMA vt_rst_lain;\n", "denied", notADump},
    {"shell-bang.sql", "\\! " + touch + "\n" + m_dump, "sandbox", clientCommand},
    {"shell-system.sql", "system " + touch + "\n" + m_dump, "sandbox", notADump},
    {"bom.qvb", bomb, "melebihi batas", "melebihi batas"},
    {"tanpa-kolom.sql", edited(m_dump, "^  `disknilai` [^\\n]*\\n", ""), "kolom beli.disknilai", "kolom beli.disknilai"},
    {"tanpa-kunci-unik.sql", edited(m_dump, ",\\n  UNIQUE KEY `uname` \\(`uname`\\)", ""), "kunci unik user.uname",
     "kunci unik user.uname"},
    {"tanpa-nomor.sql", edited(m_dump, "\\(3,'Penyesuaian',", "(3,'Lain',"), "penomoran Penyesuaian",
     "penomoran Penyesuaian"},
    {"tanpa-baris-jual.qvb", edited(m_dump, ",\\n?\\('JL-1',2,'B2'[^)]*\\)", ""), "baris tabel jualdetail (1 dari 2)",
     "baris tabel jualdetail (1 dari 2)", true},
  };
  for (const TCase &c : cases) {
    const QString file = m_files.filePath(c.file);
    if (c.withCounts) packArchive(m_files.path(), file, c.bytes, &m_counts);
    else writeFile(file, c.bytes);
  }
  const QString before = DatabaseFingerprint(Live);
  const QStringList databasesBefore = databases(), accountsBefore = accounts(), workBefore = filesUnder(m_work.path());
  ASSERT_FALSE(before.isEmpty());
  for (const bool limited : {false, true}) {
    const QStringList account = limited ? QStringList{"--user", LimitedUser} : QStringList{};
    for (const TCase &c : cases) {
      const std::string name = std::string(c.file) + (limited ? " (least rights)" : "");
      const TRun r = velmora(QStringList{"--restore", m_files.filePath(c.file)} + account, limited);
      EXPECT_EQ(r.status, 1) << name;
      EXPECT_TRUE(r.err.startsWith("Gagal: Restore dibatalkan, database vt_rst tidak diubah.")) << name << ": " << r.err.toStdString();
      EXPECT_TRUE(r.err.contains(limited ? c.limitedMessage : c.message)) << name << ": " << r.err.toStdString();
      EXPECT_EQ(DatabaseFingerprint(Live), before) << name;
      EXPECT_EQ(databases(), databasesBefore) << name;
      EXPECT_EQ(accounts(), accountsBefore) << name;
      EXPECT_FALSE(QFile::exists(marker)) << name;
      EXPECT_EQ(filesUnder(m_work.path()), workBefore) << name;
      EXPECT_EQ(filesUnder(m_temp.path()), QStringList()) << name;
    }
  }

  // The good backup restores, for both accounts: the sale and warehouse of the backup, nothing
  // newer, nothing left over.
  for (const bool limited : {false, true}) {
    ExecSQL("insert into " + Live + ".gudang (idgudang, asalgudang) values (2, 'Lebih baru')");
    const QStringList account = limited ? QStringList{"--user", LimitedUser} : QStringList{};
    const TRun r = velmora(QStringList{"--restore", m_good} + account, limited);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Selesai: vt_rst dipulihkan dari ")) << r.out.toStdString();
    EXPECT_EQ(count("select count(*) from " + Live + ".gudang"), 1);
    EXPECT_EQ(count("select count(*) from " + Live + ".jualdetail"), 2);
    EXPECT_EQ(databases(), databasesBefore);
    EXPECT_EQ(accounts(), accountsBefore);
    EXPECT_EQ(filesUnder(m_temp.path()), QStringList());
  }
}

// An archive of an older version, without row counts, still restores (checked by its schema).
TEST_F(Restore, AnArchiveWithoutRowCountsRestores) {
  const QString old = m_files.filePath("lama.qvb");
  packArchive(m_files.path(), old, m_dump, nullptr);
  const TRun r = velmora({"--restore", old});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

// What an interrupted restore left (its scratch databases, its account) goes with the next one.
TEST_F(Restore, ALaterRestoreRemovesWhatAnInterruptedOneLeft) {
  const QStringList databasesBefore = databases(), accountsBefore = accounts();
  for (const char *suffix : {"_pulih", "_lama", "_acuan"}) ExecSQL("create database " + Live + suffix);
  const QString loader = "velmora_pulih_" +
                         QCryptographicHash::hash(Live.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  ExecSQL("create user '" + loader + "'@'komputer-lain' identified by 'x'");
  const TRun r = velmora({"--restore", m_good});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(databases(), databasesBefore);
  EXPECT_EQ(accounts(), accountsBefore);
}

// Another workstation on the database: refused, naming it, unless asked for on the command line; a
// transaction it holds open makes the swap give up after a bounded wait, changing nothing.
TEST_F(Restore, OtherWorkstationsAndTheirOpenTransactions) {
  TOvDB till;
  const TTestServer s = TestServer();
  till.ConnectTo(s.host, s.port, s.user, s.password, Live);
  const QString before = DatabaseFingerprint(Live);
  TRun r = velmora({"--restore", m_good});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("Komputer lain masih terhubung ke database vt_rst: " + s.user + "@")) << r.err.toStdString();
  EXPECT_EQ(DatabaseFingerprint(Live), before);

  till.Execute("start transaction");
  till.Fetch("select * from gudang for update");
  r = velmora({"--restore", m_good, "--even-if-connected"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains("sedang dipakai oleh komputer lain")) << r.err.toStdString();
  EXPECT_LT(r.milliseconds, 60000);
  till.Execute("rollback");
  EXPECT_EQ(DatabaseFingerprint(Live), before);
  EXPECT_EQ(databases().filter(QRegularExpression("^vt_rst_")), QStringList());

  // Its work done, the same workstation still connected: the restore goes ahead when asked.
  r = velmora({"--restore", m_good, "--even-if-connected"});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Peringatan: komputer lain masih terhubung")) << r.err.toStdString();
  EXPECT_EQ(till.GetSQLValue("select count(*) from jualdetail", NFieldKind::fkInteger).toInt(), 2);
}

// The archive is a new file readable by its owner only; a link planted at its name is replaced, and
// what it pointed to stays untouched.
TEST_F(Restore, TheBackupArchiveIsPrivateAndFollowsNoPlantedLink) {
  QTemporaryDir folder;
  const QString victim = m_work.filePath("korban.txt");
  writeFile(victim, "jangan ditimpa");
  const QDateTime now = QDateTime::currentDateTime();
  const TTestServer s = TestServer();
  for (int minute = 0; minute < 3; ++minute) {
    const QString name = TOvDB::BackupFileName(folder.path(), s.host, s.port, Live, now.addSecs(60 * minute)) + ".qvb";
    ASSERT_TRUE(QFile::link(victim, name));
  }
  const TRun r = velmora({"--backup", folder.path()});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(readFile(victim), "jangan ditimpa");
  const QString archive = r.out.mid(QString("Selesai: ").size()).trimmed();
  const QFileInfo info(archive);
  EXPECT_FALSE(info.isSymLink());
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(archive).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(QDir(folder.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A server that freezes in the middle of a restore (its process stopped): the restore ends with an
// error within its bounded waits, and once the server is back the next restore cleans up and works.
TEST(RestoreFrozenServer, EndsWithinItsWaitsAndTheNextRestoreCleansUp) {
  TPrivateServer server;
  ASSERT_TRUE(server.Ready()) << server.Problem().toStdString();
  ASSERT_TRUE(server.Start()) << server.Problem().toStdString();
  TOvDB db;
  db.ConnectTo("127.0.0.1", server.Port(), "root", "", "");
  CreateDatabase(&db, Live);
  // Rows enough for the load to take a while.
  db.Execute("insert into " + Live + ".applog (aname, alog) select 'uji', repeat('x', 200) from seq_1_to_200000");
  db.ConnectTo("127.0.0.1", server.Port(), "root", "", "");  // no current database: no other workstation
  QTemporaryDir files, work;
  QProcessEnvironment env;
  env.insert("VELMORA_DB_PASSWORD", "");
  const QStringList on{"--host", "127.0.0.1", "--port", QString::number(server.Port()), "--user", "root", "--database", Live};
  TRun r = RunVelmora(QStringList{"--backup", files.path()} + on, work.path(), {}, env);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QString archive = files.filePath(QDir(files.path()).entryList({"*.qvb"}).value(0));

  QProcess restore;
  QProcessEnvironment restoreEnv = QProcessEnvironment::systemEnvironment();
  restoreEnv.insert("VELMORA_DB_PASSWORD", "");
  restoreEnv.remove("DISPLAY");
  restore.setProcessEnvironment(restoreEnv);
  restore.start(AppPath + "velmora", QStringList{"--restore", archive} + on);
  ASSERT_TRUE(restore.waitForStarted());
  // Frozen once the backup is being loaded beside the live database.
  bool loading = false;
  for (int i = 0; i < 6000 && !loading && restore.state() == QProcess::Running; ++i) {
    QThread::msleep(10);
    loading = db.GetSQLValue("select count(*) from information_schema.tables where table_schema='" + Live + "_pulih'",
                             NFieldKind::fkInteger).toInt() > 0;
  }
  ASSERT_TRUE(loading) << restore.readAllStandardError().toStdString();
  server.Freeze(true);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(restore.waitForFinished(120000));
  EXPECT_LT(clock.elapsed(), 45000);  // the load gives up after ClientStallSeconds without a byte
  EXPECT_EQ(restore.exitCode(), 1);
  const QString err = QString::fromLocal8Bit(restore.readAllStandardError());
  EXPECT_TRUE(err.startsWith("Gagal: Restore dibatalkan, database vt_rst tidak diubah.")) << err.toStdString();
  EXPECT_TRUE(err.contains("tidak menjawab")) << err.toStdString();
  server.Freeze(false);

  r = RunVelmora(QStringList{"--restore", archive} + on, work.path(), {}, env);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  db.ConnectTo("127.0.0.1", server.Port(), "root", "", "");
  EXPECT_EQ(db.GetSQLValue("select count(*) from information_schema.schemata where left(schema_name, 7)='vt_rst_'",
                           NFieldKind::fkInteger).toInt(), 0);
  EXPECT_EQ(db.GetSQLValue("select count(*) from mysql.user where left(user, 14)='velmora_pulih_'",
                           NFieldKind::fkInteger).toInt(), 0);
}
