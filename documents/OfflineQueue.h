#pragma once
// The till's sales rung up while the server could not be reached, waiting in the workstation's
// local store (LocalStore.h) until they are sent, oldest first. A sale is stored under the next
// number of the till's block (NumberBlock.h) in the same local transaction that takes the number, so
// a number handed out is always a queued sale, and a queued sale always has its printed number.
// Sent sales stay in the store (marked sent) for the receipts of the day; a sale the server refused
// stays aside, marked with the reason, and does not hold up the sales after it.

#include "documents/TillSaleWrite.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <optional>

class TLocalStore;
class TNumberBlock;

struct TQueuedSale {
  qint64 urut = 0;   // the order the sales were rung up in
  QString ref;       // the reference its save is stored under (`jual_ref`)
  QString nonota;    // the number printed on its receipt
  qint64 idblok = 0; // the block of that number
  QDateTime waktu;   // when it was rung up, the workstation's clock
  TPosHeader header;
  QVector<QVariantList> lines;  // rows of TPendingStore::TillLineColumns
};

// A shift closed at the till while the server could not be reached: sent after the sales before it.
struct TQueuedShiftClose {
  int idshift = 0;
  double kasHitung = 0;
  int iduser = 0;
  QDateTime waktu;
};

class TOfflineQueue {
public:
  // key: the database the sales are for (TLocalStore::DatabaseKey).
  TOfflineQueue(const QString &fileName, const QString &key);
  ~TOfflineQueue();
  TOfflineQueue(const TOfflineQueue &) = delete;
  TOfflineQueue &operator=(const TOfflineQueue &) = delete;

  // Stores the sale under the next number of numbers and returns that number. Raises EOvError when
  // the till has no number left.
  QString Store(const TQueuedSale &sale, TNumberBlock &numbers);
  // Sales waiting to be sent, and sales the server refused.
  int Waiting() const;
  int Refused() const;
  // The oldest sale waiting.
  std::optional<TQueuedSale> Oldest() const;
  // The sale is on the server, stored under storedAs (its own number, or the number a save begun
  // before the connection died had stored it under).
  void MarkSent(qint64 urut, const QString &storedAs);
  void MarkRefused(qint64 urut, const QString &why);
  // A sale of the queue by its printed number (sent or not), for its receipt.
  std::optional<TQueuedSale> Find(const QString &nonota) const;
  // Shift closes waiting, oldest first; each is sent once every sale stored before it is.
  void StoreShiftClose(const TQueuedShiftClose &close);
  std::optional<TQueuedShiftClose> OldestShiftClose() const;
  int ShiftClosesWaiting() const;
  // sent: on the server; else refused, with why.
  void MarkShiftClose(int idshift, bool sent, const QString &why = {});
  // Shifts closed offline whose report has not been printed since they were sent; and printed.
  QVector<int> ShiftReportsToPrint() const;
  void MarkShiftReportPrinted(int idshift);
  // The sale stored last (sent or not).
  std::optional<TQueuedSale> Newest() const;
  // The sale stored under this reference.
  std::optional<TQueuedSale> FindRef(const QString &ref) const;

private:
  std::optional<TQueuedSale> one(const QString &where, const QVariantList &values, bool newest = false) const;
  std::unique_ptr<TLocalStore> m_store;
  QString m_key;
};
