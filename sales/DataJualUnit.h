#pragma once
// The sales list ("Data Penjualan"): the sales of a period, invoices and till sales alike, with
// their lines, posting and un-posting, new, edit, delete, return and reprint; and the sale picker
// CariJual that the till and the return screen use.

#include "framework/DataDtlOptForm.h"

#include <QDateTime>

// A sale as the picker returns it; nonota is empty when nothing was picked.
struct TDataJual {
  QDateTime tanggal;
  QVariant idpelanggan;
  QString nonota;
  QString namapelanggan;
  QString alamat;
  double total = 0;
};

class TfrmDataJual : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  explicit TfrmDataJual(QObject *owner = nullptr, QWidget *parent = nullptr);

  QAction *_Jual = nullptr;
  QAction *_Retur = nullptr;
  QToolButton *btnJual, *btnUbahJual, *btnHapusJual, *btnRetur;

  void _JualExecute();
  void _UbahExecute() override;
  void _ReturExecute();
  // Footer: "TOTAL" under the discount column and the sum of the listed totals under theirs.
  void _OnGetTotalExecute() override;

protected:
  void dsDaftarDataChange() override;
  bool CanUnpost() const override;
};

// The sales list inside the main window (menu "Penjualan").
void ShowDataJual();
// Modal picker over every sale; an empty keyword lists them all, a keyword the matching ones.
TDataJual CariJual(const QString &keyword);
// The list's query and its lines, shared with the benchmark.
QString DataJualSQL();
QString DataJualLinesSQL();
