#pragma once
// The purchase invoice window ("Pembelian"): an invoice window (framework/InvoiceEntryForm) over a
// TBeliDoc, from a supplier with the supplier's own note number, into the chosen warehouse.

#include "documents/BeliDoc.h"
#include "framework/InvoiceEntryForm.h"

class TfrmBeliBarang : public TfrmInvoiceEntry {
  Q_OBJECT
public:
  explicit TfrmBeliBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  TBeliDoc &Document() { return static_cast<TBeliDoc &>(Invoice()); }

protected:
  // The warehouse, and a line of a quantity: lines of 0 are dropped.
  void CheckMore() override;
  // Any item, one row each, with its level-1 price.
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
};

// Opens the invoice for a new purchase (empty number) or an un-posted stored one; onSaved runs after
// a save.
void ShowBeliBarang(const QString &nofaktur, const std::function<void()> &onSaved);
