#pragma once
// The rows of one query read as they arrive (TOvDB::OpenStream), on a reader connection of its
// own. Destroying a stream before its end closes that connection, which stops the query on the
// server; a stream read to its end hands the connection back for the next one.

#include "data/OvDataSet.h"

#include <QPointer>
#include <functional>

struct st_mysql;
struct st_mysql_res;

class TOvDB;

class TRowStream {
public:
  ~TRowStream();
  TRowStream(const TRowStream &) = delete;
  TRowStream &operator=(const TRowStream &) = delete;

  const QVector<TFieldDef> &Fields() const { return m_fields; }
  bool AtEnd() const { return m_result == nullptr; }
  // Reads rows until maxRows have been read, budgetMs have passed (when above zero) or the rows
  // end; hands each to onRow and returns how many were read. Raises EDatabaseError when the
  // connection fails on the way (the stream has ended then).
  int Read(int maxRows, int budgetMs, const std::function<void(TPackedRow &&)> &onRow);

private:
  friend class TOvDB;
  TRowStream(TOvDB *db, st_mysql *reader, st_mysql_res *result, quint64 generation);
  void finish();

  QPointer<TOvDB> m_db;
  st_mysql *m_reader;
  st_mysql_res *m_result;
  quint64 m_generation;
  QVector<TFieldDef> m_fields;
};
