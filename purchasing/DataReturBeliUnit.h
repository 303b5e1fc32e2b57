#pragma once
// The purchase return list ("Data Retur Beli"): the returns of a period with their lines, posting and
// un-posting, new, edit, delete and reprint.

#include "framework/DataDtlOptForm.h"

class TfrmDataReturBeli : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  explicit TfrmDataReturBeli(QObject *owner = nullptr, QWidget *parent = nullptr);

  QAction *_Retur = nullptr;
  QToolButton *btnReturJual, *btnUbahRetur, *btnHapusRetur;

  void _ReturExecute();
  void _UbahExecute() override;
};

// The return list inside the main window (menu "Retur Beli").
void ShowDataReturBeli();
