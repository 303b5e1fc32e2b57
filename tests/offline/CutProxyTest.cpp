// The test proxy that takes the network away between a client and the test server.

#include "tests/offline/OfflineFixture.h"

#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "tests/support/CutProxy.h"

#include <QElapsedTimer>
#include <errmsg.h>

namespace {

// The error a statement on db ends with, 0 when it succeeds.
unsigned failure(TOvDB &db) {
  // Any statement is enough here: only the error code of a dead connection matters, and 0 stands
  // for success.
  try {
    db.GetSQLValue("select 1");
    return 0;
  } catch (const EDatabaseError &e) {
    return e.code();
  }
}

// Any std::exception from ConnectTo counts as a failed connection, so a refused connect can be
// asserted without a try block.
bool connects(TOvDB &db, int port) {
  const TTestServer s = TestServer();
  try {
    return db.ConnectTo("127.0.0.1", port, s.user, s.password, s.database);
  } catch (const std::exception &) {
    return false;
  }
}

}  // namespace

class CutProxyTest : public OfflineFixture {};

TEST_F(CutProxyTest, ARefusalDropsTheConnectionsAndRefusesNewOnesUntilRestored) {
  const TTestServer s = TestServer();
  TCutProxy proxy(s.host, s.port);
  TOvDB db;
  ASSERT_TRUE(connects(db, proxy.Port()));
  EXPECT_EQ(failure(db), 0u);
  EXPECT_EQ(proxy.Connections(), 1);
  proxy.Cut(TCutProxy::NCut::Refuse);
  // A refusal closes the connection already open through the proxy, not only new ones.
  EXPECT_EQ(proxy.Connections(), 0);
  const unsigned lost = failure(db);
  // Either of the MySQL client's lost-connection codes is accepted.
  EXPECT_TRUE(lost == CR_SERVER_LOST || lost == CR_SERVER_GONE_ERROR) << lost;
  QElapsedTimer refused;
  refused.start();
  EXPECT_FALSE(connects(db, proxy.Port()));
  EXPECT_LT(refused.elapsed(), 1000);  // refused at once, not timed out
  proxy.Restore();
  ASSERT_TRUE(connects(db, proxy.Port()));
  EXPECT_EQ(failure(db), 0u);
}

TEST_F(CutProxyTest, ABlackHoleLeavesTheClientWaitingUntilItsTimeout) {
  const TTestServer s = TestServer();
  TCutProxy proxy(s.host, s.port);
  TOvDB db;
  // One second of read timeout: a black hole keeps the socket open and never answers, so the
  // statement below ends only when this runs out; the check of 900 ms leaves room for timer
  // granularity.
  db.ReadTimeout = 1;
  ASSERT_TRUE(connects(db, proxy.Port()));
  proxy.Cut(TCutProxy::NCut::BlackHole);
  QElapsedTimer waited;
  waited.start();
  EXPECT_NE(failure(db), 0u);
  EXPECT_GE(waited.elapsed(), 900);
  // Reconnecting after Restore shows the proxy passes traffic again after a black hole.
  proxy.Restore();
  ASSERT_TRUE(connects(db, proxy.Port()));
  EXPECT_EQ(failure(db), 0u);
}
