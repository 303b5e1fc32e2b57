#pragma once
// The sales invoice ("Penjualan"): a sale to a known customer out of one warehouse at the
// customer's price level, with a payment term and due date, line and document discounts and a
// memo. Saving writes the sale and its lines and books its stock card as one unit of work.

#include "framework/EntryForm.h"
#include "master/TerminUnit.h"

#include <QDate>

class QDateEdit;
class QPlainTextEdit;
class TNumberEdit;

class TfrmJualBarang : public TfrmEntry {
  Q_OBJECT
public:
  explicit TfrmJualBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  QDateEdit *dtpTglJual;
  QDateEdit *dtpTglJatuhTempo;
  THeaderField edtKaryawan, edtPenyimpanan, edtPelanggan, edtTermin;
  QLineEdit *edtAlamat;
  QPlainTextEdit *Memo;
  TNumberEdit *edtSubTotal, *edtDiskPersen, *edtDiskNominal, *edtDiskNilai, *edtTotal;
  QVariant PriceLevel;  // the customer's idharga

  void ResetTransaksi();
  // Fills the window from a stored sale; raises "Data tidak ditemukan" when there is none.
  void LoadJual(const QString &nonota);
  void SetPelanggan(const QVariant &id, const QString &nama, const QString &alamat, const QVariant &idharga);
  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudang(const QVariant &id, const QString &asalgudang);
  // The term and the due date it gives from the sale date.
  void SetTermin(const TDataTermin &termin);

  void HitungTotal() override;
  void btnSimpanClick() override;

protected:
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
  void LineChanged(const QVariant &lineKey, const QString &field) override;

private:
  void createTempTable();
  void createControls();
  // The header lookups; each starts from the text of its edit and changes nothing when cancelled.
  void btnCariPelangganClick();
  void btnCariKaryawanClick();
  void btnCariPenyimpananClick();
  void btnCariTerminClick();
};

// Opens the invoice for a new sale (empty number) or an un-posted stored one; onSaved runs after
// a save.
void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved);
