/*
 * Tests TOvDataSet on a small fixed table pair: field lookup and types, navigation, sorting,
 * filters, cached row texts, refresh modes and posting changes back to the server. Separate tests
 * round-trip every field kind through TPackedRow and TRowValues. The BackgroundFetch suite opens a
 * 1000-row table with background reading and checks what happens before, during and after the rest
 * of the rows arrive.
 */
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

// The tables are made once per suite; each test starts from the same rows, so the tests do not
// depend on their order.
class DataSet : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ConnectEmptyTestDatabase();
    ExecSQL("create table satuan (idsatuan int NOT NULL AUTO_INCREMENT, satuan varchar(20), "
            "PRIMARY KEY (idsatuan)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
    ExecSQL("create table harga (idsatuan int NOT NULL, hargajual decimal(19,4), tanggal date, "
            "PRIMARY KEY (idsatuan)) ENGINE=InnoDB DEFAULT CHARSET=utf8");
  }
  void SetUp() override {
    ExecSQL("delete from satuan");
    ExecSQL("delete from harga");
    // Ids are given explicitly, so the next auto-increment id is above 30. harga has no row for
    // 30, so a left join gives nulls there.
    ExecSQL("insert into satuan (idsatuan, satuan) values (10, 'PCS'), (20, 'BOX'), (30, 'LUSIN')");
    ExecSQL("insert into harga values (10, 1500.25, '2024-02-29'), (20, 18000, null)");
  }
};

TEST_F(DataSet, FieldsByNameFirstMatchWinsAndTypes) {
  // Both tables have an idsatuan column; the name lookup ignores case and takes the first column
  // that matches.
  auto q = OpenQuery("select s.*, h.* from satuan s left join harga h on h.idsatuan=s.idsatuan order by s.idsatuan");
  ASSERT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(q->Value("IDSATUAN").toLongLong(), 10);  // satuan's column, the first of the two
  EXPECT_EQ(q->AsFloat("hargajual"), 1500.25);
  EXPECT_EQ(q->Value("tanggal").toDate(), QDate(2024, 2, 29));
  // The last row is idsatuan 30, which has no harga row, so both harga columns are null.
  q->Last();
  EXPECT_TRUE(q->IsNull("hargajual"));
  EXPECT_TRUE(q->IsNull("tanggal"));
  EXPECT_THROW(q->Value("tidakada"), EOvError);
  // Field metadata comes from the server: original table, primary key and auto-increment.
  EXPECT_EQ(q->Field(0).orgTable, "satuan");
  EXPECT_TRUE(q->Field(0).primaryKey);
  EXPECT_TRUE(q->Field(0).autoIncrement);
}

TEST_F(DataSet, NavigationSortAndFilter) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  // In id order the rows are PCS, BOX, LUSIN; after Next the current row is BOX.
  EXPECT_EQ(q->RecNo(), 0);
  q->Next();
  EXPECT_EQ(q->AsString("satuan"), "BOX");
  // Ascending by name gives BOX, LUSIN, PCS, so BOX is at 0 and PCS at 2.
  SortData(q.get(), "satuan");  // ascending by name; the current row stays BOX
  EXPECT_EQ(q->AsString("satuan"), "BOX");
  EXPECT_EQ(q->RecNo(), 0);
  EXPECT_EQ(q->Value(2, "satuan").toString(), "PCS");
  SortData(q.get(), "satuan");  // same field again: descending
  EXPECT_EQ(q->Value(0, "satuan").toString(), "PCS");
  // Of PCS, BOX and LUSIN, only BOX has no S, so two rows stay visible.
  q->SetFilter([](const QVector<QVariant> &row, const QString &) { return row[1].toString().contains("S"); });
  EXPECT_EQ(q->RecordCount(), 2);
  q->SetFilter({});
  EXPECT_EQ(q->RecordCount(), 3);
  int seen = 0;
  for (q->First(); !q->Eof(); q->Next()) ++seen;
  EXPECT_EQ(seen, 3);
}

