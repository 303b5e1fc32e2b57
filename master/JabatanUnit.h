#pragma once
// Positions (jabatan): the browse window, its lookup and the record the lookup returns.

#include "framework/DataDtlForm.h"

#include <QVariant>

struct TDataJabatan {
  QVariant id;  // null when nothing was chosen
  QString nama;
};

class TfrmDataJabatan : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataJabatan(QObject *owner = nullptr);
  QLineEdit *edtNama;
};

void ShowDataJabatan();
TDataJabatan CariJabatan(const QString &keyword);
