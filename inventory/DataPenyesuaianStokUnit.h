#pragma once
// The stock adjustment list ("Data Penyesuaian Stok"): the adjustments of a period with their
// lines, posting and un-posting, new, edit, delete and reprint.

#include "framework/DocumentListForm.h"

class TfrmDataPenyesuaianStok : public TfrmDocumentList {
public:
  explicit TfrmDataPenyesuaianStok(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// The adjustment list inside the main window (menu "Penyesuaian Stok").
void ShowDataPenyesuaianStok();
