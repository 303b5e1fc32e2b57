// A database of every earlier schema version is brought to the current one by the upgrade steps and
// then equals a database made new, with its data kept; a database newer than the program is refused;
// a step that fails or a workstation killed half way leaves the database whole.
#include "documents/DocumentKinds.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "schema/SchemaUpgrade.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString Fresh = "vt_schema_baru", Old = "vt_schema_lama";

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

QString fixture(const QString &name) {
  QFile f(QString(VELMORA_TESTS_DIR) + "/schema/fixtures/version1/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return QString::fromUtf8(f.readAll());
}

// The database as the first version's scripts made it, with a little of a shop's data.
void createFirstVersion(TOvDB *db, const QString &name) {
  db->Execute("drop database if exists " + name);
  db->Execute("create database " + name + " character set utf8 collate utf8_general_ci");
  db->Execute("use " + name);
  TScriptRunner(db).Run(fixture("create.sql"));
  TScriptRunner(db).Run(fixture("keys.sql"));
  TScriptRunner procedures(db);
  procedures.Delimiter = "$$";
  procedures.Run(fixture("procedures.sql"));
  TScriptRunner(db).Run("SET FOREIGN_KEY_CHECKS=0;" + fixture("truncate_seed.sql") + ";SET FOREIGN_KEY_CHECKS=1;");
  TScriptRunner(db).Run(fixture("rights.sql"));
  InitTempNomor(db);
  db->Execute("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  db->Execute("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  db->Execute("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi Bubuk', 1)");
  db->Execute("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
              "values ('A', 1, 1, 'BL0000001', '2024-01-02', 40, 2)");
  db->Execute("insert into returjual_detail values ('RJ1', 'A', 1, 1, ''), ('RJ1', 'A', 1, 1, '')");
}

// What information_schema tells of a database: tables, columns, keys, foreign keys, procedures,
// triggers, and the rights and steps it holds.
QStringList fingerprint(const QString &schema) {
  const QString q = QuoteText(schema);
  const std::pair<const char *, QString> parts[] = {
    {"tabel", "select table_name, engine, table_collation from information_schema.tables where table_schema=" + q},
    {"kolom", "select table_name, column_name, ordinal_position, column_type, is_nullable, ifnull(column_default, '-'), "
              "extra, ifnull(collation_name, '-') from information_schema.columns where table_schema=" + q},
    {"indeks", "select table_name, index_name, non_unique, seq_in_index, column_name from information_schema.statistics "
               "where table_schema=" + q},
    {"relasi", "select table_name, constraint_name, referenced_table_name, update_rule, delete_rule "
               "from information_schema.referential_constraints where constraint_schema=" + q},
    {"kolom relasi", "select table_name, constraint_name, column_name, ifnull(referenced_column_name, '-') "
                     "from information_schema.key_column_usage where table_schema=" + q},
    {"prosedur", "select routine_name, routine_type, routine_comment, md5(routine_definition), security_type "
                 "from information_schema.routines where routine_schema=" + q},
    {"trigger", "select trigger_name, event_manipulation, event_object_table, md5(action_statement) "
                "from information_schema.triggers where trigger_schema=" + q},
    {"hak", "select idlevel, idmenu, status, tambah, ubah, hapus, cetak from " + schema + ".user_hakakses"},
    {"versi", "select versi, langkah from " + schema + ".versi_skema"},
  };
  QStringList rows;
  for (const auto &[what, sql] : parts) {
    QStringList part;
    for (const auto &row : OvDB->Fetch(sql).rows) {
      QStringList values;
      for (const QVariant &v : row) values << v.toString();
      part << QString(what) + ": " + values.join(" | ");
    }
    part.sort();
    rows << part;
  }
  return rows;
}

}  // namespace

class SchemaUpgrade : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ConnectTestServer();
    CreateDatabase(OvDB, Fresh);
    freshPrint = new QStringList(fingerprint(Fresh));
  }
  static void TearDownTestSuite() {
    delete freshPrint;
    ConnectTestServer();
    OvDB->Execute("drop database if exists " + Fresh);
    OvDB->Execute("drop database if exists " + Old);
  }
  void SetUp() override {
    ConnectTestServer();
    OvDB->Database = Old;
    createFirstVersion(OvDB, Old);
  }
  QStringList backups() const { return QDir(settings.Folder()).entryList({"*.sql"}); }
  TScratchSettings settings;  // the backup folder
  static QStringList *freshPrint;
};
QStringList *SchemaUpgrade::freshPrint = nullptr;

