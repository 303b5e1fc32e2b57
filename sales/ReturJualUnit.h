#pragma once
// The sales return window ("Retur Jual"): binds its controls to a TReturJualDoc, which holds the
// return, applies its limits and saves it.

#include "framework/ReturnEntryForm.h"
#include "documents/ReturJualDoc.h"

class QDateEdit;

class TfrmReturJual : public TfrmReturnEntry {
  Q_OBJECT
public:
  explicit TfrmReturJual(QObject *owner = nullptr, QWidget *parent = nullptr);

  THeaderField edtNoNota;
  QDateEdit *dtpTglJual;
  QDateEdit *dtpTglRetur;
  QLineEdit *edtPelanggan;
  QLineEdit *edtAlamat;

  // Fills the window from a stored return; raises "Data tidak ditemukan" when there is none.
  void LoadReturJual(const QString &noreturjual);
  // The sale returned from; raises "Data tidak ditemukan" when there is none.
  void SetJual(const QString &nonota);
  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudangRetur(const QVariant &id, const QString &asalgudang);

protected:
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  // Only the items of the sale.
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
  // Sale, employee and warehouse, and at least one line with a quantity.
  void CheckHeader() override;

private:
  TReturJualDoc m_doc;
};

// Opens the return: a stored un-posted one by its number, or a new one (with a preset sale when
// nonota is given); onSaved runs after a save.
void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved);
