/*
 * Keeps the till's sale in progress and its held sales in a local SQLite file, next to the
 * server's temporary table TPosSale::TempTable. HeaderPending and DetailPending hold parked sales,
 * which are not split by till; TillSale holds, per tillKey, the reference the current sale is
 * saved under and whether a save is running; TillLine mirrors the current lines. Park and Recall
 * move lines between the server table and the held tables, while ParkRows and RecallRows do the
 * same with rows held in memory. Writes that must outlive a power cut ask m_sync for a flush and
 * wait for it; m_kept and m_keptVersion let KeepTillRows write only the lines that changed.
 */
#include "documents/PendingStore.h"

#include "data/AppPaths.h"
#include "data/BackgroundSync.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/PosSale.h"

#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>

const char *const TPendingStore::DefaultFileName = "temppending.mdb";
// The order of every row in TillLine and of the rows passed to KeepTillRows, ParkRows and
// RecallRows. nourut must stay first, because KeepTillRows takes line[0] as the line's number.
const QStringList TPendingStore::TillLineColumns = {"nourut", "kodebarang", "namabarang", "qty", "idsatuan", "satuan",
                                                    "hargajual", "diskpersen", "disknilai", "subtotal", "memo"};

namespace {

// Each store gets a Qt connection name of its own; the counter is atomic, so stores made on
// different threads never share one.
std::atomic<int> connectionCounter{0};

QString newReference() { return QUuid::createUuid().toString(QUuid::Id128); }

// false: the named connection is only looked up, not opened again.
QSqlDatabase database(const QString &name) { return QSqlDatabase::database(name, false); }

// Commits the local transaction unless the scope is left by an exception.
class TLocalTransaction {
public:
  // Opens a transaction on the named connection; the destructor rolls back unless Commit
  // succeeded, so an exception in between leaves the file as it was. A failed commit also leaves
  // m_done false.
  explicit TLocalTransaction(const QString &connection) : m_db(database(connection)) {
    if (!m_db.transaction()) RaiseError("Penyimpanan pending tidak dapat dipakai: " + m_db.lastError().text());
  }
  ~TLocalTransaction() {
    if (!m_done) m_db.rollback();
  }
  void Commit() {
    if (!m_db.commit()) RaiseError("Penyimpanan pending gagal: " + m_db.lastError().text());
    m_done = true;
  }
private:
  QSqlDatabase m_db;
  bool m_done = false;
};

}  // namespace

// The first time the data folder lacks the store, it is taken over from the application folder.
QString TPendingStore::DefaultFile() {
  const QString name = DefaultFileName;
  // With its write-ahead log, which may hold the last sales committed to it.
  if (!QFile::exists(DataPath + name)) AdoptFiles(AppPath, DataPath, {name, name + "-wal", name + "-shm"});
  return DataPath + name;
}

// A null db falls back to OvDB; m_sync watches the store's -wal file, where the commits land.
TPendingStore::TPendingStore(const QString &fileName, TOvDB *db)
  : m_connection(QString("velmora_pending_%1").arg(++connectionCounter)), m_db(db ? db : OvDB),
    m_workstation(ComputerName()), m_sync(std::make_unique<TBackgroundSync>(fileName + "-wal")) {
  QSqlDatabase store = QSqlDatabase::addDatabase("QSQLITE", m_connection);
  store.setDatabaseName(fileName);
  // A second connection writing the same file, such as another till on a shared folder, makes a
  // statement wait up to 1000 ms before it fails.
  store.setConnectOptions("QSQLITE_BUSY_TIMEOUT=1000");
  if (!store.open()) RaiseError("Berkas pending " + fileName + " tidak dapat dibuka: " + store.lastError().text());
  QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // the shop's sales
  // The till's copy is written after every scan: a commit appends to the write-ahead log, which
  // keeps it through a crash of the program at once. The disk flush that keeps it through a power
  // cut (1.5-4 ms here) runs beside the till (m_sync), and a save waits for it before it commits.
  exec("pragma journal_mode=wal");
  // In WAL mode, normal syncing does not flush to disk on commit; that flush is left to m_sync.
  exec("pragma synchronous=normal");
  // AUTOINCREMENT: a number is never handed out twice, even after the newest sale was recalled.
  exec("create table if not exists HeaderPending (PendingKe integer primary key autoincrement, Tanggal datetime)");
  exec("create table if not exists DetailPending (PendingKe integer, kodebarang varchar(20), namabarang varchar(50), "
       "qty double, harga double, diskon double, idsatuan integer, satuan varchar(30))");
  // One row per tillKey: the reference of the current sale and a saving flag, 1 while a save runs.
  exec("create table if not exists TillSale (dbkey text primary key, ref text, saving integer)");
  exec("create table if not exists TillLine (dbkey text, nourut integer, kodebarang text, namabarang text, qty double, "
       "idsatuan integer, satuan text, hargajual double, diskpersen double, disknilai double, subtotal double, "
       "memo text)");
}

