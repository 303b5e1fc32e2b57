// The background check of the shared connection: a server that dies turns "connected" false within
// a few seconds of idling, and a server that comes back is connected again, without any action of
// the user. The test runs a private server of its own, so it can stop it.
#include "data/OvDBModule.h"
#include "framework/ConnectionWatch.h"
#include "tests/support/PrivateServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// One installed server for the whole program; each test starts it when the last one killed it.
class ConnectionWatch : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_server = new TPrivateServer({"--innodb-flush-log-at-trx-commit=2"}); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_server->Ready()) << s_server->Problem().toStdString();
    ASSERT_TRUE(s_server->Start()) << s_server->Problem().toStdString();
  }
  static TPrivateServer *s_server;
};
TPrivateServer *ConnectionWatch::s_server = nullptr;

}  // namespace

TEST_F(ConnectionWatch, DeadServerSeenWithinSecondsAndBackWhenItReturns) {
  TPrivateServer &server = *s_server;
  TOvDB db;
  ASSERT_TRUE(db.ConnectTo("127.0.0.1", server.Port(), "root", "", ""));
  TConnectionWatch watch(nullptr, &db);  // the program's own interval

  // Idle and alive: the pings keep it connected.
  const quint64 trips = db.RoundTrips();
  QTest::qWait(4500);
  EXPECT_TRUE(db.Connected());
  EXPECT_GT(db.RoundTrips(), trips);  // at least one ping went out

  server.Kill();
  QElapsedTimer seen;
  seen.start();
  QTRY_VERIFY_WITH_TIMEOUT(!db.Connected(), 5000);
  EXPECT_LT(seen.elapsed(), 5000);
  EXPECT_TRUE(db.ConnectionLost());

  // Nothing listens: the knocks fail quietly and it stays disconnected.
  QTest::qWait(3500);
  EXPECT_FALSE(db.Connected());

  ASSERT_TRUE(server.Start()) << server.Problem().toStdString();
  QTRY_VERIFY_WITH_TIMEOUT(db.Connected(), 10000);
  EXPECT_FALSE(db.ConnectionLost());
  EXPECT_EQ(db.GetSQLValue("select 1", NFieldKind::fkInteger).toInt(), 1);
}

// Only a connection that was lost comes back by itself: one closed on purpose stays closed.
TEST_F(ConnectionWatch, DeliberateDisconnectStaysClosed) {
  TPrivateServer &server = *s_server;
  TOvDB db;
  ASSERT_TRUE(db.ConnectTo("127.0.0.1", server.Port(), "root", "", ""));
  TConnectionWatch watch(nullptr, &db, 200);
  db.Disconnect();
  QTest::qWait(1000);
  EXPECT_FALSE(db.Connected());
  EXPECT_FALSE(db.ConnectionLost());
}

// A query on a connection whose server died reports it once and marks the connection lost.
TEST_F(ConnectionWatch, FailedQueryMarksTheConnectionLost) {
  TPrivateServer &server = *s_server;
  TOvDB db;
  ASSERT_TRUE(db.ConnectTo("127.0.0.1", server.Port(), "root", "", ""));
  server.Kill();
  EXPECT_THROW(db.Execute("select 1"), EDatabaseError);
  EXPECT_FALSE(db.Connected());
  EXPECT_TRUE(db.ConnectionLost());
  EXPECT_FALSE(db.Ping());
}
