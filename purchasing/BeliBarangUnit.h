#pragma once
// The purchase invoice window ("Pembelian"): binds its controls to a TBeliDoc, which holds the
// purchase, applies its rules and saves it.

#include "framework/InvoiceEntryForm.h"
#include "master/TerminUnit.h"
#include "documents/BeliDoc.h"

class QDateEdit;
class TGridFooter;

class TfrmBeliBarang : public TfrmInvoiceEntry {
  Q_OBJECT
public:
  explicit TfrmBeliBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  QLineEdit *edtNoNota;
  QDateEdit *dtpTglBeli;
  THeaderField edtSupplier;
  QLineEdit *edtTelp;
  TGridFooter *ftrTemp;
  TBeliDoc &Document() { return m_doc; }

  // Fills the window from a stored purchase; raises "Data tidak ditemukan" when there is none.
  void LoadBeli(const QString &nofaktur);
  void SetSupplier(const QVariant &id, const QString &nama, const QString &alamat, const QString &telp);

  // The shared totals, and the subtotal under the lines.
  void HitungTotal() override;

protected:
  void CheckHeader() override;
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;

private:
  void createControls();
  // The supplier's search; it starts from the text of its edit and changes nothing when cancelled.
  void btnCariSupplierClick();

  TBeliDoc m_doc;
};

// Opens the invoice for a new purchase (empty number) or an un-posted stored one; onSaved runs after
// a save.
void ShowBeliBarang(const QString &nofaktur, const std::function<void()> &onSaved);