// The flushing is stopped before the connection closes; database() returns a temporary handle,
// released before removeDatabase runs.
TPendingStore::~TPendingStore() {
  m_sync.reset();
  database(m_connection).close();
  QSqlDatabase::removeDatabase(m_connection);
}

// values are bound in the order of the ? placeholders.
void TPendingStore::exec(const QString &sql, const QVariantList &values) const {
  QSqlQuery q(database(m_connection));
  if (!q.prepare(sql)) RaiseError("Penyimpanan pending: " + q.lastError().text());
  for (const QVariant &v : values) q.addBindValue(v);
  if (!q.exec()) RaiseError("Penyimpanan pending: " + q.lastError().text());
}

// Details are attached to their header by a linear search; a detail whose PendingKe has no header
// is dropped, and rowid keeps the lines in the order they were written.
QVector<TPendingSale> TPendingStore::List() const {
  QVector<TPendingSale> sales;
  QSqlQuery h(database(m_connection));
  h.exec("select PendingKe, Tanggal from HeaderPending order by PendingKe");
  while (h.next()) sales.push_back({h.value(0).toInt(), h.value(1).toDateTime(), {}});
  QSqlQuery d(database(m_connection));
  d.exec("select PendingKe, kodebarang, namabarang, qty, harga, diskon, idsatuan, satuan from DetailPending "
         "order by PendingKe, rowid");
  while (d.next()) {
    for (TPendingSale &s : sales)
      if (s.pendingKe == d.value(0).toInt()) {
        s.lines.push_back({d.value(1).toString(), d.value(2).toString(), d.value(3).toDouble(), d.value(4).toDouble(),
                           d.value(5).toDouble(), d.value(6), d.value(7).toString()});
        break;
      }
  }
  return sales;
}

// Must run inside the caller's local transaction; last_insert_rowid on this connection gives the
// PendingKe just assigned. Each row holds kodebarang, namabarang, qty, harga, diskon, idsatuan and
// satuan, in that order.
int TPendingStore::writeHeld(const QDateTime &when, const QVector<QVariantList> &lines) {
  exec("insert into HeaderPending (Tanggal) values (?)", {when});
  QSqlQuery last(database(m_connection));
  last.exec("select last_insert_rowid()");
  last.next();
  const int pendingKe = last.value(0).toInt();
  for (const QVariantList &r : lines)
    exec("insert into DetailPending (PendingKe, kodebarang, namabarang, qty, harga, diskon, idsatuan, satuan) "
         "values (?, ?, ?, ?, ?, ?, ?, ?)",
         {pendingKe, r[0], r[1], r[2].toDouble(), r[3].toDouble(), r[4].toDouble(), r[5], r[6]});
  return pendingKe;
}

