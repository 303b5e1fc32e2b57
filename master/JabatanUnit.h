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

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edtNama;
};

void ShowDataJabatan();
TDataJabatan CariJabatan(const QString &keyword);
