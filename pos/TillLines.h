#pragma once
// The sale's lines at the till: the item entry (a scan, a typed code, the F1 search, a barcode of
// the shop's scale) adds a line, a repeated item raises its line's quantity; the grid corrects a
// line's quantity, price, discount and unit; the total follows every change.

#include "documents/ItemSearchQuery.h"
#include "documents/PosSale.h"
#include "pos/ScaleBarcode.h"

#include <QVariant>
#include <optional>

class TOvDataSet;
class TTillLink;
class TUnitDelegate;
struct TTillWidgets;

class TTillLines {
public:
  // The till sells from header's warehouse at its own price level.
  TTillLines(const TTillWidgets &ui, TPosSale &sale, TTillLink &link, const TPosHeader &header);

  // The lines read again and the total.
  void Refresh();
  // The total after the note discount, and the count of lines under the grid.
  void ShowTotal();
  // Empties the item entry.
  void ClearEntry();
  // The next customer's sale: no lines.
  void NewSale();
  // The sale that was on the till when the program stopped is offered back (or reported stored
  // when its save went through), else an empty one.
  void Start();

  // Enter in the code box: looks the item up by code or barcode and adds it.
  void Scan();
  // F1: the item search of the till's warehouse and price level; the row picked goes onto the sale.
  void Search();
  // The entry added as a line.
  void Add();
  // A value typed into the grid's quantity, price or discount column of the current line.
  void EditLine(const QString &field, double value);
  // The unit chosen for the current line in the grid's unit column.
  void ChangeUnit(const QVariant &idsatuan, const QString &satuan);
  // A double click on the unit column: the line moves to its next unit.
  void StepUnit();
  // F6 while the till sells offline (the removal window reads the server's lines): the current line
  // goes after a question. False when the till sells online.
  bool RemoveOffline();

private:
  static constexpr int PriceLevel = 1;
  void lookUp(const QString &kodeOrBarcode);
  // The code read as a barcode of the shop's scale (not a scale code when it has another shape).
  TScaleCode scaleCode(const QString &code);
  // The item on the server, or in the till's catalogue while it sells offline.
  TDataBarang find(const QString &code);

  const TTillWidgets &ui;
  TPosSale &m_sale;
  TTillLink &m_link;
  const TPosHeader &m_header;
  std::optional<TScaleFormat> m_scaleFormat;  // read once online, for scale codes offline too
  // The sale's lines as the grid shows them ("qryTemp").
  TOvDataSet *m_lines;
  TUnitDelegate *m_unitDelegate;
  // The item in the entry.
  QString m_kodebarang;
  QVariant m_idsatuan;
  QString m_satuan;
};
