/*
 * Integration tests that run the shared OvDB connection against a live database server. The suite
 * creates two related tables and a procedure once. Each test then starts from empty tables and
 * checks one area: the server clock and session mode, typed single values, round-tripping quoted
 * text, turning server errors into user messages, and connecting and reconnecting. It also covers
 * transactions that roll back when not committed, and a procedure's output parameter. Messages
 * shown by ShowDBError are captured by a TPresenterScope, which the tests read back as its last
 * text and detail.
 */
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "ui/OvMessages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// The tables and the procedure persist across tests, so every test must leave the connection
// usable or let SetUp restore it.
class Database : public ::testing::Test {
protected:
  // Runs once before the suite on a freshly emptied database, so the create statements cannot
  // collide with earlier objects.
  static void SetUpTestSuite() {
    ConnectEmptyTestDatabase();
    // The unique key on jabatan makes a second equal name fail, and its 50-character limit drives
    // the too-long cases below.
    ExecSQL("create table jabatan (idjabatan int(11) NOT NULL AUTO_INCREMENT, jabatan varchar(50) NOT NULL, "
            "catatan text, PRIMARY KEY (idjabatan), UNIQUE KEY jabatan (jabatan)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
    // The foreign key makes deleting a referenced jabatan fail.
    ExecSQL("create table karyawan (idkaryawan int NOT NULL AUTO_INCREMENT, nama varchar(50), idjabatan int, "
            "jeniskelamin enum('L','P'), "
            "PRIMARY KEY (idkaryawan), CONSTRAINT karyawan_fk FOREIGN KEY (idjabatan) REFERENCES jabatan (idjabatan)) "
            "ENGINE=InnoDB DEFAULT CHARSET=utf8");
    // A statement the error does not name a table of: the column is looked for in every table.
    ExecSQL("create procedure isi_jabatan(p text) insert into jabatan (jabatan) values (p)");
  }
  // A test that broke the shared connection may leave it down, so it is reopened and pointed at
  // the test database before any statement runs.
  void SetUp() override {
    if (!OvDB->Connected()) ConnectTestServer(), OvDB->Execute("USE " + TestServer().database);
    // Rows are deleted child first, since karyawan rows referencing jabatan would block deleting
    // jabatan.
    ExecSQL("delete from karyawan");
    ExecSQL("delete from jabatan");
  }
};

TEST_F(Database, ConnectsAndReadsServerClock) {
  EXPECT_TRUE(OvDB->Connected());
  QDateTime t = OvDB->GetServerTime();
  EXPECT_TRUE(t.isValid());
  // The server clock must be within two minutes of this machine, in either direction.
  EXPECT_LT(std::abs(t.secsTo(QDateTime::currentDateTime())), 120);
  // Splitting on commas matches the mode as a whole list entry rather than as part of a longer
  // name.
  EXPECT_EQ(GetSQLValue("select @@session.sql_mode", NFieldKind::fkString).toString().split(',').contains("NO_BACKSLASH_ESCAPES"), true);
  QString mode = GetSQLValue("select @@session.sql_mode", NFieldKind::fkString).toString();
  EXPECT_FALSE(mode.contains("ANSI_QUOTES"));
  EXPECT_FALSE(mode.contains("ONLY_FULL_GROUP_BY"));
}

// With no row, each kind yields its zero value, and the variant kind yields null rather than a
// default.
TEST_F(Database, GetSQLValueOnNoRowsGivesTheEmptyValueOfItsKind) {
  const QString none = "select jabatan from jabatan where 1=0";
  EXPECT_EQ(GetSQLValue(none, NFieldKind::fkString).toString(), "");
  EXPECT_EQ(GetSQLValue(none, NFieldKind::fkInteger).toLongLong(), 0);
  EXPECT_EQ(GetSQLValue(none, NFieldKind::fkBoolean).toBool(), false);
  EXPECT_EQ(GetSQLValue(none, NFieldKind::fkFloat).toDouble(), 0.0);
  EXPECT_TRUE(GetSQLValue(none, NFieldKind::fkVariant).isNull());
  EXPECT_EQ(GetSQLValue("select 42", NFieldKind::fkInteger).toLongLong(), 42);
  EXPECT_EQ(GetSQLValue("select 1.5", NFieldKind::fkFloat).toDouble(), 1.5);
}

// The values mix quotes, backslashes, comment markers, wildcards and multibyte text, and all of
// them must come back unchanged.
TEST_F(Database, HostileTextRoundTripsByteForByte) {
  const QStringList values = {"O'Brien", "\\' OR 1=1 #", "back\\slash\\", "'; DROP TABLE jabatan; --",
                              "\\\\'", QString::fromUtf8("Ñasi goreng – ½ kg ✓"), "\"double\" `tick`", "50%_\\%"};
  for (const QString &v : values) {
    // left(50) keeps the key within the varchar(50) column, while catatan holds the full value.
    ExecSQL("insert into jabatan (jabatan, catatan) values (" + QuoteText(v.left(50)) + ", " + QuoteText(v) + ")");
    QString back = GetSQLValue("select catatan from jabatan where jabatan=" + QuoteText(v.left(50)),
                               NFieldKind::fkString).toString();
    EXPECT_EQ(back, v);
  }
  // Exactly one row per value shows that no value split its statement or matched an unintended
  // row.
  EXPECT_EQ(GetSQLValue("select count(*) from jabatan", NFieldKind::fkInteger).toInt(), values.size());
}

// Each case must raise the listed server code and yield exactly one warning with the expected user
// sentence and optional detail.
TEST_F(Database, ErrorTranslation) {
  TPresenterScope messages;
  // Fixing id 1 and referencing it from karyawan sets up both the duplicate case and the
  // delete-in-use case.
  ExecSQL("insert into jabatan (idjabatan, jabatan) values (1, 'Kasir')");
  ExecSQL("insert into karyawan (nama, idjabatan) values ('Ani', 1)");
  // The too-long cases name the field by its user label, while the enum case names the raw column.
  struct Case {
    QString sql;
    unsigned code;
    QString expected;  // the Indonesian sentence the user reads first
    QString detail;    // the start of the server's text shown as the detail; empty: no detail
  } cases[] = {
    {"insert into jabatan (idjabatan, jabatan) values (2, 'Kasir')", 1062, "Terjadi duplikasi data",
     "Pesan server: Duplicate entry"},
    {"delete from jabatan where idjabatan=1", 1451, "Data tidak dapat dihapus karena sudah digunakan dalam proses", ""},
    {"insert into jabatan (jabatan) values (null)", 1048, "Data masih kosong",
     "Pesan server: Column 'jabatan' cannot be null"},
    {"select * from tabel_tidak_ada", 1146, "Terjadi kesalahan pada database", "Pesan server: Table "},
    // A text longer than its column, named as the user knows the field, with the column's limit in
    // characters (a text column holds 65,535 bytes: 21,845 characters of utf8 whatever they are).
    {"insert into jabatan (jabatan) values (repeat('x', 51))", 1406,
     "Jabatan terlalu panjang: paling banyak 50 karakter.", "Pesan server: Data too long for column 'jabatan'"},
    {"update karyawan set nama=repeat('\u00e9', 51)", 1406, "Nama Karyawan terlalu panjang: paling banyak 50 karakter.",
     "Pesan server: Data too long for column 'nama'"},
    {"insert into jabatan (jabatan, catatan) values ('Gudang', repeat('x', 65536))", 1406,
     "Catatan terlalu panjang: paling banyak 21845 karakter.", "Pesan server: Data too long for column 'catatan'"},
    {"call isi_jabatan(repeat('y', 60))", 1406, "Jabatan terlalu panjang: paling banyak 50 karakter.",
     "Pesan server: Data too long for column 'jabatan'"},
    {"insert into karyawan (nama, jeniskelamin) values ('Budi', 'X')", 1265,
     "jeniskelamin tidak dapat disimpan: isinya tidak sesuai dengan jenis datanya.",
     "Pesan server: Data truncated for column 'jeniskelamin'"},
  };
  for (const Case &c : cases) {
    // Cleared per case so the count of one below covers only this case's message.
    messages->clear();
    try {
      ExecSQL(c.sql);
      // Reached only if the statement unexpectedly succeeded.
      ADD_FAILURE() << "no error for " << c.sql.toStdString();
    } catch (const EDatabaseError &e) {
      EXPECT_EQ(e.code(), c.code);
      // Shows the error through the captured presenter, which the checks below read back.
      ShowDBError(e);
      ASSERT_EQ(messages->messages.size(), 1u);
      EXPECT_EQ(messages->messages[0].first, NMessageKind::mkWarning);
      EXPECT_EQ(messages->last(), c.expected);
      const QString detail = messages->lastDetail();
      if (c.detail.isEmpty()) EXPECT_TRUE(detail.isEmpty()) << detail.toStdString();
      else EXPECT_TRUE(detail.startsWith(c.detail)) << detail.toStdString();
      // When there is a detail, it ends with a newline, "Kode: " and the numeric code, e.g.
      // "\nKode: 1062".
      if (!c.detail.isEmpty())
        EXPECT_TRUE(detail.endsWith("\nKode: " + QString::number(c.code))) << detail.toStdString();
      // The command line and logs read both parts in one text.
      EXPECT_TRUE(DBErrorMessage(e).startsWith(c.expected + (c.detail.isEmpty() ? "" : "\r\n" + c.detail)));
    }
  }
}

// A separate connection to "localhost" on the test server's port, with no database, must succeed.
TEST_F(Database, LocalhostMeansTheGivenPort) {
  TTestServer s = TestServer();
  TOvDB other;
  EXPECT_TRUE(other.ConnectTo("localhost", s.port, s.user, s.password, ""));
}

TEST_F(Database, RefusedPortShowsCannotConnect) {
  TPresenterScope messages;
  TOvDB other;
  try {
    // Port 1 has no listener, so ConnectTo throws; either client code is accepted and both map to
    // the cannot-connect sentence.
    other.ConnectTo("127.0.0.1", 1, "root", "x", "");
    ADD_FAILURE() << "connected to port 1";
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.code() == 2002 || e.code() == 2003);
    ShowDBError(e);
    EXPECT_EQ(messages->last(), "Tidak dapat terkoneksi dengan database");
  }
  // A failed attempt leaves the connection closed.
  EXPECT_FALSE(other.Connected());
  // Other exceptions are shown as their message.
  ShowDBError(EOvError("Tidak bisa mencetak nota"));
  EXPECT_EQ(messages->last(), "Tidak bisa mencetak nota");
}

