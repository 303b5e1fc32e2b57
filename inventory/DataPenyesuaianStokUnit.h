#pragma once
// The stock adjustment list ("Data Penyesuaian Stok"): the adjustments of a period with their
// lines, posting and un-posting, new, edit, delete and reprint.

#include "framework/DataDtlOptForm.h"

class TfrmDataPenyesuaianStok : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  explicit TfrmDataPenyesuaianStok(QObject *owner = nullptr, QWidget *parent = nullptr);

  QAction *_Penyesuaian = nullptr;
  QToolButton *btnPenyesuaian, *btnUbahPenyesuaian, *btnHapusPenyesuaian;

  void _PenyesuaianExecute();
  void _UbahExecute() override;
};

// The adjustment list inside the main window (menu "Penyesuaian Stok").
void ShowDataPenyesuaianStok();
