/*
 * Sends generated rows to the server over connections of its own. RunLoad starts the worker
 * threads; each opens a TBulkConnection and takes chunks one at a time from a shared atomic index.
 * For each chunk a TRowWriter gathers rows into one multi-row INSERT, sends it when it is full,
 * commits after enough sent rows and once more in Finish. Every sent batch is added to the shared
 * loaded counter, which the waiting main thread reads for progress. The first exception any worker
 * throws is kept and stops the others before their next chunk, and it is raised again after all
 * threads are joined.
 */
#include "bench/BulkLoader.h"

#include "data/OvDBModule.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <mysql.h>
#include <thread>

namespace {

// Whichever of this row limit and the byte limit is reached first sends the statement.
constexpr int RowsPerStatement = 4000;
// Below the 1 MB max_allowed_packet of older servers.
constexpr std::size_t BytesPerStatement = 900 * 1024;
// Counted in sent rows, so with full 4000-row statements a commit follows every 25th statement.
constexpr std::int64_t RowsPerTransaction = 100000;

// Only the first 200 bytes of the statement go into the error, as a statement can be close to
// BytesPerStatement long.
[[noreturn]] void raiseLoadError(st_mysql *conn, const std::string &sql) {
  throw EDatabaseError(mysql_errno(conn), QString::fromUtf8(mysql_error(conn)),
                       QString::fromUtf8(sql.substr(0, 200).c_str()));
}

}  // namespace

TBulkConnection::TBulkConnection(const TConnectionSettings &s) {
  // The failure path below and the destructor each call mysql_thread_end to match this.
  mysql_thread_init();
  m_conn = mysql_init(nullptr);
  mysql_options(m_conn, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), pass = s.password.toUtf8(),
                   db = s.database.toUtf8();
  if (!mysql_real_connect(m_conn, host.constData(), user.constData(), pass.constData(), db.constData(),
                          unsigned(s.port), nullptr, 0)) {
    // The error is read before mysql_close, which frees the handle the message comes from.
    EDatabaseError e(mysql_errno(m_conn), QString::fromUtf8(mysql_error(m_conn)));
    mysql_close(m_conn);
    mysql_thread_end();
    throw e;
  }
  // The rows are consistent by construction: checking every reference and unique key row by row
  // would only slow the load down.
  Execute(std::string("SET SESSION sql_mode='") + SessionSqlMode +
          "', foreign_key_checks=0, unique_checks=0, autocommit=0");
}

TBulkConnection::~TBulkConnection() {
  mysql_close(m_conn);
  mysql_thread_end();
}

void TBulkConnection::Execute(const std::string &sql) {
  if (mysql_real_query(m_conn, sql.data(), sql.size()) != 0) raiseLoadError(m_conn, sql);
  // Any result set is fetched and freed so that the connection can take the next statement.
  if (MYSQL_RES *res = mysql_store_result(m_conn)) mysql_free_result(res);
}

TRowWriter::TRowWriter(TBulkConnection &connection, const char *table, const char *columns,
                       std::atomic<std::int64_t> &loaded)
  : m_connection(connection), m_head(std::string("INSERT INTO `") + table + "` (" + columns + ") VALUES "),
    m_loaded(loaded) {
  // Room for a full statement plus the row that pushes it past the limit.
  m_sql.text.reserve(BytesPerStatement + 64 * 1024);
}

TSqlText &TRowWriter::BeginRow() {
  if (m_rows == 0) m_sql.Raw(m_head);
  else m_sql.Char(',');
  m_sql.Char('(');
  return m_sql;
}

void TRowWriter::EndRow() {
  m_sql.Char(')');
  // The size is checked after each complete row, so a statement can run past BytesPerStatement by
  // up to one row.
  if (++m_rows >= RowsPerStatement || m_sql.text.size() >= BytesPerStatement) send();
}

void TRowWriter::send() {
  // Finish can arrive with nothing collected, for example when the last row filled a statement or
  // the chunk wrote none.
  if (m_rows == 0) return;
  m_connection.Execute(m_sql.text);
  // The counter counts rows sent, not rows committed.
  m_loaded += m_rows;
  m_uncommitted += m_rows;
  m_sql.text.clear();
  m_rows = 0;
  if (m_uncommitted >= RowsPerTransaction) {
    m_connection.Execute("COMMIT");
    m_uncommitted = 0;
  }
}

void TRowWriter::Finish() {
  send();
  m_connection.Execute("COMMIT");
  m_uncommitted = 0;
}

void RunLoad(const std::vector<TLoadChunk> &chunks, const TConnectionSettings &settings, int jobs,
             const TLoadReport &report) {
  std::int64_t total = 0;
  for (const TLoadChunk &c : chunks) total += c.rows;
  std::atomic<std::int64_t> loaded{0};
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::atomic<const char *> current{chunks.empty() ? "" : chunks.front().table};
  std::exception_ptr error;
  std::mutex mutex;
  std::condition_variable done;
  int running = std::max(1, jobs);

  auto work = [&] {
    try {
      TBulkConnection connection(settings);
      // Each next++ hands out a distinct index, so no chunk is loaded twice; failed is checked
      // only between chunks.
      for (std::size_t i; !failed && (i = next++) < chunks.size();) {
        const TLoadChunk &chunk = chunks[i];
        current = chunk.table;
        TRowWriter writer(connection, chunk.table, chunk.columns, loaded);
        chunk.write(writer);
        writer.Finish();
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!error) error = std::current_exception();
      failed = true;
    }
    // Reached after success and after an exception alike, so running always drops to zero and the
    // wait below ends.
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    done.notify_all();
  };

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  std::vector<std::thread> workers;
  for (int i = 0; i < std::max(1, jobs); ++i) workers.emplace_back(work);
  {
    std::unique_lock<std::mutex> lock(mutex);
    // Each two-second timeout while workers still run yields one progress report.
    while (!done.wait_for(lock, std::chrono::seconds(2), [&] { return running == 0; }))
      if (report) report({loaded.load(), total, elapsed(), current.load()});
  }
  for (std::thread &t : workers) t.join();
  // The error is raised only after every thread is joined, since the workers use these locals by
  // reference.
  if (error) std::rethrow_exception(error);
  if (report) report({loaded.load(), total, elapsed(), ""});
}
