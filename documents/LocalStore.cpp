#include "documents/LocalStore.h"

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

const char *const TLocalStore::DefaultFileName = "kasiroffline.db";

namespace {

std::atomic<int> connectionCounter{0};

[[noreturn]] void fail(const QString &what, const QSqlError &error) {
  RaiseError("Penyimpanan offline kasir: " + what + ": " + error.text());
}

}  // namespace

QString TLocalStore::DefaultFile() { return DataPath + DefaultFileName; }

TLocalStore::TLocalStore(const QString &fileName)
  : m_connection(QString("velmora_offline_%1").arg(++connectionCounter)) {
  // The file is made readable by its owner before anything is written to it: it will hold the
  // shop's prices and stock.
  if (!QFile::exists(fileName)) {
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) file.close();
  }
  QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QSqlDatabase store = QSqlDatabase::addDatabase("QSQLITE", m_connection);
  store.setDatabaseName(fileName);
  store.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
  if (!store.open()) {
    const QSqlError error = store.lastError();
    store = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    fail("berkas " + fileName + " tidak dapat dibuka", error);
  }
  // A write-ahead log: the catalogue's refresh writes beside lookups of the till without blocking
  // them, and a number handed out stays handed out through a power cut. Switching a new file to it
  // needs the file alone, and the till's link opens the same file from its own thread at the same
  // moment: the switch waits for it (the busy timeout does not cover this pragma).
  for (int tries = 0;; ++tries) {
    QSqlQuery wal(QSqlDatabase::database(m_connection, false));
    if (wal.exec("pragma journal_mode=wal")) break;
    if (tries >= 250 || !wal.lastError().text().contains("locked")) fail("pragma journal_mode=wal", wal.lastError());
    QThread::msleep(20);
  }
  Exec("pragma synchronous=full");
}

TLocalStore::~TLocalStore() {
  QSqlDatabase::database(m_connection, false).close();
  QSqlDatabase::removeDatabase(m_connection);
}

void TLocalStore::Exec(const QString &sql, const QVariantList &values) const { Query(sql, values); }

QSqlQuery TLocalStore::Query(const QString &sql, const QVariantList &values) const {
  QSqlQuery query = Prepare(sql);
  for (const QVariant &v : values) query.addBindValue(v);
  Run(query);
  return query;
}

QSqlQuery TLocalStore::Prepare(const QString &sql) const {
  QSqlQuery query(QSqlDatabase::database(m_connection, false));
  query.setForwardOnly(true);
  if (!query.prepare(sql)) fail(sql, query.lastError());
  return query;
}

void TLocalStore::Run(QSqlQuery &query) {
  if (!query.exec()) fail(query.lastQuery(), query.lastError());
}

void TLocalStore::Begin() const {
  QSqlDatabase db = QSqlDatabase::database(m_connection, false);
  if (!db.transaction()) fail("transaksi", db.lastError());
}

void TLocalStore::Commit() const {
  QSqlDatabase db = QSqlDatabase::database(m_connection, false);
  if (!db.commit()) fail("commit", db.lastError());
}

void TLocalStore::Rollback() const { QSqlDatabase::database(m_connection, false).rollback(); }

QString TLocalStore::DatabaseKey(const TOvDB *db) {
  return QString("%1:%2/%3").arg(db->HostName).arg(db->Port).arg(db->Database);
}
