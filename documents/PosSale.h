#pragma once
// The sale in progress at the till: its lines in the connection's temporary table
// "jualdetailtemp", line merging, totals, unit changes, and the save of a finished sale.
// The cashier screen and its two dialogs work through this; it shows nothing itself.
//
// The workstation keeps a copy of the lines (documents/PendingStore) after every change. When the
// connection was lost (or the server restarted) the next action reconnects, makes the temporary
// table anew from that copy and goes on. Each sale carries a reference that its save writes in the
// same transaction; when the answer to a save is lost the till reconnects and learns from it
// whether the sale was stored, so that a sale is never reported wrongly nor stored twice.

#include "documents/Document.h"
#include "data/OvDBModule.h"
#include "documents/SaleLines.h"
#include "documents/PosPayment.h"
#include "documents/TillSaleWrite.h"

#include <QDateTime>
#include <functional>
#include <QString>
#include <QVariant>
#include <limits>
#include <memory>

class QLockFile;
class TNumberBlock;
class TOfflineQueue;
class TOvDataSet;
class TTillCatalog;
class TPageWarmer;
class TPendingStore;

// One line as the till adds it.
struct TPosLine {
  QString kodebarang;
  QString namabarang;
  double qty = 0;
  QVariant idsatuan;
  QString satuan;
  double hargajual = 0;  // price per unit of the line's unit
  double disknilai = 0;  // discount per unit, an amount
  // The item's stock in the till's warehouse, in base units: the line may not hold more.
  double stok = std::numeric_limits<double>::infinity();
};

// What a till finds when it starts: the sale it was ringing up when it stopped.
struct TInterruptedSale {
  QString stored;  // the number the sale was stored under when its last save did go through
  int lines = 0;   // lines of a sale not stored
};

class TPosSale : public TDocument {
public:
  static const char *const TempTable;  // "jualdetailtemp"
  // How long a save whose answer was lost keeps trying to learn its outcome.
  static constexpr int SettleSeconds = 15;
  static const char *const NotStoredMessage;
  static const char *const UnsureMessage;

  // localFile: the workstation's store (held sales and the copy of the till's lines).
  explicit TPosSale(TOvDB *db = nullptr, const QString &localFile = {});
  ~TPosSale() override;
  // (Re)creates the lines' temporary table; any lines of the connection's table are dropped. The
  // workstation's copy of an interrupted sale stays (Interrupted, Resume).
  void CreateTempTable();
  // Empties the lines for the next customer.
  void Reset();
  // Claims the workstation's till on the database for as long as this sale lives. A second program
  // on the same computer would share the till's copy of the sale and the reference its save is
  // stored under; it is refused (EOvError) while the first one keeps its till open.
  void ClaimTill();
  // The sale the till was ringing up when the program or the workstation stopped; when a save of
  // it had begun, its outcome is settled first (a stored sale is then done and has no lines).
  TInterruptedSale Interrupted();
  // Puts the interrupted sale's lines back on the till.
  void Resume();
  using TDocument::Reset;
  TSaleLines &Lines() override { return m_lines; }

  // The till's lines in their order with the sale's total on every row (column "totalnota"): what
  // the till shows, lines and total read in one statement.
  static QString LinesSQL();
  // The total of lines read by LinesSQL() (0 without lines).
  static double ShownTotal(TOvDataSet *lines);
  // Shows the lines in a data set on LinesSQL(), on the line it was on (keepCurrent) or on the
  // first: the lines the last change read in its own round trip when nothing ran on the connection
  // since, else read now.
  void ShowLines(TOvDataSet *lines, bool keepCurrent = false);

