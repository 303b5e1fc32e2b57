#pragma once
// Warehouses and shops (gudang): the browse window, its lookup and the record it returns.

#include "framework/DataDtlForm.h"
#include "framework/EntryForm.h"

#include <QVariant>

struct TDataGudang {
  QVariant idgudang;  // null when nothing was chosen
  QString asalgudang;
};

class TfrmDataGudang : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataGudang(QObject *owner = nullptr);

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtasalgudang;
};

void ShowDataGudang();
TDataGudang CariGudang(const QString &keyword);
// CariGudang for a header field of an entry window.
THeaderChoice GudangChoice(const QString &keyword);
