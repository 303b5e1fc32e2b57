#pragma once
// Payment terms (termin): the browse window, its lookup, and the due date a term gives a document.

#include "framework/DataDtlForm.h"

#include <QDate>
#include <QVariant>

class TNumberEdit;

struct TDataTermin {
  QVariant idtermin;  // null when nothing was chosen
  QVariant hari, bulan, tahun;
  QString termin;
};

// The document date moved by the term's years (same month and day), then its months (to the
// month's last day when shorter: 31 January + 1 month is 28 or 29 February), then its days.
QDate JatuhTempo(const QDate &date, const TDataTermin &termin);

class TfrmDataTermin : public TfrmDataDtl {
  Q_OBJECT
public:
  explicit TfrmDataTermin(QObject *owner = nullptr);
  QLineEdit *edttermin;
  TNumberEdit *edthari;
  TNumberEdit *edtbulan;
  TNumberEdit *edttahun;
};

void ShowDataTermin();
TDataTermin CariTermin(const QString &keyword);
