/*
 * Queues keys and sends them, batched into one query built by sqlFor, over a side connection
 * opened from db, reading and discarding each result. A single-shot timer drives step. While a
 * query is in flight, step checks its socket every 2 ms, then collects the answer and sends
 * everything that queued meanwhile, so at most one query is outstanding. Finish blocks until the
 * queue is empty and the last answer is read. Hurry sends the queue at once, in descending key
 * order, unless a query is still unanswered.
 */
#include "data/PageWarmer.h"

#include "data/OvDBClient.h"
#include "data/OvDBModule.h"

#include <algorithm>
#include <functional>
#include <poll.h>

namespace {

constexpr qint64 ConnectRetryMs = 60 * 1000;
constexpr int AnswerPollMs = 2;  // how often a query still running is looked at while keys wait

}  // namespace

TPageWarmer::TPageWarmer(TOvDB *db, std::function<QString(const QStringList &)> sqlFor)
  : m_db(db), m_sqlFor(std::move(sqlFor)) {
  m_timer.setSingleShot(true);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
}

TPageWarmer::~TPageWarmer() {
  if (!m_conn) return;
  if (m_sent) mariadb_cancel(m_conn);  // a query still running is not waited for
  mysql_close(m_conn);
}

void TPageWarmer::Warm(const QString &key) {
  if (!m_waiting.contains(key)) m_waiting << key;
  if (!m_timer.isActive()) m_timer.start(0);
}

void TPageWarmer::step() {
  if (m_waiting.isEmpty()) return;
  if (m_sent && !answered()) {
    m_timer.start(AnswerPollMs);
    return;
  }
  collect();
  send();
}

void TPageWarmer::Finish() {
  m_timer.stop();
  while (m_sent || !m_waiting.isEmpty()) {
    collect();
    send();
  }
}

void TPageWarmer::Hurry() {
  if (m_waiting.isEmpty()) return;
  if (m_sent) {
    if (!answered()) return;
    collect();
  }
  std::sort(m_waiting.begin(), m_waiting.end(), std::greater<QString>());
  send();
}

bool TPageWarmer::answered() const {
  pollfd socket{int(mysql_get_socket(m_conn)), POLLIN, 0};
  // A zero timeout makes this a check that does not block; readable data counts as answered.
  return poll(&socket, 1, 0) != 0;
}

void TPageWarmer::collect() {
  if (!m_sent) return;
  m_sent = false;
  if (mysql_read_query_result(m_conn) != 0) {
    drop();
    return;
  }
  if (MYSQL_RES *result = mysql_store_result(m_conn)) mysql_free_result(result);
  else if (mysql_errno(m_conn) != 0) drop();
}

void TPageWarmer::send() {
  if (m_waiting.isEmpty()) return;
  if (!m_conn) {
    // After a failed connect, keys arriving within the next 60 seconds are dropped instead of
    // trying again.
    if (m_connectFailed.isValid() && m_connectFailed.elapsed() < ConnectRetryMs) {
      m_waiting.clear();
      return;
    }
    try {
      m_conn = m_db->OpenSideConnection(0);
      m_connectFailed.invalidate();
    } catch (const EDatabaseError &) {
      m_connectFailed.start();
      m_waiting.clear();
      return;
    }
  }
  const QByteArray sql = m_sqlFor(m_waiting).toUtf8();
  m_waiting.clear();
  if (mysql_send_query(m_conn, sql.constData(), sql.size()) != 0) drop();
  else m_sent = true;
}

void TPageWarmer::drop() {
  mysql_close(m_conn);
  m_conn = nullptr;
  m_sent = false;
}
