#pragma once
// The sales return list ("Data Retur Jual"): the returns of a period with their lines, posting and
// un-posting, new, edit, delete and reprint.

#include "framework/DocumentListForm.h"

class TfrmDataReturJual : public TfrmDocumentList {
public:
  explicit TfrmDataReturJual(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// The return list inside the main window (menu "Retur Jual").
void ShowDataReturJual();
