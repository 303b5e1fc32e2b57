#pragma once
// The sales invoice window ("Penjualan"): an invoice window (framework/InvoiceEntryForm) over a
// TJualDoc, to a customer at the customer's price level, out of the chosen warehouse's stock.

#include "documents/JualDoc.h"
#include "framework/InvoiceEntryForm.h"

class TfrmJualBarang : public TfrmInvoiceEntry {
  Q_OBJECT
public:
  explicit TfrmJualBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  TJualDoc &Document() { return static_cast<TJualDoc &>(Invoice()); }

protected:
  // Items of the sale's warehouse at the customer's level, with stock.
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
};

// Opens the invoice for a new sale (empty number) or an un-posted stored one; onSaved runs after
// a save.
void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved);
