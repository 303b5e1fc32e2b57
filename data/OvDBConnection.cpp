// The shared connection and its session: connecting to the first server of the list that answers,
// reconnecting after a lost connection, the idle ping.
#include "data/OvDBModule.h"

#include "data/OvDBClient.h"

#include <algorithm>
#include <sys/socket.h>
#include <errmsg.h>
#include <mysqld_error.h>
#include <optional>

bool ServerUnreachable(unsigned code) {
  switch (code) {
  case CR_CONNECTION_ERROR: case CR_CONN_HOST_ERROR: case CR_UNKNOWN_HOST: case CR_SERVER_GONE_ERROR:
  case CR_SERVER_LOST: case ER_CONNECTION_KILLED: case ER_SERVER_SHUTDOWN: case ER_UNKNOWN_COM_ERROR:
    return true;
  default:
    return false;
  }
}

bool TOvDB::Connect() {
  Disconnect();
  return connectFrom(0);
}

bool TOvDB::connectFrom(int first) {
  const QVector<TServer> list = Servers();
  std::optional<EDatabaseError> firstError, refusal;
  for (int i = 0; i < list.size(); ++i) {
    const int index = (first + i) % list.size();
    try {
      open(list[index]);
      m_server = index;
      emit connectionChanged(true);
      return true;
    } catch (const EDatabaseError &e) {
      if (!firstError) firstError = e;
      // A server that answered and refused (a wrong password, no such database) says more than
      // one that could not be reached.
      if (!refusal && !ServerUnreachable(e.code())) refusal = e;
    }
  }
  throw refusal ? *refusal : *firstError;
}

MYSQL *TOvDB::connectTo(const TServer &server, unsigned long clientFlags) {
  MYSQL *conn = NewConnectionHandle(unsigned(ReadTimeout), unsigned(ConnectTimeout));
  const QByteArray host = server.host.toUtf8(), user = User.toUtf8(), pass = Password.toUtf8(),
                   db = Database.toUtf8();
  ++m_roundTrips;
  if (!mysql_real_connect(conn, host.isEmpty() ? "localhost" : host.constData(), user.constData(),
                          pass.constData(), db.isEmpty() ? nullptr : db.constData(), unsigned(server.port),
                          nullptr, clientFlags)) {
    EDatabaseError e(mysql_errno(conn), QString::fromUtf8(mysql_error(conn)));
    mysql_close(conn);
    throw e;
  }
  return conn;
}

void TOvDB::open(const TServer &server) {
  setHandle(connectTo(server, CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS));
  try {
    // A node of a cluster that is cut off from the rest of it, or still catching up, answers but
    // refuses to read or write any table: it does not count as a server that answers.
    bool connected = false, ready = false;
    for (const auto &row : Fetch("show global status where variable_name in ('wsrep_connected', 'wsrep_ready')").rows) {
      const bool on = row[1].toString().compare("ON", Qt::CaseInsensitive) == 0;
      if (row[0].toString().compare("wsrep_connected", Qt::CaseInsensitive) == 0) connected = on;
      else ready = on;
    }
    if (connected && !ready)
      throw EDatabaseError(ER_UNKNOWN_COM_ERROR, "WSREP has not yet prepared node for application use");
    GetServerTime();
  } catch (const EDatabaseError &) {
    closeHandle();
    throw;
  }
}

QString TOvDB::ServerInUse() const {
  if (!m_conn) return {};
  const QVector<TServer> list = Servers();
  const TServer &s = list[std::min<int>(m_server, list.size() - 1)];
  return (s.host.isEmpty() ? QString("localhost") : s.host) + ':' + QString::number(s.port);
}

bool TOvDB::ConnectTo(const QString &host, int port, const QString &user, const QString &password,
                      const QString &database) {
  Disconnect();
  HostName = host;
  Port = port;
  User = user;
  Password = password;
  Database = database;
  return Connect();
}

std::unique_ptr<TOvDB> TOvDB::Alongside(int readTimeout) {
  auto other = std::make_unique<TOvDB>();
  const int colon = ServerInUse().lastIndexOf(':');
  other->OtherServers = OtherServers;
  other->ReadTimeout = readTimeout;
  other->ConnectTo(ServerInUse().left(colon), ServerInUse().mid(colon + 1).toInt(), User, Password,
                   GetSQLValue("select database()").toString());
  return other;
}

void TOvDB::Disconnect() {
  m_lost = false;
  dropReaders();
  if (!m_conn) return;
  closeHandle();
  emit connectionChanged(false);
}

bool TOvDB::Reconnect() {
  const bool lost = m_lost;
  Disconnect();
  try {
    return connectFrom(m_server + 1);
  } catch (...) {
    m_lost = lost;
    throw;
  }
}

bool TOvDB::Ping() {
  if (!m_conn) return false;
  ++m_roundTrips;
  if (mysql_ping(m_conn) == 0) return true;
  connectionLost();
  return false;
}

void TOvDB::connectionLost() {
  // The session is gone (and with it its temporary tables and any open transaction).
  dropReaders();
  closeHandle();
  m_lost = true;
  emit connectionChanged(false);
}

void TOvDB::setHandle(MYSQL *conn) {
  std::lock_guard lock(m_socketMutex);
  m_conn = conn;
  m_socket = conn ? int(mysql_get_socket(conn)) : -1;
}

void TOvDB::closeHandle() {
  MYSQL *conn = m_conn;
  {
    // The socket is forgotten before it is closed: Interrupt never shuts a number the system has
    // handed to another file meanwhile.
    std::lock_guard lock(m_socketMutex);
    m_socket = -1;
    m_conn = nullptr;
  }
  if (conn) mysql_close(conn);
}

void TOvDB::Interrupt() {
  std::lock_guard lock(m_socketMutex);
  if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
}
