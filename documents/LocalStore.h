#pragma once
// The workstation's own SQLite store for selling without the server ("kasiroffline.db" in the user's
// data folder, beside temppending.mdb, readable by its owner only): the till's copy of the items'
// catalogue (TillCatalog.h) and its blocks of sale numbers (NumberBlock.h). Each user of the store
// opens a connection of its own, in the thread it works in.

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class TOvDB;

class TLocalStore {
public:
  static const char *const DefaultFileName;  // "kasiroffline.db"
  static QString DefaultFile();
  // Opens the file, creating it when missing. Raises EOvError when it cannot be opened.
  explicit TLocalStore(const QString &fileName);
  ~TLocalStore();
  TLocalStore(const TLocalStore &) = delete;
  TLocalStore &operator=(const TLocalStore &) = delete;

  void Exec(const QString &sql, const QVariantList &values = {}) const;
  // The statement executed with values bound in order, positioned before its first row.
  QSqlQuery Query(const QString &sql, const QVariantList &values = {}) const;
  // A statement prepared once, executed many times (lookups, bulk writes).
  QSqlQuery Prepare(const QString &sql) const;
  static void Run(QSqlQuery &query);
  void Begin() const;
  void Commit() const;
  void Rollback() const;

  // Names the database db works on, so that a store kept for one database is not taken for another.
  static QString DatabaseKey(const TOvDB *db);

private:
  QString m_connection;
};

// Commits the store's transaction unless the scope is left by an exception.
class TLocalTransaction {
public:
  explicit TLocalTransaction(const TLocalStore &store) : m_store(store) { m_store.Begin(); }
  ~TLocalTransaction() {
    if (!m_done) m_store.Rollback();
  }
  void Commit() {
    m_store.Commit();
    m_done = true;
  }
  TLocalTransaction(const TLocalTransaction &) = delete;
  TLocalTransaction &operator=(const TLocalTransaction &) = delete;

private:
  const TLocalStore &m_store;
  bool m_done = false;
};
