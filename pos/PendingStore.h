#pragma once
// The till's held sales: a small local database file ("temppending.mdb", SQLite) beside the program,
// one per workstation. A sale is parked out of the till's temporary table and recalled into it;
// either move happens whole or not at all, so a sale is never both held and on the screen.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class TOvDB;

struct TPendingLine {
  QString kodebarang;
  QString namabarang;
  double qty = 0;
  double harga = 0;   // price per unit
  double diskon = 0;  // discount per unit
  QVariant idsatuan;
  QString satuan;
};

struct TPendingSale {
  int pendingKe = 0;
  QDateTime tanggal;
  QVector<TPendingLine> lines;
};

class TPendingStore {
public:
  static const char *const DefaultFileName;  // "temppending.mdb"
  // Opens the store, creating the file and its two tables when missing. Raises EOvError when the
  // file cannot be opened.
  explicit TPendingStore(const QString &fileName = DefaultFileName, TOvDB *db = nullptr);
  ~TPendingStore();
  TPendingStore(const TPendingStore &) = delete;
  TPendingStore &operator=(const TPendingStore &) = delete;

  // Every held sale with its lines, oldest first.
  QVector<TPendingSale> List() const;
  // Moves the lines of the till's temporary table into a new held sale and returns its number
  // (numbers are never reused). Raises EOvError when the till has no lines.
  int Park(const QDateTime &when);
  // Replaces the till's lines by the held sale's lines and removes it from the store.
  void Recall(int pendingKe);
  // Removes every held sale and its lines.
  void DeleteAll();

private:
  void exec(const QString &sql, const QVariantList &values = {}) const;
  QString m_connection;
  TOvDB *m_db;
};
