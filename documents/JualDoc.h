#pragma once
// A sales invoice being written: a sale to a known customer out of one warehouse at the customer's
// price level, with a payment term and due date, line and document discounts and a memo. Its lines
// are limited to the warehouse's stock; saving writes the sale and its lines and books its stock
// card as one unit of work.

#include "documents/InvoiceDocument.h"
#include "documents/SaleLines.h"

// An item picked for a line: its price at the sale's level and its stock in the sale's warehouse.
struct TSaleItem {
  QString kodebarang;
  QString nama;
  QVariant idsatuan;
  QString satuan;
  double hargajual = 0;
  double stok = 0;
};

class TJualDoc : public TInvoiceDoc {
public:
  explicit TJualDoc(TOvDB *db = nullptr);

  TSaleLines &Lines() override { return m_lines; }

  // The line takes the item: quantity 1 at its price, its stock as the line's limit.
  void SetItem(const QVariant &lineKey, const TSaleItem &item);
  // After field of the line was typed: the quantity kept within the stock (in base units, with
  // the item's other lines), discounts and subtotal recomputed. Returns a notice for the user when
  // the quantity was cut back, else empty.
  QString LineChanged(const QVariant &lineKey, const QString &field) override;
  // The line's unit; its quantity is kept within the stock as in LineChanged (the notice).
  QString SetLineUnit(const QVariant &lineKey, const QVariant &idsatuan, const QString &satuan) override;

protected:
  // The lines with the warehouse's stock as their limit.
  void LoadLines(const QString &nonota) override;
  void Validate() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;

private:
  TSaleLines m_lines;
};
