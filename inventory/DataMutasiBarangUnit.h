#pragma once
// The stock transfer list ("Data Mutasi Barang"): the transfers of a period with their lines,
// posting and un-posting, new, edit, delete and reprint.

#include "framework/DataDtlOptForm.h"

class TfrmDataMutasiBarang : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  explicit TfrmDataMutasiBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  QAction *_Mutasi = nullptr;
  QToolButton *btnMutasi, *btnUbahMutasi, *btnHapusMutasi;

  void _MutasiExecute();
  void _UbahExecute() override;
};

// The transfer list inside the main window (menu "Mutasi Stok").
void ShowDataMutasiBarang();
