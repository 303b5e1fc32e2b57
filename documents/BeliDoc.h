#pragma once
// A purchase invoice being written: goods bought from a supplier into one warehouse, with a payment
// term and due date, line discounts and tax, document discounts, the supplier's own note number and
// a memo. A line may be in any unit of its item; posting books base units at the cost of one base
// unit and sets the item's cost and level-1 selling price. Saving writes the purchase and its lines
// and books its stock card as one unit of work.

#include "documents/InvoiceDocument.h"
#include "documents/LineTable.h"

class TBeliDoc : public TInvoiceDoc {
public:
  static const char *const LinesTable;  // "belidetailtemp"

  explicit TBeliDoc(TOvDB *db = nullptr);

  TLineTable &Lines() override { return m_lines; }

  // The line takes the item with this code or barcode: quantity 1 of its base unit at its cost, its
  // level-1 price as the new and the previous selling price. False (nothing changed) when there is
  // no such item; raises when another line already holds it.
  bool SetItem(const QVariant &lineKey, const QString &kodeOrBarcode);
  // After field of the line was typed: discount, tax and subtotal recomputed. Returns a notice for
  // the user when the value was corrected, else empty.
  QString LineChanged(const QVariant &lineKey, const QString &field) override;
  // The line's unit; the purchase price follows it (a box of 12 costs 12 pieces). No notice.
  QString SetLineUnit(const QVariant &lineKey, const QVariant &idsatuan, const QString &satuan) override;

protected:
  void LoadLines(const QString &nofaktur) override;
  void Validate() const override;
  void WriteLines(TOvDB *db, const QString &number) const override;

private:
  // What one unit of the line holds in base units.
  double unitFactor(const QVariant &lineKey) const;
  TLineTable m_lines;
};
