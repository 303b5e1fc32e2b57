#include "access/Menus.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "schema/SchemaScripts.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <mysqld_error.h>

namespace {

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

struct TReported {
  QStringList messages, statements;
  TScriptErrorReport report() {
    return [this](const QString &m, const QString &s) { messages << m; statements << s; };
  }
};

// The login query of the login dialog.
QString loginSql(const QString &uname, const QString &password) {
  return " select u.*, h.* from user u  left join user_hakakses h on h.idlevel=u.idlevel  where u.aktif =1 "
         "      and u.uname = " + QuoteText(uname) + "     and u.pwd=md5(" + QuoteText(password) + ")";
}

}  // namespace

TEST(ScriptSplitting, DelimitersInsideQuotesAndCommentsStay) {
  struct Case {
    QString script, delimiter;
    QStringList expected;
  };
  const Case cases[] = {
    {"select 1; select 2;", ";", {"select 1", "select 2"}},
    {"insert into t values ('a;b', \"c;d\", 'it''s;');\n", ";", {"insert into t values ('a;b', \"c;d\", 'it''s;')"}},
    {"/* one; two */ select 1;\n-- trailing; comment\n", ";", {"/* one; two */ select 1"}},
    {"select `odd;name` from t", ";", {"select `odd;name` from t"}},
    {"CREATE PROCEDURE p() BEGIN select 1; select 2; END $$\n\nCREATE PROCEDURE q() BEGIN END $$", "$$",
     {"CREATE PROCEDURE p() BEGIN select 1; select 2; END", "CREATE PROCEDURE q() BEGIN END"}},
    {" ;; \n", ";", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(SplitScript(c.script, c.delimiter), c.expected) << c.script.toStdString();
}

class SchemaScripts : public ::testing::Test {
protected:
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override { EmptyDatabase(OvDB); }
};

TEST_F(SchemaScripts, CreatedDatabaseIsComplete) {
  // The script's tables, the stock balance, the tills' sale references, the sales' payments, the four
  // tables of cashier shifts, the upgrade claim, the steps applied, the reports' remembered filters,
  // daily sales, sales per cashier and hour, daily stock movements, monthly sales and stock movements,
  // the catalogue's change counter and its log of lost rows, the tills' blocks of numbers and their
  // unused numbers, the sales rung up offline.
  EXPECT_EQ(count("select count(*) from information_schema.tables where table_schema=database()"), 53);
  // The balance's three, the cost written with each row and the daily sales' three.
  EXPECT_EQ(count("select count(*) from information_schema.triggers where trigger_schema=database() "
                  "and event_object_table='kartu_stok'"), 7);
  EXPECT_EQ(GetSQLValue("select default_collation_name from information_schema.schemata where schema_name=database()",
                        NFieldKind::fkString).toString(), "utf8mb3_general_ci");
  // Made for the account that created the database, running with the caller's rights.
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() "
                  "and definer=current_user() and security_type='INVOKER'"), 12);  // 10 procedures, 2 functions
  EXPECT_EQ(count("select count(*) from information_schema.statistics where table_schema=database() "
                  "and index_name like 'ix\\_%'"), 29);  // ix_barang_tanggal has three columns; shifts add four, reports two,
                                          // the change counter four, the blocks of numbers four (their
                                          // drawing's token), the offline sales one
  EXPECT_EQ(count("select count(*) from jenistransaksi"), 6);
  EXPECT_EQ(count("select count(*) from termin"), 8);
  EXPECT_EQ(count("select count(*) from stoktaking_tipe"), 5);
  EXPECT_EQ(count("select count(*) from tempnomor where noakhir=0"), 7);
  EXPECT_EQ(count("select count(*) from user_hakakses where idlevel=1 and status+tambah+ubah+hapus+cetak=5"), MenuCount);
  EXPECT_EQ(count("select count(*) from user_hakakses where idlevel=2 and idmenu=15 and status+tambah+ubah+hapus+cetak=5"), 1);
  EXPECT_EQ(count("select count(*) from applog"), 0);
}

