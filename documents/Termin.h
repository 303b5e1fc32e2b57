#pragma once
// A payment term (termin) and the due date it gives a document.

#include <QDate>
#include <QString>
#include <QVariant>

struct TDataTermin {
  QVariant idtermin;  // null when nothing was chosen
  QVariant hari, bulan, tahun;
  QString termin;
};

// The document date moved by the term's years (same month and day), then its months (to the
// month's last day when shorter: 31 January + 1 month is 28 or 29 February), then its days.
QDate JatuhTempo(const QDate &date, const TDataTermin &termin);