// Both the held copy and the removal of TillLine go into one local transaction. If writing fails,
// the server's lines are never deleted; if the commit or the flush fails, the lines are added back
// to the till and the exception goes on.
int TPendingStore::Park(const QDateTime &when) {
  auto lines = m_db->Fetch(QString("select kodebarang, namabarang, qty, hargajual, disknilai, idsatuan, satuan from ") +
                           TPosSale::TempTable + " order by nourut");
  if (lines.rows.empty()) RaiseError("Data detail penjualan tidak ada!");
  TLocalTransaction local(m_connection);
  QVector<QVariantList> held;
  for (const auto &r : lines.rows) held << r;
  const int pendingKe = writeHeld(when, held);
  exec("delete from TillLine where dbkey=?", {tillKey()});
  // The till's lines go only once the held copy is written; a failure here leaves them on the till.
  m_db->Execute(QString("delete from ") + TPosSale::TempTable);
  // The kept lines no longer match the file, so the next KeepTillRows rewrites them all.
  m_keptKnown = false;
  try {
    local.Commit();
    m_sync->Request();
    m_sync->Wait();
  } catch (...) {
    // r holds kodebarang, namabarang, qty, hargajual, disknilai, idsatuan and satuan, as read
    // above.
    for (const auto &r : lines.rows)
      TPosSale(m_db).AddLine({r[0].toString(), r[1].toString(), r[2].toDouble(), r[5], r[6].toString(),
                              r[3].toDouble(), r[4].toDouble()});
    throw;
  }
  return pendingKe;
}

// The server transaction is opened first and committed last, so if the local delete, the TillLine
// rewrite or the flush fails, the restored lines are not committed. subtotal is (harga - diskon) *
// qty, so harga 10000, diskon 500 and qty 2 give 19000.
void TPendingStore::Recall(int pendingKe) {
  TPendingSale held;
  for (const TPendingSale &s : List())
    if (s.pendingKe == pendingKe) held = s;
  if (held.pendingKe == 0) RaiseError("Pending " + QString::number(pendingKe) + " tidak ada");
  TDbTransaction till(m_db);
  m_db->Execute(QString("delete from ") + TPosSale::TempTable);
  for (const TPendingLine &l : held.lines)
    InsertData(TPosSale::TempTable, {"kodebarang", "namabarang", "idsatuan", "satuan", "qty", "hargajual", "disknilai", "subtotal"},
               {l.kodebarang, l.namabarang, KeyValue(l.idsatuan), l.satuan,
                FloatToText(l.qty), FloatToText(l.harga), FloatToText(l.diskon), FloatToText((l.harga - l.diskon) * l.qty)},
               true, m_db);
  TLocalTransaction local(m_connection);
  exec("delete from DetailPending where PendingKe=?", {pendingKe});
  exec("delete from HeaderPending where PendingKe=?", {pendingKe});
  // Reads the server table inside the open server transaction, so it sees the lines just inserted.
  writeTillLines();
  local.Commit();
  m_sync->Request();
  m_sync->Wait();
  till.Commit();
}

// Columns are looked up by name in TillLineColumns and rearranged into writeHeld's order;
// diskpersen and memo are not kept, so RecallRows gives them back as 0 and null.
int TPendingStore::ParkRows(const QDateTime &when, const QVector<QVariantList> &rows) {
  if (rows.isEmpty()) RaiseError("Data detail penjualan tidak ada!");
  auto at = [](const QVariantList &row, const char *column) { return row.value(TillLineColumns.indexOf(column)); };
  QVector<QVariantList> held;
  for (const QVariantList &r : rows)
    held << QVariantList{at(r, "kodebarang"), at(r, "namabarang"), at(r, "qty"),    at(r, "hargajual"),
                         at(r, "disknilai"),  at(r, "idsatuan"),   at(r, "satuan")};
  TLocalTransaction local(m_connection);
  const int pendingKe = writeHeld(when, held);
  exec("delete from TillLine where dbkey=?", {tillKey()});
  local.Commit();
  m_keptKnown = false;
  m_sync->Request();
  m_sync->Wait();
  return pendingKe;
}