TEST_F(SchemaUpgrade, EveryEarlierVersionIsBroughtToTheCurrentOneKeepingItsData) {
  const QVector<TUpgradeStep> steps = UpgradeSteps();
  ASSERT_GE(steps.size(), 5);
  EXPECT_EQ(SchemaVersion(steps), steps.last().version);
  for (int version = 1; version < SchemaVersion(steps); ++version) {
    SCOPED_TRACE(version);
    if (version > 1) {
      createFirstVersion(OvDB, Old);
      UpgradeSchema(OvDB, {}, steps.mid(0, version - 1));  // a database a program of that version made
    }
    ASSERT_EQ(DatabaseVersion(OvDB), version);
    for (const QString &f : backups()) QFile::remove(QDir(settings.Folder()).filePath(f));

    ApplyKeys(OvDB);  // as every connect does
    EXPECT_EQ(DatabaseVersion(OvDB), SchemaVersion(steps));
    const QStringList upgraded = fingerprint(Old);
    for (const QString &row : *freshPrint) EXPECT_TRUE(upgraded.contains(row)) << "missing " << row.toStdString();
    for (const QString &row : upgraded) EXPECT_TRUE(freshPrint->contains(row)) << "extra " << row.toStdString();
    // The data came along, and the database as it was before is in the backup folder.
    EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='A'").toString(), "Kopi Bubuk");
    EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 40);
    EXPECT_EQ(count("select count(distinct idbaris) from returjual_detail"), 2);
    EXPECT_EQ(count("select count(*) from `user` where pwd=md5('')"), 2);
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(backups()[0].endsWith(QString("_versi%1.sql").arg(version))) << backups()[0].toStdString();

    ApplyKeys(OvDB);  // the next connect finds nothing to do and takes no backup
    EXPECT_EQ(backups().size(), 1);
  }
}

TEST_F(SchemaUpgrade, ADatabaseNewerThanTheProgramIsRefusedWithWhatToDo) {
  ApplyKeys(OvDB);
  ExecSQL("insert into versi_skema (versi, langkah, dipasang) values (" + QString::number(SchemaVersion() + 1) +
          ", 'dari_program_baru', now())");
  try {
    ApplyKeys(OvDB);
    ADD_FAILURE() << "an older program worked on a newer database";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), QString("Program ini versi %1 lebih lama dari database versi %2; perbarui program di "
                                   "komputer ini").arg(SchemaVersion()).arg(SchemaVersion() + 1));
  }
  EXPECT_EQ(backups().size(), 1);  // only the one of the upgrade above
}