TEST_F(DataSet, RowTextIsMadeOncePerRowAndAgainAfterTheRowChanges) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  int made = 0;
  q->SetRowText([&made](const QVector<QVariant> &row) {
    ++made;
    return row[1].toString();
  });
  auto containing = [](const QString &part) {
    return [part](const QVector<QVariant> &, const QString &text) { return text.contains(part); };
  };
  // The first filter makes the text of all three rows; the second reuses them, so made stays at 3.
  // Only LUSIN contains U.
  q->SetFilter(containing("S"));
  q->SetFilter(containing("U"));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(q->RecordCount(), 1);  // LUSIN

  // The only visible row, LUSIN, is edited; posting it remakes its text alone, so made rises to 4
  // and the old text LUSIN no longer matches.
  q->Edit();
  q->SetValue("satuan", "KODI");
  q->Post();
  q->SetFilter(containing("KODI"));
  EXPECT_EQ(made, 4);
  EXPECT_EQ(q->RecordCount(), 1);
  q->SetFilter(containing("LUSIN"));
  EXPECT_EQ(q->RecordCount(), 0);
}

// While the program waits for the user the rows' texts are made, so the first key of a search only
// scans them; a row sorted elsewhere keeps its text.
TEST_F(DataSet, RowTextsAreMadeWhileTheProgramWaitsForTheFirstKey) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  int made = 0;
  q->SetRowText([&made](const QVector<QVariant> &row) {
    ++made;
    return row[1].toString();
  });
  // No text is made when the callback is set; qWait runs the event loop, and the idle pass makes
  // all three.
  EXPECT_EQ(made, 0);
  QTest::qWait(50);
  EXPECT_EQ(made, 3);
  // Sorting moves the rows with their texts, so the filter below still finds them without making
  // any again.
  q->Sort("satuan", true);
  QTest::qWait(50);
  q->SetFilter([](const QVector<QVariant> &, const QString &text) { return text.contains("S"); });
  EXPECT_EQ(made, 3);
  EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(DataSet, ANarrowingFilterChecksOnlyTheVisibleRowsAndKeepsTheCurrentOne) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  int checked = 0;
  auto containing = [&checked](const QString &part) {
    return [part, &checked](const QVector<QVariant> &row, const QString &) {
      ++checked;
      return row[1].toString().contains(part);
    };
  };
  // A fresh filter checks every row; the view is PCS then LUSIN, so Next lands on LUSIN.
  q->SetFilter(containing("S"));  // PCS, LUSIN
  EXPECT_EQ(checked, 3);
  q->Next();
  ASSERT_EQ(q->AsString("satuan"), "LUSIN");
  checked = 0;
  // With the narrowing flag only the two visible rows are checked, and LUSIN stays current because
  // it still matches.
  q->SetFilter(containing("US"), TOvDataSet::fsWindow, TOvDataSet::fcNarrows);
  EXPECT_EQ(checked, 2);
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->AsString("satuan"), "LUSIN");
  // A plain filter checks all three rows again; only BOX has an O.
  q->SetFilter(containing("O"));  // wider: every row again
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->Value(0, "satuan").toString(), "BOX");
}

TEST_F(DataSet, RefreshModes) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  // Row 20 is BOX, at position 1.
  ASSERT_TRUE(q->Locate("idsatuan", 20));
  ExecSQL("insert into satuan (idsatuan, satuan) values (1, 'GRAM'), (2, 'KG')");
  // Mode 1 follows the record. GRAM (1) and KG (2) now come before it, so BOX is at 3: GRAM, KG,
  // PCS, BOX, LUSIN.
  RefreshData(q.get(), 1);  // same record though two rows came before it
  EXPECT_EQ(q->AsString("satuan"), "BOX");
  EXPECT_EQ(q->RecNo(), 3);
  RefreshData(q.get(), 0);  // same position
  EXPECT_EQ(q->RecNo(), 3);
  // Mode 2 goes back to the first row.
  RefreshData(q.get(), 2);
  EXPECT_EQ(q->RecNo(), 0);
  ExecSQL("delete from satuan where idsatuan=20");
  // Position 3 is still BOX in the rows held before the refresh; after the delete only four rows
  // come back.
  q->MoveTo(3);
  RefreshData(q.get(), 1);  // the record is gone: the position is kept within the rows
  EXPECT_GE(q->RecNo(), 0);
}