  // Adds a line; when the item already has a line, that line's quantity grows by qty and it keeps
  // its own price, discount and unit. Returns true when the line was merged. Refuses (EOvError)
  // when the line would hold more base units than line.stok.
  bool AddLine(const TPosLine &line);
  // The sum of the line subtotals, before the note discount.
  double SubTotal() const;
  int LineCount() const;
  // The line's unit becomes idsatuan (its name satuan), at the base price times the base units one
  // such unit holds, the exact ratio the stock card books (half a kilo: half the price of a kilo);
  // refused (false) when the line's quantity in base units exceeds the stock given.
  bool ChangeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan, double basePrice,
                  double stock);
  void DeleteLine(const QString &kodebarang);
  // Each line added or changed has the server read, beside the till's connection, what saving it
  // will need (the end of the item's stock card): a save then reads nothing from disk while the
  // customer waits. FinishWarming waits until it has, as a cashier's pace leaves it by F10.
  void FinishWarming();
  // Recomputes the line's subtotal from its quantity, price and discount; false (nothing changed)
  // when qty of the line's unit is more base units than stock.
  bool UpdateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock);

  // The sale's total after the note discount of header.
  double Total(const TPosHeader &header) const;
  // Saves the sale as one unit of work: number, header, lines, payments and stock card, or nothing.
  // Returns the sale's number. Refuses (EOvError) a sale without lines or without a number row.
  // When the answer is lost, learns whether the sale was stored: returns its number when it was,
  // raises EOvError(NotStoredMessage) when it was not, and EOvError(UnsureMessage) when the server
  // cannot tell within SettleSeconds; the next Save then asks again before storing anything.
  QString Save(const TPosHeader &header);
  // True when the last Save learnt only after a lost answer that the sale was stored.
  bool Settled = false;
  // True for the errors after which the connection (and the temporary table) must be made anew.
  static bool ConnectionLost(const EDatabaseError &e);

  // Runs step (any statement of the till, also one that reads the lines) on a connection that holds
  // the till's lines: reconnects and recreates them from the workstation's copy when the connection
  // was lost before or during the step, which then runs once more (what it did died with the lost
  // session). Offline, or when the server is known to be down, nothing reconnects: the error stands.
  template <class F> auto OnServer(F &&step) const {
    if (Offline()) return step();
    try {
      ready();
      return step();
    } catch (const EDatabaseError &e) {
      if (!ConnectionLost(e) || (ServerDown && ServerDown())) throw;
      forget(e);
    }
    ready();
    return step();
  }

  // Selling without the server: the lines live in the workstation's copy only, their units are read
  // from catalogue (the till's copy of the items), and a finished sale goes into the offline queue
  // (SaveOffline). nullptr: online again; the next step puts the lines back on the server.
  void SetOffline(const TTillCatalog *catalogue);
  bool Offline() const { return m_catalogue != nullptr; }
  // True while the server is known not to answer: a lost connection is then not reconnected (which
  // would hold the till up) and the outcome of a save is not waited for (UnsureMessage at once).
  std::function<bool()> ServerDown;
  // The number a sale with this reference was stored under offline, else empty: a till stopped
  // right after storing a sale offline finds it done.
  std::function<QString(const QString &ref)> QueuedAs;
  // The finished sale into queue under the next number of numbers, with its reference and the
  // workstation's clock as its date; the till is then empty. Returns the number. Refuses (EOvError)
  // a sale without lines, a payment that does not cover it, or a till without numbers left.
  QString SaveOffline(TPosHeader header, TOfflineQueue &queue, TNumberBlock &numbers);

  // F7: the sale on the till into the held sales of store, whole (returns its number), and a held
  // sale back on the till; online through the server's lines, offline through the workstation's copy.
  int Park(TPendingStore &store, const QDateTime &when);
  void Recall(TPendingStore &store, int pendingKe);

protected:
  void Validate() const override;
  THeaderRow HeaderRow() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;
  void LockRows(TOvDB *db) const override;
  void AfterBook(TOvDB *db, const QString &number) const override;
  QString NoNumberingMessage() const override;

private:
  TPendingStore &local() const;
  // After a lost connection: the lines again when only they are gone, else a new connection next.
  void forget(const EDatabaseError &e) const;
  void ready() const;
  bool addLine(const TPosLine &line);
  bool changeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan, double basePrice,
                  double stock);
  bool updateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock);
  void warm(const QString &kodebarang, const QVariant &idsatuan);
  void restoreLines() const;
  // Runs statements that change the lines and reads the lines after them in the same round trip;
  // the workstation's copy is kept from what was read. Returns the result sets the statements gave.
  std::vector<TPackedRows> change(const QString &statements);
  // The outcome of the save begun under the till's reference: its number, or empty (not stored).
  QString settle();
  // The same line operations on the workstation's copy, offline.
  bool addOffline(const TPosLine &line);
  bool changeUnitOffline(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan,
                         double basePrice, double stock);
  bool updateOffline(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock);
  void deleteOffline(const QString &kodebarang);
  void showOffline(TOvDataSet *lines, bool keepCurrent);
  double factorOffline(const QString &kodebarang, const QVariant &idsatuan) const;
  void keepOffline();
  const TTillCatalog *m_catalogue = nullptr;
  QVector<QVariantList> m_offlineRows;  // rows of TPendingStore::TillLineColumns

  mutable TSaleLines m_lines;  // made anew after a lost connection, also by a const read
  // The lines the last change read, and the connection's round trips then (ShowLines).
  TPackedRows m_read;
  quint64 m_readAt = 0;
  bool m_haveRead = false;
  // What the checks before a save read in one round trip, for the save after them.
  mutable double m_subtotal = 0;
  mutable QStringList m_items;
  TPosHeader m_header;
  QString m_localFile;
  mutable std::unique_ptr<TPendingStore> m_local;
  std::shared_ptr<QLockFile> m_claim;
  std::unique_ptr<TPageWarmer> m_warmer;
  QString m_ref;
};