// Lines are numbered again from 1 in their held order, since rows.size() is read before each row
// is appended. The held sale is removed and TillLine replaced in one local transaction.
QVector<QVariantList> TPendingStore::RecallRows(int pendingKe) {
  TPendingSale held;
  for (const TPendingSale &s : List())
    if (s.pendingKe == pendingKe) held = s;
  if (held.pendingKe == 0) RaiseError("Pending " + QString::number(pendingKe) + " tidak ada");
  QVector<QVariantList> rows;
  for (const TPendingLine &l : held.lines)
    rows << QVariantList{rows.size() + 1, l.kodebarang, l.namabarang, l.qty,   l.idsatuan, l.satuan,
                         l.harga,         0.0,          l.diskon,     (l.harga - l.diskon) * l.qty, QVariant()};
  // One placeholder for dbkey plus one per column: 11 columns give 12.
  const QString insert = "insert into TillLine (dbkey, " + TillLineColumns.join(", ") + ") values (?" +
                         QString(", ?").repeated(TillLineColumns.size()) + ")";
  TLocalTransaction local(m_connection);
  exec("delete from DetailPending where PendingKe=?", {pendingKe});
  exec("delete from HeaderPending where PendingKe=?", {pendingKe});
  exec("delete from TillLine where dbkey=?", {tillKey()});
  for (const QVariantList &row : rows) exec(insert, QVariantList{tillKey()} + row);
  local.Commit();
  m_keptKnown = false;
  m_sync->Request();
  m_sync->Wait();
  return rows;
}

// Removes the held sales of every till that shares this file, since the held tables carry no
// dbkey.
void TPendingStore::DeleteAll() {
  TLocalTransaction local(m_connection);
  exec("delete from DetailPending");
  exec("delete from HeaderPending");
  local.Commit();
  m_sync->Request();
  m_sync->Wait();
}

// The database's name, so that the same database reached through another server of a cluster is
// still the same shop, and the workstation's: tills that run the program from one shared folder
// each keep their own sale (and the reference that settles a lost answer).
QString TPendingStore::tillKey() const { return m_db->Database + '@' + m_workstation; }

// The first call for this key makes a fresh reference and keeps the flush ticket in
// m_referenceSync without waiting; WaitReferenceDurable waits for it. Lines come back in nourut
// order, each in TillLineColumns order.
TTillCopy TPendingStore::Till() const {
  TTillCopy copy;
  QSqlQuery sale(database(m_connection));
  sale.prepare("select ref, saving from TillSale where dbkey=?");
  sale.addBindValue(tillKey());
  if (!sale.exec()) RaiseError("Penyimpanan pending: " + sale.lastError().text());
  if (sale.next()) {
    copy.ref = sale.value(0).toString();
    copy.saving = sale.value(1).toInt() != 0;
  } else {
    copy.ref = newReference();
    exec("insert into TillSale (dbkey, ref, saving) values (?, ?, 0)", {tillKey(), copy.ref});
    m_referenceSync = m_sync->Request();
  }
  QSqlQuery lines(database(m_connection));
  lines.prepare("select " + TillLineColumns.join(", ") + " from TillLine where dbkey=? order by nourut");
  lines.addBindValue(tillKey());
  if (!lines.exec()) RaiseError("Penyimpanan pending: " + lines.lastError().text());
  while (lines.next()) {
    QVariantList row;
    for (int i = 0; i < TillLineColumns.size(); ++i) row << lines.value(i);
    copy.lines.push_back(row);
  }
  return copy;
}

// Runs inside the caller's local transaction; lines with an empty kodebarang are not kept.
void TPendingStore::writeTillLines() {
  const TFetchedRows rows = m_db->Fetch("select " + TillLineColumns.join(", ") + " from " + TPosSale::TempTable +
                                        " where kodebarang<>'' order by nourut");
  exec("delete from TillLine where dbkey=?", {tillKey()});
  const QString insert = "insert into TillLine (dbkey, " + TillLineColumns.join(", ") + ") values (?" +
                         QString(", ?").repeated(TillLineColumns.size()) + ")";
  for (const auto &r : rows.rows) {
    QVariantList values{tillKey()};
    for (const QVariant &v : r) values << v;
    exec(insert, values);
  }
  m_keptKnown = false;
}