TEST_F(DataSet, EditInsertAndDeletePostToTheTable) {
  auto q = OpenQuery("select idsatuan, satuan from satuan order by idsatuan");
  // No id is set; posting fills in the id the server assigned, which is above 30 because of the
  // explicit ids in SetUp.
  q->Append();
  q->SetValue("satuan", "KARTON");
  q->Post();
  const qlonglong id = q->AsInteger("idsatuan");
  EXPECT_GT(id, 30);
  EXPECT_EQ(GetSQLValue("select satuan from satuan where idsatuan=" + QString::number(id), NFieldKind::fkString).toString(), "KARTON");

  ASSERT_TRUE(q->Locate("idsatuan", 20));
  q->Edit();
  // The quote in the value checks that posted values are quoted and not pasted into the statement.
  q->SetValue("satuan", "DUS'S");
  q->Post();
  EXPECT_EQ(GetSQLValue("select satuan from satuan where idsatuan=20", NFieldKind::fkString).toString(), "DUS'S");

  q->Edit();
  q->SetValue("satuan", "BATAL");
  q->Cancel();
  EXPECT_EQ(q->AsString("satuan"), "DUS'S");

  // Three seeded rows plus KARTON make four; deleting BOX leaves three in the data set and none
  // with id 20 in the table.
  q->Delete();
  EXPECT_EQ(GetSQLValue("select count(*) from satuan where idsatuan=20", NFieldKind::fkInteger).toInt(), 0);
  EXPECT_EQ(q->RecordCount(), 3);

  auto ro = OpenReadOnlyQuery("select * from satuan");
  EXPECT_THROW(ro->Edit(), EOvError);
}

TEST(PackedRow, EveryKindComesBackAsItWasSent) {
  struct TCase {
    NFieldKind kind;
    QVariant value;
  };
  const TCase cases[] = {
    {NFieldKind::fkInteger, qlonglong(-9007199254740993LL)},
    {NFieldKind::fkBoolean, true},
    {NFieldKind::fkFloat, 1500.25},
    {NFieldKind::fkFloat, 0.1 + 0.2},
    {NFieldKind::fkDate, QDate(2024, 2, 29)},
    {NFieldKind::fkDateTime, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))},
    {NFieldKind::fkTime, QTime(8, 5, 9)},
    {NFieldKind::fkString, QString("Kopi Gayo – 250 g ☕")},
    {NFieldKind::fkString, QString("")},  // empty is not null
    {NFieldKind::fkBlob, QByteArray("\0\x01\xff", 3)},
    {NFieldKind::fkString, QVariant()},
    {NFieldKind::fkDate, QVariant()},
  };
  QVector<QVariant> values;
  QVector<TFieldDef> fields;
  for (const TCase &c : cases) {
    values << c.value;
    TFieldDef f;
    f.kind = c.kind;
    fields << f;
  }
  const TPackedRow row(values);
  ASSERT_EQ(row.Count(), int(values.size()));
  const TRowValues back(row, fields);
  for (int i = 0; i < values.size(); ++i) {
    EXPECT_EQ(back.value(i).isNull(), values[i].isNull()) << i;
    EXPECT_EQ(back.value(i), values[i]) << i;
  }
  // Reading past the last column gives null, not an error.
  EXPECT_TRUE(back.value(values.size()).isNull());  // past the last column

  // A row of more than 32 KB keeps its columns apart as well.
  const QString big(40000, QChar('x'));
  // Four default field definitions are used; a 40000-character string, a null and the strings
  // around them must stay apart.
  const TPackedRow wide(QVector<QVariant>{QString("a"), big, QVariant(), QString("z")});
  const QVector<TFieldDef> four(4);
  EXPECT_EQ(TRowValues(wide, four).ToVector(), (QVector<QVariant>{QString("a"), big, QVariant(), QString("z")}));
}

