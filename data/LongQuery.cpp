#include "data/LongQuery.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QThread>

TLongQuery::TLongQuery(const TOvDB &like, QString sql)
  : m_host(like.HostName), m_user(like.User), m_password(like.Password), m_database(like.Database),
    m_port(like.Port), m_otherServers(like.OtherServers), m_sql(std::move(sql)) {}

TLongQuery::~TLongQuery() {
  if (!m_thread) return;
  if (!m_finished) Cancel();
  m_thread->wait();
}

void TLongQuery::Start() {
  m_thread.reset(QThread::create([this] { run(); }));
  m_thread->start();
}

void TLongQuery::run() {
  try {
    TOvDB db;
    db.OtherServers = m_otherServers;
    db.ReadTimeout = AnswerSeconds;
    db.ConnectTo(m_host, m_port, m_user, m_password, m_database);
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_connectionId = db.GetSQLValue("select connection_id()").toULongLong();
      m_server = db.ServerInUse();
    }
    // Cancelled while connecting: the kill found nothing to stop yet.
    if (!m_cancelled) m_rows = db.FetchPacked(m_sql);
  } catch (...) {
    // A cancelled read ends with its connection killed under it.
    if (!m_cancelled) m_failure = std::current_exception();
  }
  m_finished = true;
}

void TLongQuery::Cancel() {
  if (m_finished || m_cancelled.exchange(true)) return;
  killOnServer();
}

void TLongQuery::killOnServer() {
  qulonglong id;
  QString server;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    id = m_connectionId;
    server = m_server;
  }
  if (id == 0) return;
  const int colon = server.lastIndexOf(':');
  try {
    TOvDB killer;
    killer.ReadTimeout = 5;
    killer.ConnectTo(server.left(colon), server.mid(colon + 1).toInt(), m_user, m_password, m_database);
    // The connection, not only its statement: a read cancelled just before it reached the server
    // finds its connection closed instead of running to its end.
    killer.Execute("KILL " + QString::number(id));
  } catch (const EDatabaseError &) {
    // The server is gone: so is the read, which ends with its lost connection.
  }
}

TPackedRows TLongQuery::TakeRows() {
  if (m_thread) m_thread->wait();
  if (m_failure) std::rethrow_exception(m_failure);
  if (m_cancelled) Abort();
  return std::move(m_rows);
}
