#pragma once
// The purchase invoice window ("Pembelian"): binds its controls to a TBeliDoc, which holds the
// purchase, applies its rules and saves it.

#include "framework/EntryForm.h"
#include "master/TerminUnit.h"
#include "purchasing/BeliDoc.h"

class QDateEdit;
class QPlainTextEdit;
class TGridFooter;
class TNumberEdit;

class TfrmBeliBarang : public TfrmEntry {
  Q_OBJECT
public:
  explicit TfrmBeliBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  QLineEdit *edtNoNota;
  QDateEdit *dtpTglBeli;
  QDateEdit *dtpTglJatuhTempo;
  THeaderField edtKaryawan, edtPenyimpanan, edtSupplier, edtTermin;
  QLineEdit *edtAlamat, *edtTelp;
  QPlainTextEdit *Memo;
  TNumberEdit *edtSubTotal, *edtDiskPersen, *edtDiskNominal, *edtDiskNilai, *edtTotal;
  TGridFooter *ftrTemp;
  TBeliDoc &Document() { return m_doc; }

  void ResetTransaksi();
  // Fills the window from a stored purchase; raises "Data tidak ditemukan" when there is none.
  void LoadBeli(const QString &nofaktur);
  void SetSupplier(const QVariant &id, const QString &nama, const QString &alamat, const QString &telp);
  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudang(const QVariant &id, const QString &asalgudang);
  // The term and the due date it gives from the purchase date.
  void SetTermin(const TDataTermin &termin);

  void HitungTotal() override;

protected:
  void CheckHeader() override;
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;

private:
  void createControls();
  // The header lookups; each starts from the text of its edit and changes nothing when cancelled.
  void btnCariSupplierClick();
  void btnCariTerminClick();

  TBeliDoc m_doc;
};

// Opens the invoice for a new purchase (empty number) or an un-posted stored one; onSaved runs after
// a save.
void ShowBeliBarang(const QString &nofaktur, const std::function<void()> &onSaved);