TEST_F(SchemaScripts, CreatingOverAnExistingDatabaseStopsAtTheFirstTable) {
  ExecSQL("update tempnomor set noakhir=5 where prefix='JL'");
  TReported reported;
  try {
    CreateDatabase(OvDB, TestServer().database, reported.report());
    FAIL() << "created over existing tables";
  } catch (const EDatabaseError &e) {
    EXPECT_EQ(e.code(), unsigned(ER_TABLE_EXISTS_ERROR));
  }
  ASSERT_EQ(reported.messages.size(), 1);
  EXPECT_TRUE(reported.messages[0].contains("applog")) << reported.messages[0].toStdString();
  EXPECT_TRUE(reported.statements[0].contains("CREATE TABLE `applog`"));
  EXPECT_EQ(count("select noakhir from tempnomor where prefix='JL'"), 5);  // nothing after it ran
  EXPECT_EQ(count("select @@foreign_key_checks"), 1);  // the script's SET FOREIGN_KEY_CHECKS=0 is undone
}

TEST_F(SchemaScripts, RunnerStopsAtTheFirstRefusedStatementAndReportsIt) {
  TReported reported;
  TScriptRunner runner(OvDB, reported.report());
  EXPECT_THROW(runner.Run("insert into gudang values (1,'A');\n"
                          "insert into gudang (idgudang, nosuch) values (2,'B');\n"
                          "insert into gudang values (3,'C');"), EDatabaseError);
  EXPECT_EQ(reported.statements, QStringList{"insert into gudang (idgudang, nosuch) values (2,'B')"});
  EXPECT_TRUE(reported.messages[0].contains("nosuch"));
  EXPECT_EQ(count("select count(*) from gudang"), 1);
}

TEST_F(SchemaScripts, KeysGoOnOnceAndOnlyOnThisProgramsDatabases) {
  // A database of version 2: without the keys of step 3, with the item index of the sale lines.
  ExecSQL("drop index ix_barang_tanggal on kartu_stok");
  ExecSQL("create index kodebarang on jualdetail (kodebarang)");
  ExecSQL("delete from versi_skema where versi >= 3");
  ApplyKeys(OvDB);
  ApplyKeys(OvDB);
  EXPECT_EQ(count("select count(*) from information_schema.statistics where table_schema=database() "
                  "and table_name='kartu_stok' and index_name='ix_barang_tanggal' and seq_in_index=1"), 1);
  // The item index of an older version's sale lines goes; the item's key keeps an index.
  EXPECT_EQ(count("select count(*) from information_schema.statistics where table_schema=database() "
                  "and table_name='jualdetail' and index_name in ('kodebarang', 'kodebarang_2') and seq_in_index=1"), 1);

  ExecSQL("create database if not exists vt_schema_other");
  ExecSQL("use vt_schema_other");
  EXPECT_NO_THROW(ApplyKeys(OvDB));  // no tables of ours: nothing to do
  ExecSQL("drop database vt_schema_other");
  ConnectToTestDatabase(OvDB);
}

TEST_F(SchemaScripts, APasswordColumnOfAnOlderVersionIsWidenedForHashesKeepingItsDigests) {
  const QString length = "select character_maximum_length from information_schema.columns where "
                         "table_schema=database() and table_name='user' and column_name='pwd'";
  EXPECT_EQ(count(length), 255);
  ExecSQL("alter table `user` modify `pwd` varchar(50) default null");
  ExecSQL("delete from versi_skema where versi >= 2");  // a database of the first version
  ApplyKeys(OvDB);
  EXPECT_EQ(count(length), 255);
  EXPECT_EQ(count("select count(*) from `user` where pwd=md5('')"), 2);
}

TEST_F(SchemaScripts, StockBalanceFollowsEveryChangeOfTheCard) {
  auto saldo = [](const char *item, int gudang) {
    return GetSQLValue(QString("select stok from kartu_stok_saldo where kodebarang='%1' and idgudang=%2").arg(item).arg(gudang),
                       NFieldKind::fkFloat).toDouble();
  };
  struct Step {
    const char *sql;
    double a1, a2, b1;  // expected balance of A in warehouses 1 and 2, of B in 1
  };
  const Step steps[] = {
    {"insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out) values "
     "('A',1,1,'BL1','2024-01-01',10.5,0), ('A',1,2,'JL1','2024-01-02',0,3), ('A',2,1,'BL1','2024-01-01',4,0)", 7.5, 4, 0},
    // A line with a null quantity adds nothing, as the card's own sum does.
    {"insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out) values "
     "('A',1,3,'JL2','2024-01-03',null,5)", 7.5, 4, 0},
    {"update kartu_stok set stok_out=1 where kodetransaksi='JL1'", 9.5, 4, 0},
    {"update kartu_stok set stok_in=2 where kodetransaksi='JL2'", 6.5, 4, 0},
    // A line moved to another item and warehouse leaves the old pair and reaches the new one.
    {"update kartu_stok set kodebarang='B', idgudang=1, nourut=9 where kodebarang='A' and idgudang=2", 6.5, 0, 4},
    {"delete from kartu_stok where kodetransaksi='BL1'", -4, 0, 0},
    {"delete from kartu_stok", 0, 0, 0},
  };
  for (const Step &step : steps) {
    ExecSQL(step.sql);
    EXPECT_DOUBLE_EQ(saldo("A", 1), step.a1) << step.sql;
    EXPECT_DOUBLE_EQ(saldo("A", 2), step.a2) << step.sql;
    EXPECT_DOUBLE_EQ(saldo("B", 1), step.b1) << step.sql;
    EXPECT_EQ(StokSaldoMismatches(), 0) << step.sql;
  }

  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in) "
          "values ('A',1,1,'BL1','2024-01-01',10)");
  EmptyDatabase(OvDB);  // the truncate of the card fires no triggers
  EXPECT_EQ(count("select count(*) from kartu_stok_saldo"), 0);
}

