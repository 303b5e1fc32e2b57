/*
 * Tests a store that parks the till's current sale in a local SQLite file and brings it back. The
 * store is given only a file path. It and the fixture's TPosSale share the till's temporary table,
 * jualdetailtemp, so Park empties that table and Recall refills it. List reads each held sale with
 * its number, time and lines, and DeleteAll clears held sales and their lines. Each test starts
 * from the same three lines in a fresh temporary directory, so no store file exists until a
 * TPendingStore is built.
 */
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/PendingStore.h"
#include "documents/PosSale.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class PendingStoreTest : public ::testing::Test {
protected:
  // The test database is created once for the whole suite.
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override {
    sale.CreateTempTable();
    // With the discount taken per unit: A is 2 × (10000 − 500) = 19000, B is 5000, and C is 3 ×
    // (14000 − 1000) = 39000, a subtotal of 63000.
    sale.AddLine({"A", "Kopi", 2, QVariant(), "Pcs", 10000, 500});
    sale.AddLine({"B", "Teh", 1, QVariant(), "Pcs", 5000, 0});
    sale.AddLine({"C", "Gula", 3, QVariant(), "Kg", 14000, 1000});
  }
  QString file() const { return dir.filePath("temppending.mdb"); }
  QTemporaryDir dir;
  TPosSale sale;
  // A fixed timestamp lets List's tanggal be compared exactly.
  const QDateTime when{QDate(2024, 5, 6), QTime(10, 30)};
};

TEST_F(PendingStoreTest, ParkThenRecallMovesTheWholeSale) {
  const double total = sale.SubTotal();
  TPendingStore store(file());
  // Building the store creates its file at once.
  EXPECT_TRUE(QFile::exists(file()));
  const int n = store.Park(when);
  // Park moves the lines out of the till rather than copying them.
  EXPECT_EQ(sale.LineCount(), 0);
  EXPECT_EQ(sale.SubTotal(), 0);
  auto held = store.List();
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].pendingKe, n);
  EXPECT_EQ(held[0].tanggal, when);
  ASSERT_EQ(held[0].lines.size(), 3);
  EXPECT_EQ(held[0].lines[0].kodebarang, "A");
  EXPECT_EQ(held[0].lines[2].diskon, 1000);

  sale.AddLine({"Z", "Roti", 1, QVariant(), "Pcs", 7000, 0});  // a sale on the screen is replaced
  store.Recall(n);
  EXPECT_EQ(sale.LineCount(), 3);
  EXPECT_EQ(sale.SubTotal(), total);
  // C's subtotal is 3 × (14000 − 1000), so the per-unit discount survives the round trip.
  EXPECT_EQ(GetSQLValue("select subtotal from jualdetailtemp where kodebarang='C'", NFieldKind::fkFloat).toDouble(), 3 * 13000);
  EXPECT_TRUE(store.List().isEmpty());
}

TEST_F(PendingStoreTest, NumbersAreNeverReusedAndDeleteAllTakesTheLines) {
  TPendingStore store(file());
  const int first = store.Park(when);
  sale.AddLine({"A", "Kopi", 1, QVariant(), "Pcs", 10000, 0});
  const int second = store.Park(when);
  store.Recall(second);
  // The number freed by recalling the second sale is not handed out again. The third park gets a
  // larger one.
  const int third = store.Park(when);
  EXPECT_GT(third, second);
  EXPECT_GT(second, first);
  store.DeleteAll();
  EXPECT_TRUE(store.List().isEmpty());
  sale.AddLine({"B", "Teh", 1, QVariant(), "Pcs", 5000, 0});
  const int fourth = store.Park(when);
  auto held = store.List();
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].pendingKe, fourth);
  EXPECT_EQ(held[0].lines.size(), 1);  // no stray lines of deleted sales
}

TEST_F(PendingStoreTest, StoreSurvivesReopeningAndEmptySaleIsRefused) {
  {
    TPendingStore store(file());
    store.Park(when);
  }
  TPendingStore again(file());
  EXPECT_EQ(again.List().size(), 1);
  // The first park emptied the till, so this park has no lines. ADD_FAILURE catches the case where
  // it does not throw.
  try {
    again.Park(when);
    ADD_FAILURE();
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Data detail penjualan tidak ada!");
  }
}

TEST_F(PendingStoreTest, AFailedParkLeavesTheLinesOnTheTill) {
  TPendingStore store(file());
  {
    // Another program holds the file: the held copy cannot be written.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
    other.setDatabaseName(file());
    ASSERT_TRUE(other.open());
    // An exclusive SQLite transaction on another connection locks the file, so the store's write
    // fails.
    QSqlQuery(other).exec("begin exclusive");
    EXPECT_THROW(store.Park(when), EOvError);
    QSqlQuery(other).exec("rollback");
    other.close();
  }
  // The connection name is removed only after the QSqlDatabase object has gone out of scope, so no
  // handle to it remains.
  QSqlDatabase::removeDatabase("other");
  // The failed park took no lines off the till and left no held sale.
  EXPECT_EQ(sale.LineCount(), 3);
  EXPECT_TRUE(store.List().isEmpty());
}

// An older version kept the store beside the program (started from there); its held sales are
// found in the user's data folder, where the store is moved.
TEST_F(PendingStoreTest, AStoreBesideTheProgramIsMovedWithItsHeldSales) {
  TScratchAppPaths paths;
  paths.Start();
  // A sale is parked in a store placed in the program folder.
  TPendingStore(QDir(paths.ProgramFolder()).filePath(TPendingStore::DefaultFileName)).Park(when);
  EXPECT_EQ(TPendingStore::DefaultFile(), DataPath + "temppending.mdb");
  EXPECT_FALSE(QFile::exists(QDir(paths.ProgramFolder()).filePath("temppending.mdb")));
  // A default-built store finds that held sale with its three lines, after the file was moved out
  // of the program folder.
  const auto held = TPendingStore().List();
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0].lines.size(), 3);
  EXPECT_EQ(QFile::permissions(DataPath + "temppending.mdb") & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}
