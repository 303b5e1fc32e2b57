/*
 * Works out a document's due date from its payment term.
 */
#include "documents/Termin.h"

#include "data/OvFunctions.h"

QDate JatuhTempo(const QDate &date, const TDataTermin &termin) {
  return AddYears(termin.tahun.toInt(), date).addMonths(termin.bulan.toInt()).addDays(termin.hari.toInt());
}
