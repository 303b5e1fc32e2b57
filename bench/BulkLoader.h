#pragma once
// Loading many rows fast: several connections (one per worker thread) each send multi-row INSERT
// statements of a few thousand rows inside transactions, with the foreign-key and unique checks of
// their session switched off, while the caller watches the progress.

#include "bench/SqlText.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct st_mysql;

struct TConnectionSettings {
  QString host;
  int port = 3306;
  QString user, password, database;
};

// One connection of a loading thread (the client library directly: the data module's connection
// belongs to the main thread).
class TBulkConnection {
public:
  explicit TBulkConnection(const TConnectionSettings &settings);
  ~TBulkConnection();
  TBulkConnection(const TBulkConnection &) = delete;
  TBulkConnection &operator=(const TBulkConnection &) = delete;
  // Runs one statement; a refusal raises EDatabaseError.
  void Execute(const std::string &sql);
private:
  st_mysql *m_conn = nullptr;
};

// Collects the rows of one table into INSERT statements and sends each when it is full.
class TRowWriter {
public:
  TRowWriter(TBulkConnection &connection, const char *table, const char *columns, std::atomic<std::int64_t> &loaded);
  // Starts the next row: append its values separated by commas, then call EndRow.
  TSqlText &BeginRow();
  void EndRow();
  // Sends what is collected and commits.
  void Finish();
private:
  void send();
  TBulkConnection &m_connection;
  std::string m_head;
  TSqlText m_sql;
  int m_rows = 0;
  std::int64_t m_uncommitted = 0;
  std::atomic<std::int64_t> &m_loaded;
};

// A piece of one table's rows, written in primary-key order.
struct TLoadChunk {
  const char *table;
  const char *columns;
  std::int64_t rows;
  std::function<void(TRowWriter &)> write;
};

struct TLoadProgress {
  std::int64_t loaded, total;
  double seconds;
  const char *table;  // a table being loaded
};
using TLoadReport = std::function<void(const TLoadProgress &)>;

// Loads every chunk with `jobs` connections; reports about once a second and once at the end.
// The first failure stops the other workers and is raised again here.
void RunLoad(const std::vector<TLoadChunk> &chunks, const TConnectionSettings &settings, int jobs,
             const TLoadReport &report);
