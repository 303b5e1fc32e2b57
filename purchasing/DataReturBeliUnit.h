#pragma once
// The purchase return list ("Data Retur Beli"): the returns of a period with their lines, posting and
// un-posting, new, edit, delete and reprint.

#include "framework/DocumentListForm.h"

class TfrmDataReturBeli : public TfrmDocumentList {
public:
  explicit TfrmDataReturBeli(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// The return list inside the main window (menu "Retur Beli").
void ShowDataReturBeli();
