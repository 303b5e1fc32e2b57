#include "documents/DocumentOps.h"
#include "documents/DocumentSave.h"
#include "documents/LineTable.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "data/TypeUnit.h"
#include "schema/SchemaScripts.h"
#include "tests/support/SchemaFixture.h"

#include <QMutex>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <mysqld_error.h>

namespace {

struct TSaleLine {
  QString item;
  int qty;
};

// Writes one sale the way the sales screens do: number, header, lines, stock card.
QString saveSale(TOvDB *db, int kind, const std::vector<TSaleLine> &lines) {
  QString number;
  SaveDocument([&](TOvDB *db) {
    number = NewDocumentNumber(kind, db);
    double subtotal = 0;
    for (const TSaleLine &l : lines) subtotal += l.qty * 1000.0;
    InsertData("jual", {"nonota", "tanggal", "idpelanggan", "idgudang", "subtotal", "iduser", "posting"},
               {number, "2024-01-03", "1", "1", FloatToText(subtotal), "2", "1"}, true, db);
    int nourut = 0;
    for (const TSaleLine &l : lines)
      InsertData("jualdetail", {"nonota", "nourut", "kodebarang", "qty", "idsatuan", "hargajual"},
                 {number, QString::number(++nourut), l.item, QString::number(l.qty), "1", "1000"}, true, db);
    BookStockCard("sp_kartu_stok_jual", number, db);
  }, db);
  return number;
}

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

}  // namespace

class DocumentSave : public ::testing::Test {
protected:
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override {
    EmptyDatabase(OvDB);
    ExecSQL("insert into gudang values (1, 'Toko')");
    ExecSQL("insert into satuan values (1, 'PCS', 'Pieces')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan, hargapokok) values "
            "('A', 'Gula', 1, 800), ('B', 'Kopi', 1, 800), ('C', 'Teh', 1, 800)");
  }
};

TEST_F(DocumentSave, AFailedSaveLeavesNothingBehind) {
  EXPECT_THROW(saveSale(OvDB, dkPenjualanPOS, {{"A", 1}, {"NOSUCHITEM", 1}}), EDatabaseError);
  EXPECT_EQ(count("select count(*) from jual"), 0);
  EXPECT_EQ(count("select count(*) from jualdetail"), 0);
  EXPECT_EQ(count("select count(*) from kartu_stok"), 0);
  EXPECT_EQ(saveSale(OvDB, dkPenjualanPOS, {{"A", 1}}), "JP0000001");  // the number was not used up
}

