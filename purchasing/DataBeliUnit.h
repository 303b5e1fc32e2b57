#pragma once
// The purchase list ("Data Beli"): the purchases of a period with their lines, posting and
// un-posting, new, edit, delete, return and reprint; and the invoice picker CariBeli that the
// purchase return screen uses.

#include "framework/DataDtlOptForm.h"

#include <QDateTime>

// A purchase as the picker returns it; nofaktur is empty when nothing was picked.
struct TDataBeli {
  QDateTime tanggal;
  QVariant idsupplier;
  QVariant idgudang;
  QString nofaktur;
  QString namagudang;
  QString namasupplier;
  QString alamat;
  double total = 0;
};

class TfrmDataBeli : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  explicit TfrmDataBeli(QObject *owner = nullptr, QWidget *parent = nullptr);

  QAction *_Beli = nullptr;
  QAction *_Retur = nullptr;
  QAction *_Label = nullptr;  // barcode labels of the goods received
  QToolButton *btnBeli, *btnUbahBeli, *btnHapusBeli, *btnRetur, *btnLabel;

  void _BeliExecute();
  void _UbahExecute() override;
  void _ReturExecute();
  void _LabelExecute();
  // Footer: the sum of the listed totals under their column.
  void _OnGetTotalExecute() override;

protected:
  void dsDaftarDataChange() override;
  // A returned purchase stays posted while its returns stand.
  bool CanUnpost() const override;
};

// The purchase list inside the main window (menu "Pembelian").
void ShowDataBeli();
// Modal picker over every posted purchase; an empty keyword lists them all, a keyword the matching
// ones. Only posted purchases can be returned.
TDataBeli CariBeli(const QString &keyword);
// The list's query and its lines, shared with the benchmark.
QString DataBeliSQL();
QString DataBeliLinesSQL();
