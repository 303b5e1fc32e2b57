// A connection given several servers (the nodes of a cluster): it takes the first that answers and,
// after losing its server, moves on to the next.
#include "data/OvDBModule.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A port nothing listens on.
const QString Closed = "127.0.0.1:1";

QString at(const QString &host, int port) { return host + ':' + QString::number(port); }

}  // namespace

TEST(ServerList, ConnectsToTheFirstServerThatAnswers) {
  const TTestServer s = TestServer();
  const QString live = at(s.host, s.port);
  struct Case {
    const char *name;
    QString host;
    int port;
    QStringList others;
    QString expected;
  };
  const Case cases[] = {
    {"first answers", s.host, s.port, {Closed}, live},
    {"first is down", "127.0.0.1", 1, {live}, live},
    {"two are down", "127.0.0.1", 1, {"127.0.0.1:2", at("localhost", s.port)}, at("localhost", s.port)},
    // The server listens on 127.0.0.1 only: 127.0.0.2 is down.
    {"an entry without a port takes the port setting", "127.0.0.2", s.port, {"127.0.0.1"}, at("127.0.0.1", s.port)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TOvDB db;
    db.OtherServers = c.others;
    ASSERT_TRUE(db.ConnectTo(c.host, c.port, s.user, s.password, ""));
    EXPECT_EQ(db.ServerInUse(), c.expected);
    EXPECT_EQ(db.GetSQLValue("select 1", NFieldKind::fkInteger).toInt(), 1);
  }
}

TEST(ServerList, NoServerAnsweringReportsTheMostTellingError) {
  const TTestServer s = TestServer();
  TOvDB db;
  db.OtherServers = {"127.0.0.1:2"};
  try {
    db.ConnectTo("127.0.0.1", 1, s.user, s.password, "");
    ADD_FAILURE() << "connected with every server down";
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.code() == 2002 || e.code() == 2003) << e.code();
  }
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(db.ServerInUse(), "");
  // A server that answered and refused the password says why better than one that was down.
  db.OtherServers = {at(s.host, s.port), "127.0.0.1:2"};
  try {
    db.ConnectTo("127.0.0.1", 1, s.user, s.password + "x", "");
    ADD_FAILURE() << "connected with a wrong password";
  } catch (const EDatabaseError &e) {
    EXPECT_EQ(e.code(), 1045u);
  }
}

TEST(ServerList, AfterALostConnectionTheNextServerIsTriedFirst) {
  const TTestServer s = TestServer();
  TOvDB db;
  db.OtherServers = {at("localhost", s.port)};
  ASSERT_TRUE(db.ConnectTo(s.host, s.port, s.user, s.password, ""));
  EXPECT_EQ(db.ServerInUse(), at(s.host, s.port));

  TOvDB killer;
  killer.ConnectTo(s.host, s.port, s.user, s.password, "");
  for (const QString &next : {at("localhost", s.port), at(s.host, s.port)}) {
    const qlonglong id = db.GetSQLValue("select connection_id()", NFieldKind::fkInteger).toLongLong();
    killer.Execute("KILL CONNECTION " + QString::number(id));
    EXPECT_THROW(db.GetSQLValue("select 1"), EDatabaseError);
    EXPECT_FALSE(db.Connected());
    ASSERT_TRUE(db.Reconnect());
    EXPECT_EQ(db.ServerInUse(), next);  // and round again to the first
    EXPECT_TRUE(db.GetSQLValue("select @@session.sql_mode", NFieldKind::fkString).toString().contains("NO_BACKSLASH_ESCAPES"));
  }
  // A list of one server reconnects to that server, as before.
  db.OtherServers.clear();
  ASSERT_TRUE(db.Reconnect());
  EXPECT_EQ(db.ServerInUse(), at(s.host, s.port));
}
