#pragma once
// The till's held sales: a small local database file ("temppending.mdb", SQLite) in the user's data
// folder, one per workstation. A sale is parked out of the till's temporary table and recalled into it;
// either move happens whole or not at all, so a sale is never both held and on the screen.
// The same file keeps a copy of the sale on the till (its lines and the reference its save is
// stored under), per database, so that the sale outlives a lost connection, a restart of the
// server and a crash of the workstation.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <memory>

class TBackgroundSync;
class TOvDB;
struct TPackedRows;

struct TPendingLine {
  QString kodebarang;
  QString namabarang;
  double qty = 0;
  double harga = 0;   // price per unit
  double diskon = 0;  // discount per unit
  QVariant idsatuan;
  QString satuan;
};

// The sale on the till as the workstation keeps it: rows of TillLineColumns, the reference its
// save is stored under, and whether a save of it was begun without its outcome being known.
struct TTillCopy {
  QString ref;
  bool saving = false;
  QVector<QVariantList> lines;
};

struct TPendingSale {
  int pendingKe = 0;
  QDateTime tanggal;
  QVector<TPendingLine> lines;
};

class TPendingStore {
public:
  static const char *const DefaultFileName;  // "temppending.mdb"
  // The workstation's store in the user's data folder, wherever the program is started from. A
  // store an older version kept beside the program is moved there first.
  static QString DefaultFile();
  // The columns of the till's temporary table the copy keeps, the line's key first.
  static const QStringList TillLineColumns;
  // Opens the store, creating the file and its two tables when missing. Raises EOvError when the
  // file cannot be opened.
  explicit TPendingStore(const QString &fileName = DefaultFile(), TOvDB *db = nullptr);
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
  // The same two moves while the till sells offline, on the till's copy alone: its lines (rows of
  // TillLineColumns) into a new held sale, and a held sale's lines back as the till's copy (returned).
  int ParkRows(const QDateTime &when, const QVector<QVariantList> &rows);
  QVector<QVariantList> RecallRows(int pendingKe);
  // Removes every held sale and its lines.
  void DeleteAll();

  // The till's copy for the database db is connected to; a new reference when there is none.
  TTillCopy Till() const;
  // Makes the copy's lines those read (the rows of the till's temporary table, lines without an
  // item left out). Written through to the file at once, so a killed program keeps them; on the
  // disk itself a few milliseconds later.
  void KeepTillLines(const TPackedRows &read);
  // The same from the lines themselves (rows of TillLineColumns), as the till keeps them offline.
  void KeepTillRows(QVector<QVariantList> lines);
  // Marks a save of the sale as begun (true) or settled (false).
  void SetTillSaving(bool saving);
  // Returns once the copy's reference is on the disk, safe from a power cut, as it must be before a
  // save under it may commit: whatever else a power cut takes back, the reference then tells the
  // till at its next start whether the sale was stored. Mostly at once: it was written a sale ago.
  void WaitReferenceDurable();
  // The sale is done (stored, or emptied for the next customer): no lines, a new reference. On the
  // disk a few milliseconds later; a copy that a power cut takes back to the sale before still
  // has that sale's reference, which finds it stored.
  void FinishTill();
  // The reference was spent by a save that did not store the sale: a new one, the lines stay.
  void NewTillRef();

private:
  // A new held sale of lines (kodebarang, namabarang, qty, harga, diskon, idsatuan, satuan), in the
  // caller's local transaction; its number.
  int writeHeld(const QDateTime &when, const QVector<QVariantList> &lines);
  QString tillKey() const;
  void writeTillLines();
  void exec(const QString &sql, const QVariantList &values = {}) const;
  qlonglong dataVersion() const;
  QString m_connection;
  TOvDB *m_db;
  QString m_workstation;  // the computer's name, read once
  std::unique_ptr<TBackgroundSync> m_sync;  // of the store's write-ahead log
  mutable std::uint64_t m_referenceSync = 0;  // the sync request that covers the reference's writing
  // The lines last written by KeepTillLines, while the file has not been changed otherwise since
  // (keptVersion: SQLite's data_version then): the next keeps only the lines that differ.
  QVector<QVariantList> m_kept;
  qlonglong m_keptVersion = -1;
  bool m_keptKnown = false;
};