// SQLite changes this value when another connection commits to the file, not on this connection's
// own commits.
qlonglong TPendingStore::dataVersion() const {
  QSqlQuery q(database(m_connection));
  if (!q.exec("pragma data_version") || !q.next()) RaiseError("Penyimpanan pending: " + q.lastError().text());
  return q.value(0).toLongLong();
}

// Each column is found by name, ignoring case, and a missing one raises before anything is
// written; lines without an item are skipped.
void TPendingStore::KeepTillLines(const TPackedRows &read) {
  QVector<int> columns;
  for (const QString &name : TillLineColumns) {
    int found = -1;
    for (int i = 0; i < read.fields.size() && found < 0; ++i)
      if (read.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) found = i;
    if (found < 0) RaiseError("Penyimpanan pending: kolom " + name + " tidak dibaca");
    columns << found;
  }
  const int item = columns[TillLineColumns.indexOf("kodebarang")];
  QVector<QVariantList> lines;
  for (const TPackedRow &row : read.rows) {
    const TRowValues values(row, read.fields);
    if (values[item].toString().isEmpty()) continue;
    QVariantList line;
    for (int c : columns) line << values[c];
    lines << line;
  }
  KeepTillRows(lines);
}

void TPendingStore::KeepTillRows(QVector<QVariantList> lines) {
  const QString insert = "insert into TillLine (dbkey, " + TillLineColumns.join(", ") + ") values (?" +
                         QString(", ?").repeated(TillLineColumns.size()) + ")";
  auto write = [&](const QVariantList &line) { exec(insert, QVariantList{tillKey()} + line); };
  TLocalTransaction local(m_connection);
  if (!m_keptKnown || dataVersion() != m_keptVersion) {
    exec("delete from TillLine where dbkey=?", {tillKey()});
    for (const QVariantList &line : lines) write(line);
  } else {
    // A scan changes one line: only the lines that differ are written (by their number, nourut).
    QHash<qlonglong, const QVariantList *> kept, now;
    for (const QVariantList &line : m_kept) kept.insert(line[0].toLongLong(), &line);
    for (const QVariantList &line : lines) now.insert(line[0].toLongLong(), &line);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
      if (!now.contains(it.key()) || *now.value(it.key()) != *it.value())
        exec("delete from TillLine where dbkey=? and nourut=?", {tillKey(), it.key()});
    for (const QVariantList &line : lines) {
      const QVariantList *before = kept.value(line[0].toLongLong());
      if (!before || *before != line) write(line);
    }
  }
  local.Commit();
  m_kept = std::move(lines);
  m_keptVersion = dataVersion();
  m_keptKnown = true;
  m_sync->Request();
}

// Till() first, so that the update has a row to change.
void TPendingStore::SetTillSaving(bool saving) {
  Till();  // the sale's row, made when missing
  exec("update TillSale set saving=? where dbkey=?", {saving ? 1 : 0, tillKey()});
  m_sync->Request();
}

void TPendingStore::WaitReferenceDurable() { m_sync->Wait(m_referenceSync); }

// Clears the lines and starts a fresh reference in one transaction; the flush is not waited for,
// but its ticket is kept for WaitReferenceDurable.
void TPendingStore::FinishTill() {
  TLocalTransaction local(m_connection);
  exec("delete from TillLine where dbkey=?", {tillKey()});
  exec("insert or replace into TillSale (dbkey, ref, saving) values (?, ?, 0)", {tillKey(), newReference()});
  local.Commit();
  m_keptKnown = false;
  m_referenceSync = m_sync->Request();
}

// Only the reference changes and saving goes back to 0; TillLine is not touched.
void TPendingStore::NewTillRef() {
  // Waited for: a spent reference that a power cut brought back would make the next save fail once.
  exec("insert or replace into TillSale (dbkey, ref, saving) values (?, ?, 0)", {tillKey(), newReference()});
  m_sync->Request();
  m_sync->Wait();
}
