// A scan costs the till few round trips, and the workstation's copy of the sale follows every change
// of the lines exactly, also when another window of the till changed them in between.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/NumberEdit.h"
#include "documents/PendingStore.h"
#include "documents/PosSale.h"
#include "tests/pos/TillWindow.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The lines of the till's table as the copy keeps them, with an item, in their order.
QVector<QVariantList> serverLines(TOvDB *db) {
  QVector<QVariantList> lines;
  for (const auto &row : db->Fetch("select " + TPendingStore::TillLineColumns.join(", ") + " from " +
                                   TPosSale::TempTable + " where kodebarang<>'' order by nourut").rows)
    lines << QVariantList(row.begin(), row.end());
  return lines;
}

// Compared as text: the copy gives SQLite's types back, the server its own.
QStringList asText(const QVector<QVariantList> &lines) {
  QStringList text;
  for (const QVariantList &line : lines) {
    QStringList cells;
    for (const QVariant &v : line) cells << (v.isNull() ? QString("null") : v.toString());
    text << cells.join('|');
  }
  return text;
}

}  // namespace

class TillCopy : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    InsertTillShop(true);
    InsertTillStock(50, 20, 30);
  }
  void SetUp() override { ConnectToTestDatabase(OvDB); }
  QTemporaryDir dir;
};

// Each change of the lines, also one refused and one made by another instance on the same store
// (the till's delete dialog has its own), leaves the copy equal to the till's table.
TEST_F(TillCopy, TheCopyFollowsEveryChangeOfTheLines) {
  const QString file = dir.filePath("till.mdb");
  TPosSale sale(OvDB, file);
  sale.CreateTempTable();
  sale.Reset();
  auto pcs = [](const QString &kode, double qty, double price, double stock = 100) {
    return TPosLine{kode, "Barang " + kode, qty, 1, "Pcs", price, 0, stock};
  };
  const std::pair<const char *, std::function<void()>> steps[] = {
    {"first line", [&] { sale.AddLine(pcs("KP01", 2, 10000)); }},
    {"second line", [&] { sale.AddLine(pcs("TH01", 1, 5000)); }},
    {"merged into the first", [&] { EXPECT_TRUE(sale.AddLine(pcs("KP01", 3, 10000))); }},
    {"refused: more than the stock", [&] { EXPECT_THROW(sale.AddLine(pcs("TH01", 5, 5000, 5)), EOvError); }},
    {"quantity, price and discount typed", [&] { EXPECT_TRUE(sale.UpdateLine("TH01", 4, 5500, 500, 100)); }},
    {"third line", [&] { sale.AddLine(pcs("GL01", 1, 5000)); }},
    {"unit changed to a box", [&] { EXPECT_TRUE(sale.ChangeUnit("GL01", 2, "Box", 5000, 100)); }},
    {"deleted by another instance", [&] { TPosSale(OvDB, file).DeleteLine("KP01"); }},
    {"a line after that", [&] { sale.AddLine(pcs("KP01", 1, 10000)); }},
    {"deleted", [&] { sale.DeleteLine("TH01"); }},
  };
  for (const auto &[name, step] : steps) {
    step();
    TPendingStore copy(file, OvDB);
    EXPECT_EQ(asText(copy.Till().lines), asText(serverLines(OvDB))) << name;
  }
  EXPECT_EQ(sale.LineCount(), 2);
  EXPECT_EQ(sale.SubTotal(), 60000 + 10000);
}

// A scan at the till reads the item, and changes and reads back the lines and the total in one
// round trip; the window shows what that read without asking again.
TEST_F(TillCopy, AScanTakesTwoRoundTrips) {
  LogInAdministrator();
  QPointer<TfrmPenjualanPOS> till = OpenTill(true);
  for (const char *code : {"8991001", "8991002", "8991001"}) {
    const quint64 before = OvDB->RoundTrips();
    ScanOnTill(till, code);
    EXPECT_LE(OvDB->RoundTrips() - before, 2u) << code;
  }
  EXPECT_EQ(Parts(till).qryTemp->RecordCount(), 2);
  EXPECT_EQ(Parts(till).edtTotal->Value(), 25000);
  CloseTill(till);
}
