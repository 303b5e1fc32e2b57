#pragma once
// Units (satuan): the browse window, its lookup and the direct read.

#include "framework/DataDtlForm.h"

#include <QVariant>

struct TDataSatuan {
  QVariant idsatuan;  // null when nothing was chosen or found
  QString kode, satuan;
};

class TfrmDataSatuan : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataSatuan(QObject *owner = nullptr);

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtkode;
  QLineEdit *edtsatuan;
};

void ShowDataSatuan();
TDataSatuan CariSatuan(const QString &keyword);
TDataSatuan GetSatuan(const QVariant &idSatuan);
