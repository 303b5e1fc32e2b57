#pragma once
// The sales invoice window ("Penjualan"): binds its controls to a TJualDoc, which holds the sale,
// applies its rules and saves it.

#include "framework/InvoiceEntryForm.h"
#include "master/TerminUnit.h"
#include "documents/JualDoc.h"

#include <QDate>

class QDateEdit;

class TfrmJualBarang : public TfrmInvoiceEntry {
  Q_OBJECT
public:
  explicit TfrmJualBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  QDateEdit *dtpTglJual;
  THeaderField edtPelanggan;
  QVariant PriceLevel;  // the customer's idharga
  TJualDoc &Document() { return m_doc; }

  // Fills the window from a stored sale; raises "Data tidak ditemukan" when there is none.
  void LoadJual(const QString &nonota);
  void SetPelanggan(const QVariant &id, const QString &nama, const QString &alamat, const QVariant &idharga);

protected:
  void CheckHeader() override;
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  // Items of the sale's warehouse at the customer's level, with stock.
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;

private:
  void createControls();
  // The customer's search; it starts from the text of its edit and changes nothing when cancelled.
  void btnCariPelangganClick();

  TJualDoc m_doc;
};

// Opens the invoice for a new sale (empty number) or an un-posted stored one; onSaved runs after
// a save.
void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved);