// A second connection kills the shared one on the server, so the next query fails as a lost
// connection.
TEST_F(Database, LostConnectionReconnectsWithItsSessionMode) {
  TPresenterScope messages;
  const qlonglong id = GetSQLValue("select connection_id()", NFieldKind::fkInteger).toLongLong();
  TTestServer s = TestServer();
  TOvDB killer;
  killer.ConnectTo(s.host, s.port, s.user, s.password, "");
  killer.Execute("KILL CONNECTION " + QString::number(id));
  try {
    GetSQLValue("select 1");
    ADD_FAILURE() << "query on a killed connection succeeded";
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.code() == 2006 || e.code() == 2013) << e.code();
    // The failure is noticed at once: the shared connection reports itself closed.
    EXPECT_FALSE(OvDB->Connected());
    ShowDBError(e);
    EXPECT_EQ(messages->last(), "Database terputus, sedang mencoba koneksi ulang");
  }
  // By this point the shared connection is open again.
  ASSERT_TRUE(OvDB->Connected());
  // A different connection id proves a new session, and its session mode is set again for it.
  EXPECT_NE(GetSQLValue("select connection_id()", NFieldKind::fkInteger).toLongLong(), id);
  EXPECT_TRUE(GetSQLValue("select @@session.sql_mode", NFieldKind::fkString).toString().contains("NO_BACKSLASH_ESCAPES"));
}

