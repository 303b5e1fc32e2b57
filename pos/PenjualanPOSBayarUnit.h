#pragma once
// The payment panel of the till (F10), keyboard only: the amount per method (Tunai, Kartu Debit,
// Kartu Kredit, QRIS, Transfer), a reference number for each method but cash, the part of the total
// still open and the change, large. Up and Down go from method to method, Enter goes on to the
// reference and the next method; F2 puts what is still open on the method at hand (the exact
// amount), F3 to F6 put a note of 10.000, 20.000, 50.000 or 100.000 on Tunai; F10 takes the
// payment, Esc goes back to the till. The other methods together may not be more than the total;
// cash may (the change). A payment short of the total is asked about, No being the default.

#include "documents/PosPayment.h"
#include "pos/TillDialog.h"

#include <QVector>
#include <functional>

class QLabel;
class QLineEdit;
class TNumberEdit;

class TfrmPenjualanPOSBayar : public TfrmTillDialog {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOSBayar(QObject *owner = nullptr, QWidget *parent = nullptr);

  // The sale's total and the payment the panel starts from (e.g. the cash typed on the till).
  void Prepare(double total, const QVector<TPayment> &payments);
  // The payment as it stands, one entry per method with an amount.
  QVector<TPayment> Payments() const;

  QVector<TNumberEdit *> edtJumlah;    // per method, in the order of PaymentMethods
  QVector<QLineEdit *> edtReferensi;   // per method; none (nullptr) for cash
  // Told the payment taken with F10.
  std::function<void(const QVector<TPayment> &)> OnPaid;

  void btnOKClick() override;  // F10 "Simpan"
  // The method at hand (the focused row; Tunai when none) gets what the others leave of the total.
  void UangPas();
  // A note handed over in cash.
  void Pecahan(double note);
  bool FormKeyPreview(QKeyEvent *event) override;

protected:
  bool EnterOn(QWidget *focus) override;

private:
  int rowOf(QWidget *focus) const;
  void focusRow(int row);
  void showSplit();
  double m_total = 0;
  // The window's controls; tests find them by their object names.
  TNumberEdit *edtTotal;
  QLabel *lblSisa;
  QLabel *lblKembali;
};

// Opens the payment panel for a sale of total; true with payments set when F10 took the payment.
bool ShowPenjualanPOSBayar(double total, QVector<TPayment> &payments);