// A step the database refuses (here a statement on a missing table after one that did its work):
// the database is put back from the backup at the version it had, with its procedures and stock
// balance, and the message says so.
TEST_F(SchemaUpgrade, AFailedStepLeavesTheDatabaseAtItsVersionFromTheBackup) {
  QVector<TUpgradeStep> steps = UpgradeSteps();
  const int current = SchemaVersion(steps);
  UpgradeSchema(OvDB, {}, steps.mid(0, 2));
  steps.push_back({current + 1, "uji_gagal",
                   "create table if not exists uji_gagal (a int primary key);\n"
                   "update barang set nama='Diubah';\n"
                   "insert into tabel_yang_tidak_ada values (1);"});
  try {
    UpgradeSchema(OvDB, {}, steps);
    ADD_FAILURE() << "the failed step was not reported";
  } catch (const EOvError &e) {
    EXPECT_TRUE(e.message().contains(QString("Pembaruan database ke versi %1 (uji_gagal) gagal").arg(current + 1)));
    EXPECT_TRUE(e.message().contains("Database dikembalikan ke versi 3 dari backup")) << e.message().toStdString();
  }
  ExecSQL("use " + Old);
  EXPECT_EQ(DatabaseVersion(OvDB), 3);
  EXPECT_EQ(count("select count(*) from information_schema.tables where table_schema=database() and "
                  "table_name in ('uji_gagal', 'jual_bayar')"), 0);
  EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='A'").toString(), "Kopi Bubuk");
  // The balance's three, and the two that stamp it with the change counter.
  EXPECT_EQ(count("select count(*) from information_schema.triggers where trigger_schema=database()"), 5);
  EXPECT_EQ(StokSaldoMismatches(), 0);
  ApplyKeys(OvDB);  // the program's own steps still go on
  EXPECT_EQ(DatabaseVersion(OvDB), current);
}

// The program's steps and one more that takes two seconds half way.
QVector<TUpgradeStep> stepsWithASlowOne() {
  QVector<TUpgradeStep> steps = UpgradeSteps();
  steps.push_back({SchemaVersion(steps) + 1, "uji_lambat",
                   "create table if not exists uji_a (a int primary key);\n"
                   "do sleep(2);\n"
                   "create table if not exists uji_b (b int primary key);"});
  return steps;
}

// Another workstation, run as a program of its own by the test below: it upgrades the database
// VELMORA_UPGRADE_WORKSTATION names.
TEST(SchemaUpgradeWorkstation, Upgrades) {
  const QString database = qEnvironmentVariable("VELMORA_UPGRADE_WORKSTATION");
  if (database.isEmpty()) GTEST_SKIP() << "started by SchemaUpgrade.AnUpgradeKilledHalfWayIsFinishedByTheNextConnect";
  const TTestServer s = TestServer();
  OvDB->ConnectTo(s.host, s.port, s.user, s.password, database);
  UpgradeSchema(OvDB, {}, stepsWithASlowOne());
}

// A workstation killed in the middle of a step: its claim goes with its connection, and the next
// workstation runs the step again whole and records it.
TEST_F(SchemaUpgrade, AnUpgradeKilledHalfWayIsFinishedByTheNextConnect) {
  const QVector<TUpgradeStep> steps = stepsWithASlowOne();
  const int current = SchemaVersion(steps) - 1;
  QProcess workstation;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELMORA_UPGRADE_WORKSTATION", Old);
  workstation.setProcessEnvironment(env);
  workstation.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SchemaUpgradeWorkstation.*"});
  ASSERT_TRUE(workstation.waitForStarted());
  QElapsedTimer waited;
  waited.start();
  while (count("select count(*) from information_schema.processlist where info like 'do sleep%'") == 0) {
    ASSERT_LT(waited.elapsed(), 60000) << "the other workstation never reached the slow step";
    QThread::msleep(20);
  }
  workstation.kill();
  workstation.waitForFinished();
  EXPECT_EQ(count("select count(*) from information_schema.tables where table_schema=database() and table_name='uji_b'"), 0);
  EXPECT_EQ(DatabaseVersion(OvDB), current);
  EXPECT_EQ(count("select count(*) from pembaruan where nama='skema' and oleh is not null"), 1);  // left by the killed one

  UpgradeSchema(OvDB, {}, steps);
  EXPECT_EQ(DatabaseVersion(OvDB), current + 1);
  EXPECT_EQ(count("select count(*) from information_schema.tables where table_schema=database() and "
                  "table_name in ('uji_a', 'uji_b')"), 2);
  EXPECT_EQ(count("select count(*) from pembaruan where nama='skema' and oleh is not null"), 0);
}
