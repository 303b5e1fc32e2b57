#pragma once
// The stock transfer list ("Data Mutasi Barang"): the transfers of a period with their lines,
// posting and un-posting, new, edit, delete and reprint.

#include "framework/DocumentListForm.h"

class TfrmDataMutasiBarang : public TfrmDocumentList {
public:
  explicit TfrmDataMutasiBarang(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// The transfer list inside the main window (menu "Mutasi Stok").
void ShowDataMutasiBarang();
