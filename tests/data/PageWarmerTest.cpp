#include "data/OvDBModule.h"
#include "data/PageWarmer.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <mysqld_error.h>
#include <gtest/gtest.h>

class PageWarmer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1), ('B', 'Teh', 1), ('C', 'Gula', 1)");
  }
  // The batches of keys the warmer sent; each query waits while the test holds a lock.
  QList<QStringList> batches;
  TPageWarmer warmer{OvDB, [this](const QStringList &keys) {
                       batches << keys;
                       return "select count(*), get_lock('pagewarmer', 10), release_lock('pagewarmer') from barang "
                              "where kodebarang in (" + keys.join(", ") + ") /* pagewarmer-test */";
                     }};
  static void hold() { ExecSQL("do get_lock('pagewarmer', 10)"); }
  static void release() { ExecSQL("do release_lock('pagewarmer')"); }
};

// Keys go out once the program is back in its event loop; a key given while the last query still
// runs does not wait for it: it goes out, with every other key given meanwhile, in one query as soon
// as the last one has answered.
TEST_F(PageWarmer, NeverWaitsAndSendsKeysGivenMeanwhileTogether) {
  hold();
  warmer.Warm("'A'");
  EXPECT_TRUE(batches.isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return batches.size() == 1; }, 2000));
  warmer.Warm("'B'");  // would wait for the lock if the warmer waited for the first query
  warmer.Warm("'C'");
  warmer.Warm("'B'");
  QTest::qWait(50);
  EXPECT_EQ(batches.size(), 1);
  release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return batches.size() == 2; }, 2000));
  EXPECT_EQ(batches, (QList<QStringList>{{"'A'"}, {"'B'", "'C'"}}));
  warmer.Warm("'C'");
  warmer.Finish();  // sends at once and waits for the answer
  EXPECT_EQ(batches.size(), 3);
}

// A warmer whose connection was killed on the server says nothing and warms on a new one.
TEST_F(PageWarmer, KilledConnectionIsMadeAnew) {
  hold();
  warmer.Warm("'B'");
  QVariant id;
  for (int i = 0; i < 100 && id.isNull(); ++i, QTest::qWait(20))
    id = GetSQLValue("select id from information_schema.processlist where info like '%pagewarmer-test */' "
                     "and command<>'Killed' and id<>connection_id()");
  ASSERT_FALSE(id.isNull());
  try {
    ExecSQL("kill " + id.toString());
  } catch (const EDatabaseError &e) {
    if (e.code() != ER_NO_SUCH_THREAD) throw;  // gone already: lost all the same
  }
  release();
  EXPECT_NO_THROW(warmer.Finish());
  hold();
  EXPECT_NO_THROW(warmer.Warm("'C'"));
  // The next key goes out on a new connection: its query waits for the lock like the first.
  QVariant next;
  for (int i = 0; i < 100 && next.isNull(); ++i, QTest::qWait(20))
    next = GetSQLValue("select id from information_schema.processlist where info like '%pagewarmer-test */' "
                       "and command<>'Killed' and id not in (connection_id(), " + id.toString() + ")");
  EXPECT_FALSE(next.isNull());
  release();
  warmer.Finish();
  EXPECT_EQ(batches, (QList<QStringList>{{"'B'"}, {"'C'"}}));
}
