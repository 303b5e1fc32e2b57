#pragma once
// The sales return ("Retur Jual"): goods a customer brings back from one stored sale into the
// return warehouse. Each line is limited to what the sale's line sold minus what other returns
// of that sale already took back. Saving writes the return and its lines, books its stock card
// at the sale's prices and marks the sale returned, as one unit of work.

#include "framework/EntryForm.h"

class QDateEdit;
class QPlainTextEdit;

class TfrmReturJual : public TfrmEntry {
  Q_OBJECT
public:
  explicit TfrmReturJual(QObject *owner = nullptr, QWidget *parent = nullptr);

  THeaderField edtNoNota, edtKaryawan, edtGudangRetur;
  QDateEdit *dtpTglJual;
  QDateEdit *dtpTglRetur;
  QLineEdit *edtPelanggan;
  QLineEdit *edtAlamat;
  QPlainTextEdit *edtMemo;

  void ResetTransaksi();
  // Fills the window from a stored return; raises "Data tidak ditemukan" when there is none.
  void LoadReturJual(const QString &noreturjual);
  // The sale returned from; raises "Data tidak ditemukan" when there is none.
  void SetJual(const QString &nonota);
  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudangRetur(const QVariant &id, const QString &asalgudang);
  void btnSimpanClick() override;

protected:
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
  void LineChanged(const QVariant &lineKey, const QString &field) override;

private:
  void btnCariKaryawanClick();
  void btnCariGudangReturClick();
  // What the sale's line of the item may still give back: sold minus other returns of the sale.
  QString limitSQL(const QString &nonota, const QString &kodebarang) const;
};

// Opens the return: a stored un-posted one by its number, or a new one (with a preset sale when
// nonota is given); onSaved runs after a save.
void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved);
