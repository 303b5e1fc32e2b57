#include "data/LongQuery.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QThread>

TLongQuery::TLongQuery(TOvDB &like, QString sql) : m_like(like), m_sql(std::move(sql)) {}

TLongQuery::~TLongQuery() {
  if (!m_thread) return;
  if (!m_finished) Cancel();
  m_thread->wait();
}

void TLongQuery::Start() {
  m_db = m_like.Alongside(AnswerSeconds);
  m_connectionId = m_db->GetSQLValue("select connection_id()").toULongLong();
  m_thread.reset(QThread::create([this] {
    try {
      m_rows = m_db->FetchPacked(m_sql);
    } catch (...) {
      // A cancelled read ends with its connection killed under it.
      if (!m_cancelled) m_failure = std::current_exception();
    }
    m_finished = true;
  }));
  m_thread->start();
}

void TLongQuery::Cancel() {
  if (!m_thread || m_finished || m_cancelled.exchange(true)) return;
  try {
    // The connection, not only its statement: a read cancelled just before it reached the server
    // finds its connection closed instead of running to its end.
    m_like.Alongside(5)->Execute("KILL " + QString::number(m_connectionId));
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