TEST_F(SchemaScripts, ApplyKeysCountsTheBalanceWhenItsTriggersAreMissing) {
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out) values "
          "('A',1,1,'BL1','2024-01-01',10,0)");
  DropStokSaldoTriggers(OvDB);  // as before a bulk load
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out) values "
          "('A',1,2,'JL1','2024-01-02',0,3), ('B',2,1,'BL1','2024-01-01',6,0)");
  EXPECT_GT(StokSaldoMismatches(), 0);

  ApplyKeys(OvDB);
  EXPECT_EQ(StokSaldoMismatches(), 0);
  ExecSQL("delete from kartu_stok where kodetransaksi='JL1'");  // the triggers are back
  EXPECT_EQ(StokSaldoMismatches(), 0);
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 10);

  // Emptying a database of a version without the balance installs it.
  DropStokSaldoTriggers(OvDB);
  ExecSQL("drop table kartu_stok_saldo");
  EXPECT_NO_THROW(EmptyDatabase(OvDB));
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in) "
          "values ('A',1,1,'BL1','2024-01-01',4)");
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 4);
}

TEST_F(SchemaScripts, ABalanceOfAnOlderVersionGetsTheCardsLastLineWhenTheProgramConnects) {
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out) values "
          "('A',1,1,'BL1','2024-01-01',10,0), ('A',1,2,'JL1','2024-01-02',0,3), ('B',2,7,'BL1','2024-01-01',6,0)");
  ExecSQL("alter table kartu_stok_saldo drop column nourut");
  ApplyKeys(OvDB);
  EXPECT_EQ(count("select nourut from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 2);
  EXPECT_EQ(count("select nourut from kartu_stok_saldo where kodebarang='B' and idgudang=2"), 7);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(SchemaScripts, EmptiedDatabaseStillLetsBothSeededUsersWork) {
  ExecSQL("insert into applog (aname, aver) values ('velmora', '2.0')");
  ExecSQL("insert into gudang values (1, 'Toko')");
  ExecSQL("delete from user_hakakses");
  ExecSQL("delete from tempnomor where prefix='JP'");
  ExecSQL("update tempnomor set noakhir=41");

  TReported reported;
  EmptyDatabase(OvDB, reported.report());
  EXPECT_TRUE(reported.messages.isEmpty());

  EXPECT_EQ(count("select count(*) from gudang"), 0);
  EXPECT_EQ(count("select count(*) from applog"), 1);  // left alone

  auto admin = OpenQuery(loginSql("admin", ""));
  EXPECT_EQ(admin->RecordCount(), MenuCount);
  for (admin->First(); !admin->Eof(); admin->Next())
    EXPECT_EQ(admin->AsInteger("status") + admin->AsInteger("hapus") + admin->AsInteger("cetak"), 3);
  auto kasir = OpenQuery(loginSql("kasir", ""));
  ASSERT_EQ(kasir->RecordCount(), 1);
  EXPECT_EQ(kasir->AsInteger("idmenu"), 15);
  EXPECT_EQ(kasir->AsInteger("status"), 1);
  EXPECT_EQ(OpenQuery(loginSql("kasir", "x"))->RecordCount(), 0);

  EXPECT_EQ(NewDocumentNumber(dkPenjualanPOS), "JP0000001");
  EXPECT_EQ(NewDocumentNumber(dkJual), "JL0000001");
}

TEST_F(SchemaScripts, ReferentialRulesOfTheSchemaHold) {
  ExecSQL("insert into user_level values (3, 'Gudang')");
  ExecSQL("insert into user_hakakses (idlevel, idmenu, status) values (3, 8, 1)");
  ExecSQL("delete from user_level where idlevel=3");
  EXPECT_EQ(count("select count(*) from user_hakakses where idlevel=3"), 0);  // cascades

  try {
    ExecSQL("delete from user_level where idlevel=2");  // still has the kasir user
    FAIL();
  } catch (const EDatabaseError &e) {
    EXPECT_EQ(e.code(), unsigned(ER_ROW_IS_REFERENCED_2));
  }
  try {
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, jenistransaksi) "
            "values ('A', 1, 1, 'X', now(), 7)");
    FAIL();
  } catch (const EDatabaseError &e) {
    EXPECT_EQ(e.code(), unsigned(ER_NO_REFERENCED_ROW_2));
  }
}