// A transaction object rolls back on destruction unless Commit was called.
TEST_F(Database, TransactionRollsBackUnlessCommitted) {
  {
    TDbTransaction tx;
    ExecSQL("insert into jabatan (jabatan) values ('Gudang')");
  }
  EXPECT_EQ(GetSQLValue("select count(*) from jabatan", NFieldKind::fkInteger).toInt(), 0);
  try {
    TDbTransaction tx;
    ExecSQL("insert into jabatan (jabatan) values ('Gudang')");
    // The duplicate name throws, so the scope unwinds before Commit and the first insert is rolled
    // back too.
    ExecSQL("insert into jabatan (jabatan) values ('Gudang')");  // duplicate: unwinds
    tx.Commit();
  } catch (const EDatabaseError &) {
  }
  EXPECT_EQ(GetSQLValue("select count(*) from jabatan", NFieldKind::fkInteger).toInt(), 0);
  {
    TDbTransaction tx;
    ExecSQL("insert into jabatan (jabatan) values ('Gudang')");
    // Committing keeps the row after the scope ends.
    tx.Commit();
  }
  EXPECT_EQ(GetSQLValue("select count(*) from jabatan", NFieldKind::fkInteger).toInt(), 1);
}

TEST_F(Database, StoredProcedureWithOutputParameter) {
  ExecSQL("drop procedure if exists sp_test_kode");
  ExecSQL("CREATE PROCEDURE sp_test_kode(IN tabel2 varchar(30), OUT kode2 varchar(20)) "
          "BEGIN SELECT concat('X', tabel2) INTO kode2; END");
  // Closed before its name and parameters are changed for the new call.
  OvDB->FProc->Close();
  OvDB->FProc->ProcedureName = "sp_test_kode";
  // Only the input value is given; Param(1) afterwards reads the output parameter.
  OvDB->FProc->Params = {"Jual"};
  OvDB->FProc->ExecProc();
  EXPECT_EQ(OvDB->FProc->Param(1).toString(), "XJual");
  // The connection is usable afterwards (every result was drained).
  EXPECT_EQ(GetSQLValue("select 7", NFieldKind::fkInteger).toInt(), 7);
}