class BackgroundFetch : public ::testing::Test {
protected:
  static constexpr int Rows = 1000;
  static void SetUpTestSuite() {
    ConnectEmptyTestDatabase();
    ExecSQL("create table banyak (id int NOT NULL, kode varchar(10), nama varchar(40), PRIMARY KEY (id)) "
            "ENGINE=InnoDB DEFAULT CHARSET=utf8");
    QStringList values;
    // The table holds ids 1 to 1000, kode K0001 to K1000 padded to four digits, and nama Barang
    // except Terakhir on the last row.
    for (int i = 1; i <= Rows; ++i)
      values << QString("(%1, 'K%2', '%3')").arg(i).arg(i, 4, 10, QChar('0')).arg(i == Rows ? "Terakhir" : "Barang");
    ExecSQL("insert into banyak values " + values.join(','));
  }

  static std::unique_ptr<TOvDataSet> open(const QString &sql = "select id, kode, nama from banyak order by id") {
    auto q = std::make_unique<TOvDataSet>(OvDB);
    // Background reading must be turned on before Open so that Open returns after the first
    // screen.
    q->SetFetchInBackground(true);
    q->SetSQL(sql);
    q->Open();
    return q;
  }

  static void waitForTheRest(TOvDataSet *q) {
    // Pumps events up to 2000 times, each for at most 5 ms, so the wait ends after about ten
    // seconds at most.
    for (int i = 0; i < 2000 && q->Fetching(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(q->Fetching());
  }
};

TEST_F(BackgroundFetch, OpenGivesTheFirstScreenAndTheRestArrivesWhileTheConnectionStaysFree) {
  auto q = open();
  EXPECT_EQ(q->RecordCount(), TOvDataSet::FirstScreenRows);
  EXPECT_TRUE(q->Fetching());
  EXPECT_EQ(q->AsString("kode"), "K0001");
  // The shared connection answers while the list is still reading.
  EXPECT_EQ(GetSQLValue("select count(*) from banyak", NFieldKind::fkInteger).toInt(), Rows);

  // A filter set now also judges the rows still to come.
  q->SetFilter([](const TRowValues &row, const QString &) { return row.value(2).toString() == "Terakhir"; });
  // None of the first screen is Terakhir, so nothing is visible until the last row arrives.
  EXPECT_EQ(q->RecordCount(), 0);
  QVector<int> appended;
  QObject::connect(q.get(), &TOvDataSet::rowsAppended, [&](int first, int last) { appended << first << last; });
  waitForTheRest(q.get());
  ASSERT_EQ(q->RecordCount(), 1);
  // The one matching row is announced as visible range 0 to 0.
  EXPECT_EQ(appended, (QVector<int>{0, 0}));
  EXPECT_EQ(q->AsString("kode"), "K1000");  // the first row that arrived became current
  q->SetFilter({});
  EXPECT_EQ(q->RecordCount(), Rows);
}

TEST_F(BackgroundFetch, WhatNeedsEveryRowReadsTheRestFirst) {
  struct TCase {
    const char *what;
    std::function<void(TOvDataSet *)> act;
    QString current;  // kode of the current row afterwards
  };
  const TCase cases[] = {
    {"sort", [](TOvDataSet *q) { SortData(q, "nama"); }, "K0001"},  // the current row stays
    {"last", [](TOvDataSet *q) { q->Last(); }, "K1000"},
    {"locate", [](TOvDataSet *q) { ASSERT_TRUE(q->Locate("nama", "Terakhir")); }, "K1000"},
    {"move", [](TOvDataSet *q) { q->MoveTo(700); }, "K0701"},
  };
  for (const TCase &c : cases) {
    auto q = open();
    c.act(q.get());
    EXPECT_EQ(q->AsString("kode"), c.current) << c.what;
    if (std::string(c.what) != "move") {
      EXPECT_FALSE(q->Fetching()) << c.what;
      EXPECT_EQ(q->RecordCount(), Rows) << c.what;
    }
  }
  auto q = open();
  int seen = 0;
  // Walking to Eof also reads every row.
  for (q->First(); !q->Eof(); q->Next()) ++seen;
  EXPECT_EQ(seen, Rows);
}

TEST_F(BackgroundFetch, RefreshKeepsThePlaceAndCloseStopsReading) {
  auto q = open();
  waitForTheRest(q.get());
  // Position 800 is K0801, and Refresh brings the current row back to that position.
  q->MoveTo(800);
  q->Refresh();
  EXPECT_EQ(q->RecNo(), 800);
  EXPECT_EQ(q->AsString("kode"), "K0801");

  q->Close();  // while the rest is still on its way
  EXPECT_FALSE(q->Fetching());
  q->Open();
  EXPECT_EQ(q->AsString("kode"), "K0001");
  waitForTheRest(q.get());
  EXPECT_EQ(q->RecordCount(), Rows);
  // A query with an error reports it from Open, as before.
  auto bad = std::make_unique<TOvDataSet>(OvDB);
  bad->SetFetchInBackground(true);
  bad->SetSQL("select nothing from banyak");
  // The error surfaces from Open itself, and the list stays closed.
  EXPECT_THROW(bad->Open(), EDatabaseError);
  EXPECT_FALSE(bad->Active());
}

TEST_F(BackgroundFetch, ALostReaderIsReportedAndTheRowsReadStay) {
  // A result far larger than the network buffers, so the server is still sending when it stops.
  auto q = open("select a.id, a.kode, b.nama from banyak a join banyak b");
  ASSERT_TRUE(q->Fetching());
  QString failure;
  QObject::connect(q.get(), &TOvDataSet::fetchFailed, [&](const QString &message) { failure = message; });
  // Finds the reader's server process by its statement text, skipping the shared connection's own
  // id.
  const QVariant reader = GetSQLValue("select id from information_schema.processlist where id<>connection_id() "
                                     "and info like 'select a.id, a.kode%'", NFieldKind::fkInteger);
  ASSERT_FALSE(reader.isNull());
  ExecSQL("kill " + reader.toString());
  waitForTheRest(q.get());
  EXPECT_FALSE(failure.isEmpty());
  // The rows already read stay: at least the first screen, fewer than the full million.
  EXPECT_GE(q->RecordCount(), TOvDataSet::FirstScreenRows);
  EXPECT_LT(q->RecordCount(), Rows * Rows);
  // The next list gets a reader of its own.
  auto next = open();
  EXPECT_EQ(next->AsString("kode"), "K0001");
}

TEST_F(BackgroundFetch, TheReaderWorksInTheDatabaseTheConnectionWorksIn) {
  auto first = open();
  waitForTheRest(first.get());  // its reader is kept for the next list
  ExecSQL("create database if not exists vt_banyak_lain");
  // use switches the shared connection's database, and the next list must read the other
  // database's banyak, with its single row L0001.
  ExecSQL("use vt_banyak_lain");
  ExecSQL("create table banyak (id int, kode varchar(10), nama varchar(40))");
  ExecSQL("insert into banyak values (1, 'L0001', 'Lain')");
  auto other = open();
  EXPECT_EQ(other->RecordCount(), 1);
  EXPECT_EQ(other->AsString("kode"), "L0001");
  // The database is switched back before the other one is dropped; the next list reads the
  // original table again.
  ExecSQL("use `" + OvDB->Database + "`");
  ExecSQL("drop database vt_banyak_lain");
  EXPECT_EQ(open()->AsString("kode"), "K0001");
}