TEST_F(SchemaScripts, EveryTableIsInnoDBWithAPrimaryKeyAndNoRoutineLocks) {
  // What a cluster of servers needs to apply every change on every server.
  const TFetchedRows bad = OvDB->Fetch(
    "select t.table_name, t.engine from information_schema.tables t where t.table_schema=database() and "
    "(t.engine<>'InnoDB' or not exists (select 1 from information_schema.table_constraints c where "
    "c.table_schema=t.table_schema and c.table_name=t.table_name and c.constraint_type='PRIMARY KEY'))");
  QStringList tables;
  for (const auto &row : bad.rows) tables << row[0].toString() + " (" + row[1].toString() + ")";
  EXPECT_TRUE(tables.isEmpty()) << tables.join(", ").toStdString();
  // Table locks, user-level locks and temporary tables are not shared between the servers.
  const QString locks = "'(lock[[:space:]]+tables|get_lock|release_lock|temporary)'";
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() and "
                  "lower(routine_definition) regexp " + locks), 0);
  EXPECT_EQ(count("select count(*) from information_schema.triggers where trigger_schema=database() and "
                  "lower(action_statement) regexp " + locks), 0);
}

TEST_F(SchemaScripts, ReturnLinesOfAnOlderDatabaseGetTheirPrimaryKeyKeepingTheirRows) {
  for (const char *t : {"returjual_detail", "returbeli_detail"}) {
    SCOPED_TRACE(t);
    ExecSQL(QString("alter table %1 drop primary key, drop column idbaris").arg(t));
    ExecSQL(QString("insert into %1 values ('R1', 'A', 1, 1, ''), ('R1', 'A', 1, 1, '')").arg(t));
    ExecSQL("delete from versi_skema where versi >= 3");  // a database of version 2
    ApplyKeys(OvDB);
    EXPECT_EQ(count(QString("select count(distinct idbaris) from %1").arg(t)), 2);
    // Inserts without a column list and SELECT * do not see the new column.
    ExecSQL(QString("insert into %1 values ('R2', 'B', 1, 1, '')").arg(t));
    EXPECT_EQ(OvDB->Fetch(QString("select * from %1").arg(t)).fields.size(), 5);
    EXPECT_EQ(count(QString("select count(*) from %1").arg(t)), 3);
  }
}

TEST_F(SchemaScripts, UpgradeClaimIsGivenBackAndAStaleOneTakenOver) {
  // A workstation that died while upgrading left its claim a while ago.
  ExecSQL("replace into pembaruan (nama, oleh, mulai) values ('prosedur', 'x', now() - interval 5 minute)");
  ExecSQL("drop procedure sp_kode");
  ApplyKeys(OvDB);
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() "
                  "and routine_name='sp_kode'"), 1);
  EXPECT_EQ(count("select count(*) from pembaruan where nama='prosedur' and oleh is null"), 1);

  // One left on this server before it started again, a moment ago, under the id a live connection
  // (this one) has now: the holder went with the server, the claim is taken over at once.
  ExecSQL("replace into pembaruan (nama, oleh, mulai) values ('prosedur', concat_ws(' ', connection_id(), "
          "concat(@@hostname, ':', @@port, '/', unix_timestamp() - 100000000), current_user()), now())");
  ExecSQL("drop procedure sp_kode");
  EXPECT_NO_THROW(ApplyKeys(OvDB));
  EXPECT_EQ(count("select count(*) from information_schema.routines where routine_schema=database() "
                  "and routine_name='sp_kode'"), 1);
}
