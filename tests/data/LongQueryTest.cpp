#include "data/LongQuery.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "tests/support/SchemaFixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <mysqld_error.h>

namespace {

qlonglong running(const QString &tag) {
  return OvDB->GetSQLValue("select count(*) from information_schema.processlist where info like '%" + tag +
                           "%' and id<>connection_id()").toLongLong();
}

TPackedRows read(TLongQuery &query) {
  query.Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return query.Finished(); }, 20000));
  return query.TakeRows();
}

}  // namespace

class LongQuery : public ::testing::Test {
protected:
  static void SetUpTestSuite() { CreateTestDatabase(); }
};

// A read that outlasts the shared connection's wait for an answer is not taken for a lost server;
// a failed read gives its error; a cancelled one ends at once and leaves nothing running on the
// server, and so does one dropped unfinished.
TEST_F(LongQuery, OutlastsTheSharedTimeoutAndCanBeCancelled) {
  TOvDB shortWait;
  ConnectToTestDatabase(&shortWait);
  shortWait.ReadTimeout = 1;
  {
    TLongQuery query(shortWait, "select sleep(2) as s, 'selesai' as t");
    const TPackedRows rows = read(query);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(TRowValues(rows.rows.front(), rows.fields)[1].toString(), "selesai");
  }
  {
    TLongQuery query(shortWait, "select * from tabel_yang_tidak_ada");
    try {
      read(query);
      ADD_FAILURE() << "a read of a missing table gave rows";
    } catch (const EDatabaseError &e) {
      EXPECT_EQ(e.code(), unsigned(ER_NO_SUCH_TABLE));
    }
  }
  {
    TLongQuery query(shortWait, "select sleep(60) /* longquery-cancel */");
    query.Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return running("longquery-cancel") == 1; }, 10000));
    query.Cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return query.Finished(); }, 10000));
    EXPECT_THROW(query.TakeRows(), EAbort);
    EXPECT_TRUE(QTest::qWaitFor([] { return running("longquery-cancel") == 0; }, 10000));
  }
  {
    auto query = std::make_unique<TLongQuery>(shortWait, "select sleep(60) /* longquery-dropped */");
    query->Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return running("longquery-dropped") == 1; }, 10000));
    query.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return running("longquery-dropped") == 0; }, 10000));
  }
}
