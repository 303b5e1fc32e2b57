#pragma once
// The purchase return window ("Retur Beli"): binds its controls to a TReturBeliDoc, which holds the
// return, applies its limits and saves it.

#include "framework/ReturnEntryForm.h"
#include "documents/ReturBeliDoc.h"

class QDateEdit;

class TfrmReturBeli : public TfrmReturnEntry {
  Q_OBJECT
public:
  explicit TfrmReturBeli(QObject *owner = nullptr, QWidget *parent = nullptr);

  THeaderField edtNoFaktur;
  QDateEdit *dtpTglBeli;
  QDateEdit *dtpTglRetur;
  QLineEdit *edtSupplier;
  QLineEdit *edtAlamat;

  // Fills the window from a stored return; raises "Data tidak ditemukan" when there is none.
  void LoadReturBeli(const QString &noreturbeli);
  // The posted purchase returned from, with its supplier and warehouse; raises when there is none or
  // it is not posted.
  void SetBeli(const QString &nofaktur);
  void SetKaryawan(const QVariant &id, const QString &nama);

protected:
  void CheckHeader() override;
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;

private:
  // The item search over the invoice's lines: its code, or empty when cancelled.
  QString cariBarangFaktur(const QString &keyword) const;

  TReturBeliDoc m_doc;
};

// Opens the return: a stored un-posted one by its number, or a new one (with a preset invoice when
// nofaktur is given); onSaved runs after a save.
void ShowReturBeli(const QString &noreturbeli, const QString &nofaktur, const std::function<void()> &onSaved);
