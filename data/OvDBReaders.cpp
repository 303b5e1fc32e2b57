// The reader connections of row streams: a query's rows read as they arrive on a connection of
// their own, which goes back to a small pool once read to its end.
#include "data/OvDBModule.h"

#include "data/OvDBClient.h"
#include "data/RowStream.h"

#include <QElapsedTimer>
#include <algorithm>
#include <errmsg.h>

namespace {

// The database the connection works in, as the server last reported it.
QByteArray schemaOf(MYSQL *conn) {
  const char *schema = nullptr;
  if (mariadb_get_infov(conn, MARIADB_CONNECTION_SCHEMA, &schema) != 0 || !schema) return {};
  return QByteArray(schema);
}

}  // namespace

void TOvDB::dropReaders() {
  for (MYSQL *reader : m_readers) mysql_close(reader);
  m_readers.clear();
  ++m_generation;
}

MYSQL *TOvDB::takeReader(bool *pooled) {
  *pooled = !m_readers.empty();
  if (*pooled) {
    MYSQL *reader = m_readers.back();
    m_readers.pop_back();
    return reader;
  }
  return OpenSideConnection(CLIENT_MULTI_RESULTS);
}

MYSQL *TOvDB::OpenSideConnection(unsigned long clientFlags) {
  // The server the shared connection is on (one of a cluster's).
  const QVector<TServer> list = Servers();
  return connectTo(list[std::min<int>(m_server, list.size() - 1)], clientFlags);
}

void TOvDB::returnReader(MYSQL *reader, quint64 generation) {
  if (generation == m_generation && m_conn && m_readers.empty()) m_readers.push_back(reader);
  else mysql_close(reader);
}

std::unique_ptr<TRowStream> TOvDB::OpenStream(const QString &sql) {
  if (!m_conn) throw EDatabaseError(CR_SERVER_GONE_ERROR, "MySQL server has gone away", sql);
  // The reader works in the database this connection works in now (a USE may have changed it).
  const QByteArray database = schemaOf(m_conn);
  const QByteArray q = sql.toUtf8();
  bool pooled = false;
  MYSQL *reader = takeReader(&pooled);
  auto useDatabase = [&] {
    if (database.isEmpty() || schemaOf(reader) == database) return true;
    ++m_roundTrips;
    return mysql_select_db(reader, database.constData()) == 0;
  };
  ++m_roundTrips;
  while (!useDatabase() || mysql_real_query(reader, q.constData(), q.size()) != 0) {
    const unsigned code = mysql_errno(reader);
    EDatabaseError e(code, QString::fromUtf8(mysql_error(reader)), sql);
    mysql_close(reader);
    // An idle reader the server has closed meanwhile: once more on a new one.
    if (!pooled || (code != CR_SERVER_GONE_ERROR && code != CR_SERVER_LOST)) throw e;
    reader = takeReader(&pooled);
  }
  MYSQL_RES *result = mysql_use_result(reader);
  if (!result) {
    EDatabaseError e(mysql_errno(reader), QString::fromUtf8(mysql_error(reader)), sql);
    mysql_close(reader);
    throw e;
  }
  return std::unique_ptr<TRowStream>(new TRowStream(this, reader, result, m_generation));
}

TRowStream::TRowStream(TOvDB *db, MYSQL *reader, MYSQL_RES *result, quint64 generation)
  : m_db(db), m_reader(reader), m_result(result), m_generation(generation), m_fields(ReadFields(result)) {}

TRowStream::~TRowStream() {
  if (m_result) {
    // Unread rows: the connection is cut first, so freeing the result does not read them all and
    // the server stops the query.
    mariadb_cancel(m_reader);
    mysql_free_result(m_result);
    m_result = nullptr;
    mysql_close(m_reader);
  }
}

void TRowStream::finish() {
  mysql_free_result(m_result);
  m_result = nullptr;
  bool clean = mysql_errno(m_reader) == 0 && !mysql_more_results(m_reader);
  if (clean && m_db) m_db->returnReader(m_reader, m_generation);
  else mysql_close(m_reader);
}

int TRowStream::Read(int maxRows, int budgetMs, const std::function<void(TPackedRow &&)> &onRow) {
  if (!m_result) return 0;
  QElapsedTimer clock;
  clock.start();
  const int n = int(m_fields.size());
  int read = 0;
  while (read < maxRows) {
    MYSQL_ROW row = mysql_fetch_row(m_result);
    if (!row) {
      const unsigned code = mysql_errno(m_reader);
      if (code != 0) {
        EDatabaseError e(code, QString::fromUtf8(mysql_error(m_reader)));
        mysql_free_result(m_result);
        m_result = nullptr;
        mysql_close(m_reader);
        throw e;
      }
      finish();
      break;
    }
    onRow(TPackedRow(row, mysql_fetch_lengths(m_result), n));
    ++read;
    if (budgetMs > 0 && (read & 63) == 0 && clock.elapsed() >= budgetMs) break;
  }
  return read;
}