TEST_F(DocumentSave, ADeadlockStartsTheStepsAgainFromNothing) {
  int attempts = 0;
  QString number;
  SaveDocument([&](TOvDB *db) {
    number = NewDocumentNumber(dkJual, db);
    InsertData("jual", {"nonota", "idgudang", "iduser"}, {number, "1", "1"}, true, db);
    if (++attempts == 1) throw EDatabaseError(ER_LOCK_DEADLOCK, "Deadlock found when trying to get lock");
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(number, "JL0000001");
  EXPECT_EQ(count("select count(*) from jual"), 1);

  attempts = 0;
  EXPECT_THROW(SaveDocument([&](TOvDB *) {
    ++attempts;
    throw EDatabaseError(ER_LOCK_WAIT_TIMEOUT, "Lock wait timeout exceeded");
  }), EOvError);  // the user's message, not the raw 1205
  EXPECT_GT(attempts, 1);
  EXPECT_LT(attempts, 10);  // gives up after a few

  attempts = 0;
  EXPECT_THROW(SaveDocument([&](TOvDB *) {
    ++attempts;
    throw EDatabaseError(ER_DUP_ENTRY, "Duplicate entry");
  }), EDatabaseError);
  EXPECT_EQ(attempts, 1);  // other errors are not retried
}

// Four workstations sell the same three items at the same time, two at the POS and two through
// sales invoices, so numbering rows are shared pairwise and stock-card rows by all four. Item C
// has no opening stock: its first stock-card line is raced for as well.
TEST_F(DocumentSave, FourWorkstationsSellingTheSameItemsAtOnce) {
  constexpr int Workers = 4, SalesEach = 200, Opening = 5000;
  SaveDocument([](TOvDB *db) {
    const QString no = NewDocumentNumber(dkPenyesuaian, db);
    InsertData("stoktaking", {"nostoktaking", "tanggal", "idtipe", "iduser", "posting"},
               {no, "2024-01-01", "1", "1", "1"}, true, db);
    for (const char *item : {"A", "B"})
      InsertData("stoktaking_detail", {"nostoktaking", "kodebarang", "idgudang", "qty", "harga"},
                 {no, item, "1", QString::number(Opening), "800"}, true, db);
    BookStockCard("sp_kartu_stok_taking", no, db);
  });
  {
    // Learn the procedures' parameters on this thread first; the workers then only read that cache.
    TDbTransaction warmUp(OvDB);
    NewDocumentNumber(dkJual);
    BookStockCard("sp_kartu_stok_jual", "none");
  }

  QMutex mutex;
  QStringList numbers, errors;
  std::vector<std::unique_ptr<QThread>> threads;
  for (int w = 0; w < Workers; ++w) {
    threads.emplace_back(QThread::create([&, w] {
      TOvDB db;
      try {
        ConnectToTestDatabase(&db);
        const QString items[] = {"A", "B", "C"};
        for (int i = 0; i < SalesEach; ++i) {
          // One to three lines, in changing order, of changing quantities.
          std::vector<TSaleLine> lines;
          const int n = 1 + (i + w) % 3;
          for (int k = 0; k < n; ++k) lines.push_back({items[(i + k * (w + 1)) % 3], 1 + (i + k) % 3});
          std::sort(lines.begin(), lines.end(), [](auto &a, auto &b) { return a.item < b.item; });
          lines.erase(std::unique(lines.begin(), lines.end(), [](auto &a, auto &b) { return a.item == b.item; }),
                      lines.end());
          if (w % 2) std::reverse(lines.begin(), lines.end());
          const QString no = saveSale(&db, w % 2 ? dkJual : dkPenjualanPOS, lines);
          QMutexLocker lock(&mutex);
          numbers << no;
        }
      } catch (const std::exception &e) {
        QMutexLocker lock(&mutex);
        errors << QString::fromUtf8(e.what());
      }
    }));
  }
  for (auto &t : threads) t->start();
  for (auto &t : threads) t->wait();

  ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), Workers * SalesEach);
  EXPECT_EQ(count("select count(*) from jual"), Workers * SalesEach);
  EXPECT_EQ(count("select noakhir from tempnomor where prefix='JP'"), SalesEach * Workers / 2);
  EXPECT_EQ(count("select noakhir from tempnomor where prefix='JL'"), SalesEach * Workers / 2);

  // Every item's card runs 1..n without gaps and one line per sale line.
  EXPECT_EQ(count("select count(*) from (select kodebarang from kartu_stok group by kodebarang, idgudang "
                  "having min(nourut)<>1 or max(nourut)<>count(*)) gaps"), 0);
  EXPECT_EQ(count("select count(*) from kartu_stok where jenistransaksi=1"), count("select count(*) from jualdetail"));
  for (const char *item : {"A", "B", "C"}) {
    const QString k = QuoteText(item);
    EXPECT_EQ(count("select sum(stok_in-stok_out) from kartu_stok where idgudang=1 and kodebarang=" + k),
              (item[0] == 'C' ? 0 : Opening) - count("select sum(qty) from jualdetail where kodebarang=" + k)) << item;
  }
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

// While two workstations sell, a third un-posts and re-posts the earlier sales over and over: the
// kept stock balance follows every booking and every removal.
TEST_F(DocumentSave, StockBalanceHoldsWhileSalesAreUnpostedAndRepostedAlongside) {
  // Enough of A and B for every sale: posting again checks the stock as a save does.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 1, 'AWAL', '2024-01-01', 1000, 4), ('B', 1, 1, 'AWAL', '2024-01-01', 1000, 4)");
  std::vector<QString> earlier;
  for (int i = 0; i < 20; ++i) earlier.push_back(saveSale(OvDB, dkJual, {{"A", 1}, {"B", 2}}));
  QMutex mutex;
  QStringList errors;
  auto worker = [&](const std::function<void(TOvDB *, int)> &step) {
    return QThread::create([&, step] {
      TOvDB db;
      try {
        ConnectToTestDatabase(&db);
        for (int i = 0; i < 100; ++i) step(&db, i);
      } catch (const std::exception &e) {
        QMutexLocker lock(&mutex);
        errors << QString::fromUtf8(e.what());
      }
    });
  };
  std::vector<std::unique_ptr<QThread>> threads;
  threads.emplace_back(worker([](TOvDB *db, int i) { saveSale(db, dkPenjualanPOS, {{"A", 1 + i % 2}, {"C", 1}}); }));
  threads.emplace_back(worker([](TOvDB *db, int i) { saveSale(db, dkPenjualanPOS, {{"B", 1}, {"C", 1 + i % 3}}); }));
  threads.emplace_back(worker([&](TOvDB *db, int i) {
    const QString &no = earlier[std::size_t(i) % earlier.size()];
    UnpostDocument(DocJual, no, db);
    PostDocument(DocJual, no, db);
  }));
  for (auto &t : threads) t->start();
  for (auto &t : threads) t->wait();

  ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(StokSaldoMismatches(), 0);
  EXPECT_EQ(count("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 1000 - 20 - 150);
}


// A call that fails as if its routines were missing spoils only its session: the save replaces the
// session once, carries the document's lines over and starts again; without a way to carry them,
// or when the new session fails too, or for a statement that calls no routine, the error stands.
TEST_F(DocumentSave, ASessionWhoseRoutinesFailAsMissingIsReplacedAFewTimesAtMost) {
  const char *const Missing = "Table 'db.j' doesn't exist";
  const char *const BadTrigger = "Trigger 'kartu_stok_saldo_versi_bi' has an error in its body: 'You have an error in "
                                 "your SQL syntax; check the manual ... near 'SET NEW.versi = fn_versi_data()' at line 2'";
  struct TCase {
    const char *name;
    unsigned code;
    const char *message;
    const char *sql;
    bool canCarry;
    int failures;     // attempts that fail so
    bool saved;
  } cases[] = {
    {"table missing in a call", ER_NO_SUCH_TABLE, Missing, "CALL `sp_kartu_stok_jual`('JP1')", true, 1, true},
    {"routine missing in a call", ER_SP_DOES_NOT_EXIST, Missing, "call sp_kode('x', @p)", true, 1, true},
    {"trigger body unreadable", ER_ERROR_IN_UNKNOWN_TRIGGER_BODY, Missing, "CALL sp_kartu_stok_jual('JP1')", true, 1, true},
    {"trigger body read as bad syntax", ER_PARSE_ERROR, BadTrigger, "CALL sp_kartu_stok_jual('JP1')", true, 1, true},
    {"a call with bad syntax itself", ER_PARSE_ERROR, "You have an error in your SQL syntax", "CALL x(", true, 1, false},
    {"spoiled again on the new session", ER_NO_SUCH_TABLE, Missing, "CALL sp_kartu_stok_jual('JP1')", true, 2, true},
    {"fails on every new session too", ER_NO_SUCH_TABLE, Missing, "CALL sp_kartu_stok_jual('JP1')", true,
     MaxSessionRenewals + 1, false},
    {"nothing to carry", ER_NO_SUCH_TABLE, Missing, "CALL sp_kartu_stok_jual('JP1')", false, 1, false},
    {"a plain statement", ER_NO_SUCH_TABLE, Missing, "insert into jualdetail select * from x", true, 1, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    ExecSQL("delete from jual");
    TOvDB db;
    ConnectToTestDatabase(&db);
    const qlonglong firstSession = db.GetSQLValue("select connection_id()").toLongLong();
    TLineTable lines("lines_kept", "nourut", "nourut int primary key, kodebarang varchar(20), qty decimal(19,4)",
                     "(nourut, kodebarang) values (0, '')", &db);
    lines.Create();
    db.Execute("insert into lines_kept values (1, 'A', 2.5), (2, 'B', null)");
    int attempts = 0;
    auto save = [&] {
      SaveDocument([&](TOvDB *db) {
        // The lines the save writes from: gone with a session not carried over.
        EXPECT_EQ(db->GetSQLValue("select group_concat(kodebarang, qty order by nourut) from lines_kept").toString(),
                  "A2.5000");
        InsertData("jual", {"nonota", "idgudang", "iduser"}, {NewDocumentNumber(dkJual, db), "1", "1"}, true, db);
        if (++attempts <= c.failures) throw EDatabaseError(c.code, c.message, c.sql);
      }, &db, c.canCarry ? TSessionCarry([&] { return lines.Carry(); }) : TSessionCarry());
    };
    if (c.saved) {
      EXPECT_NO_THROW(save());
      EXPECT_EQ(attempts, c.failures + 1);
      EXPECT_NE(db.GetSQLValue("select connection_id()").toLongLong(), firstSession);
    } else {
      EXPECT_THROW(save(), EDatabaseError);
    }
    EXPECT_EQ(count("select count(*) from jual"), c.saved ? 1 : 0);
  }
}
