#pragma once
// The sale in progress at the till: its lines in the connection's temporary table
// "jualdetailtemp", line merging, totals, unit changes, and the save of a finished sale.
// The cashier screen and its two dialogs work through this; it shows nothing itself.

#include "data/Document.h"
#include "data/SaleLines.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <limits>

class TOvDB;

// What the till writes into the sale's header besides its lines.
struct TPosHeader {
  QVariant idkaryawan;       // the cashier's employee, 0 when the user has none
  QVariant idpelanggan = 1;  // the general customer
  QVariant idtermin = 1;     // cash
  QVariant idgudang = 1;     // the shop's warehouse
  int iduser = 0;
  QDate tanggal;             // the server's date
  double diskonNota = 0;     // discount for the whole note, an amount
};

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

class TPosSale : public TDocument {
public:
  static const char *const TempTable;  // "jualdetailtemp"

  explicit TPosSale(TOvDB *db = nullptr);
  // (Re)creates the lines' temporary table; any lines of the connection's table are dropped.
  void CreateTempTable();
  // Empties the lines for the next customer.
  void Reset();
  using TDocument::Reset;
  TSaleLines &Lines() override { return m_lines; }

  // Adds a line; when the item already has a line, that line's quantity grows by qty and it keeps
  // its own price, discount and unit. Returns true when the line was merged. Refuses (EOvError)
  // when the line would hold more base units than line.stok.
  bool AddLine(const TPosLine &line);
  // The sum of the line subtotals, before the note discount.
  double SubTotal() const;
  int LineCount() const;
  // The line's unit becomes idsatuan (its name satuan) counting jumlahasli base units, at that many
  // times the base price; refused (false) when qty x jumlahasli exceeds the stock given.
  bool ChangeUnit(const QString &kodebarang, const QVariant &idsatuan, const QString &satuan, double jumlahasli,
                  double basePrice, double stock);
  void DeleteLine(const QString &kodebarang);
  // Recomputes the line's subtotal from its quantity, price and discount; false (nothing changed)
  // when qty of the line's unit is more base units than stock.
  bool UpdateLine(const QString &kodebarang, double qty, double hargajual, double disknilai, double stock);

  // Saves the sale as one unit of work: number, header, lines and stock card, or nothing.
  // Returns the sale's number. Refuses (EOvError) a sale without lines or without a number row.
  QString Save(const TPosHeader &header);

protected:
  void Validate() const override;
  QStringList HeaderFields() const override;
  QStringList HeaderValues() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;
  void AfterBook(TOvDB *db, const QString &number) const override;
  QString NoNumberingMessage() const override;

private:
  TSaleLines m_lines;
  TPosHeader m_header;
};
