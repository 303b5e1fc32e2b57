/*
 * Keeps the till's offline sales and offline shift closes in two tables of a local store, each row
 * tagged with the queue's key so that one file can hold the queues of several databases. A sale's
 * header is stored as compact JSON and its lines as a JSON array of arrays; headerFrom and
 * linesFrom read them back. Store inserts the sale inside the number block's own transaction, so
 * the number and the row are committed together. Rows move from waiting to sent or refused through
 * the Mark methods, and the single-row readers all go through one(), which adds the key filter and
 * the order by urut.
 */
#include "documents/OfflineQueue.h"

#include "documents/LocalStore.h"
#include "documents/NumberBlock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

// The values of the status columns of both tables; waiting is 0 because that is the columns'
// default, so a row inserted without a status is waiting.
constexpr int StatusWaiting = 0, StatusSent = 1, StatusRefused = 2;

// A null key is written as JSON null, which reads back as a null QVariant rather than 0 or an
// empty string.
QJsonValue key(const QVariant &v) { return v.isNull() ? QJsonValue() : QJsonValue::fromVariant(v); }

QString headerJson(const TPosHeader &h) {
  QJsonArray payments;
  for (const TPayment &p : h.payments)
    payments << QJsonObject{{"metode", p.metode}, {"jumlah", p.jumlah}, {"referensi", p.referensi}};
  const QJsonObject o{{"idkaryawan", key(h.idkaryawan)}, {"idpelanggan", key(h.idpelanggan)},
                      {"idtermin", key(h.idtermin)},     {"idgudang", key(h.idgudang)},
                      {"iduser", h.iduser},              {"tanggal", h.tanggal.toString(Qt::ISODate)},
                      {"diskonNota", h.diskonNota},      {"payments", payments},
                      {"idshift", h.idshift}};
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object gives an empty object, so every field falls back to its default:
// null keys, 0 for numbers, an invalid date and no payments.
TPosHeader headerFrom(const QString &json) {
  const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
  TPosHeader h;
  h.idkaryawan = o["idkaryawan"].toVariant();
  h.idpelanggan = o["idpelanggan"].toVariant();
  h.idtermin = o["idtermin"].toVariant();
  h.idgudang = o["idgudang"].toVariant();
  h.iduser = o["iduser"].toInt();
  h.tanggal = QDate::fromString(o["tanggal"].toString(), Qt::ISODate);
  h.diskonNota = o["diskonNota"].toDouble();
  for (const QJsonValue &p : o["payments"].toArray())
    h.payments.push_back({p["metode"].toString(), p["jumlah"].toDouble(), p["referensi"].toString()});
  h.idshift = o["idshift"].toInt();
  return h;
}

// Each line is written by position, so its values must stay in the order of
// TPendingStore::TillLineColumns for linesFrom and the sender to read them back.
QString linesJson(const QVector<QVariantList> &lines) {
  QJsonArray rows;
  for (const QVariantList &line : lines) rows << QJsonArray::fromVariantList(line);
  return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array yields no lines.
QVector<QVariantList> linesFrom(const QString &json) {
  QVector<QVariantList> lines;
  for (const QJsonValue &row : QJsonDocument::fromJson(json.toUtf8()).array()) lines << row.toArray().toVariantList();
  return lines;
}

}  // namespace

// ref is unique, so a second insert of a reference already queued is refused by the table rather
// than queuing the same sale twice.
TOfflineQueue::TOfflineQueue(const QString &fileName, const QString &key)
  : m_store(std::make_unique<TLocalStore>(fileName)), m_key(key) {
  m_store->Exec("create table if not exists jual_antrian (urut integer primary key autoincrement, kunci text, "
                "ref text unique, nonota text, idblok integer, waktu text, header text, baris text, "
                "status integer default 0, tersimpan text, pesan text)");
  // These indexes serve the lookups by key and status in ring-up order (Waiting, Refused, Oldest)
  // and by key and printed number (Find).
  m_store->Exec("create index if not exists ix_antrian_status on jual_antrian (kunci, status, urut)");
  m_store->Exec("create index if not exists ix_antrian_nonota on jual_antrian (kunci, nonota)");
  // status as the sales', and dicetak: the shift's report printed after it was sent.
  m_store->Exec("create table if not exists shift_antrian (kunci text, idshift integer, kas real, iduser integer, "
                "waktu text, status integer default 0, pesan text, dicetak integer default 0, primary key (kunci, idshift))");
}

TOfflineQueue::~TOfflineQueue() = default;

// The insert goes through the store that numbers hands to the callback, not through m_store; the
// queue only sees the sale when both are opened on the same file.
QString TOfflineQueue::Store(const TQueuedSale &sale, TNumberBlock &numbers) {
  return numbers.Next([&](const TLocalStore &store, const QString &number, qint64 idblok) {
    store.Exec("insert into jual_antrian (kunci, ref, nonota, idblok, waktu, header, baris) values (?, ?, ?, ?, ?, ?, ?)",
               {m_key, sale.ref, number, idblok, sale.waktu.toString(Qt::ISODateWithMs), headerJson(sale.header),
                linesJson(sale.lines)});
  });
}

int TOfflineQueue::Waiting() const {
  QSqlQuery q = m_store->Query("select count(*) from jual_antrian where kunci=? and status=?", {m_key, StatusWaiting});
  return q.next() ? q.value(0).toInt() : 0;
}

int TOfflineQueue::Refused() const {
  QSqlQuery q = m_store->Query("select count(*) from jual_antrian where kunci=? and status=?", {m_key, StatusRefused});
  return q.next() ? q.value(0).toInt() : 0;
}

// where is pasted into the SQL and values are bound after m_key, so callers pass fixed text with ?
// placeholders in the same order. newest sorts descending, so the highest urut comes first.
std::optional<TQueuedSale> TOfflineQueue::one(const QString &where, const QVariantList &values, bool newest) const {
  QSqlQuery q = m_store->Query("select urut, ref, nonota, idblok, waktu, header, baris from jual_antrian where kunci=? and " +
                               where + " order by urut" + (newest ? " desc" : "") + " limit 1",
                               QVariantList{m_key} + values);
  if (!q.next()) return std::nullopt;
  TQueuedSale s;
  s.urut = q.value(0).toLongLong();
  s.ref = q.value(1).toString();
  s.nonota = q.value(2).toString();
  s.idblok = q.value(3).toLongLong();
  s.waktu = QDateTime::fromString(q.value(4).toString(), Qt::ISODateWithMs);
  s.header = headerFrom(q.value(5).toString());
  s.lines = linesFrom(q.value(6).toString());
  return s;
}

std::optional<TQueuedSale> TOfflineQueue::Oldest() const { return one("status=?", {StatusWaiting}); }

// No status filter: sent sales are found too, and if a number were queued twice the earliest row
// would win.
std::optional<TQueuedSale> TOfflineQueue::Find(const QString &nonota) const { return one("nonota=?", {nonota}); }

// REPLACE deletes the old row and inserts a new one, so storing the same shift again sets status,
// pesan and dicetak back to their defaults.
void TOfflineQueue::StoreShiftClose(const TQueuedShiftClose &c) {
  m_store->Exec("insert or replace into shift_antrian (kunci, idshift, kas, iduser, waktu) values (?, ?, ?, ?, ?)",
                {m_key, c.idshift, c.kasHitung, c.iduser, c.waktu.toString(Qt::ISODateWithMs)});
}

// waiting closes are ordered by waktu, the workstation's clock as ISO text with milliseconds.
std::optional<TQueuedShiftClose> TOfflineQueue::OldestShiftClose() const {
  QSqlQuery q = m_store->Query("select idshift, kas, iduser, waktu from shift_antrian where kunci=? and status=? "
                               "order by waktu limit 1", {m_key, StatusWaiting});
  if (!q.next()) return std::nullopt;
  return TQueuedShiftClose{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toInt(),
                           QDateTime::fromString(q.value(3).toString(), Qt::ISODateWithMs)};
}

int TOfflineQueue::ShiftClosesWaiting() const {
  QSqlQuery q = m_store->Query("select count(*) from shift_antrian where kunci=? and status=?", {m_key, StatusWaiting});
  return q.next() ? q.value(0).toInt() : 0;
}

// A sent close becomes 1 and a refused one 2; why is stored in both cases, empty by default.
void TOfflineQueue::MarkShiftClose(int idshift, bool sent, const QString &why) {
  m_store->Exec("update shift_antrian set status=?, pesan=? where kunci=? and idshift=?",
                {sent ? StatusSent : StatusRefused, why, m_key, idshift});
}

QVector<int> TOfflineQueue::ShiftReportsToPrint() const {
  QVector<int> shifts;
  QSqlQuery q = m_store->Query("select idshift from shift_antrian where kunci=? and status=? and dicetak=0 order by waktu",
                               {m_key, StatusSent});
  while (q.next()) shifts << q.value(0).toInt();
  return shifts;
}

void TOfflineQueue::MarkShiftReportPrinted(int idshift) {
  m_store->Exec("update shift_antrian set dicetak=1 where kunci=? and idshift=?", {m_key, idshift});
}

// 1=1 adds no filter, so the newest row of any status is taken.
std::optional<TQueuedSale> TOfflineQueue::Newest() const { return one("1=1", {}, true); }

std::optional<TQueuedSale> TOfflineQueue::FindRef(const QString &ref) const { return one("ref=?", {ref}); }

// The update is by urut alone, without kunci; urut is autoincremented over the whole table, so it
// picks one row.
void TOfflineQueue::MarkSent(qint64 urut, const QString &storedAs) {
  m_store->Exec("update jual_antrian set status=?, tersimpan=? where urut=?", {StatusSent, storedAs, urut});
}

void TOfflineQueue::MarkRefused(qint64 urut, const QString &why) {
  m_store->Exec("update jual_antrian set status=?, pesan=? where urut=?", {StatusRefused, why, urut});
}
