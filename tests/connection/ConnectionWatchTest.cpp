// The background check of the shared connection: a server that dies turns "connected" false within
// a few seconds of idling, and a server that comes back is connected again, without any action of
// the user. The test runs a private server of its own, so it can stop it.
#include "data/OvDBModule.h"
#include "framework/ConnectionWatch.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QString userName() {
  const passwd *pw = getpwuid(geteuid());
  return pw ? QString::fromLocal8Bit(pw->pw_name) : QString("root");
}

// A throwaway mariadbd on a free loopback port, without grant tables (anyone may connect).
class TPrivateServer {
public:
  TPrivateServer() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_port = probe.serverPort();
    probe.close();
    QProcess install;
    install.start("mariadb-install-db", {"--no-defaults", "--user=" + userName(),
                                         "--datadir=" + m_dir.filePath("data"), "--skip-test-db"});
    m_ready = install.waitForFinished(120000) && install.exitCode() == 0;
  }
  ~TPrivateServer() { Kill(); }
  bool Ready() const { return m_ready; }
  int Port() const { return m_port; }
  bool Start() {
    if (m_server.state() != QProcess::NotRunning) return true;
    m_server.start("/usr/sbin/mariadbd",
                   {"--no-defaults", "--user=" + userName(),
                    "--datadir=" + m_dir.filePath("data"), "--socket=" + m_dir.filePath("s.sock"),
                    "--pid-file=" + m_dir.filePath("s.pid"), "--log-error=" + m_dir.filePath("err.log"),
                    "--port=" + QString::number(m_port), "--bind-address=127.0.0.1", "--skip-grant-tables",
                    "--innodb-flush-log-at-trx-commit=2"});
    if (!m_server.waitForStarted(10000)) return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
      TOvDB probe;
      try {
        if (probe.ConnectTo("127.0.0.1", m_port, "root", "", "")) return true;
      } catch (const std::exception &) {
        QTest::qWait(100);
      }
    }
    return false;
  }
  // The server's death: no shutdown, the process is killed.
  void Kill() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.kill();
    m_server.waitForFinished(10000);
  }

private:
  QTemporaryDir m_dir;
  QProcess m_server;
  int m_port = 0;
  bool m_ready = false;
};

// One installed server for the whole program; each test starts it when the last one killed it.
class ConnectionWatch : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_server = new TPrivateServer; }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_server->Ready());
    ASSERT_TRUE(s_server->Start());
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

  ASSERT_TRUE(server.Start());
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
