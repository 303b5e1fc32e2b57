#pragma once
// Payment terms (termin): the browse window and its lookup; the term and its due date are in
// documents/Termin.h.

#include "documents/Termin.h"
#include "framework/DataDtlForm.h"

class TNumberEdit;

class TfrmDataTermin : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataTermin(QObject *owner = nullptr);

private:
  // The window's controls; tests find them by their object names.
  QLineEdit *edttermin;
  TNumberEdit *edthari;
  TNumberEdit *edtbulan;
  TNumberEdit *edttahun;
};

void ShowDataTermin();
TDataTermin CariTermin(const QString &keyword);
