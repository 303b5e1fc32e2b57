/*
 * Ties a saved sale or return to a cashier shift by inserting a row into shift_jual or
 * shift_retur, inside the caller's transaction.
 */
#include "documents/ShiftLinks.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

void LinkSaleToShift(TOvDB *db, const QString &nonota, int idshift) {
  // Shares the shift's row with other sales; a closing waits for the sale and the other way round.
  const QVariant closed = db->GetSQLValue("select ditutup is not null from shift_kasir where idshift=" +
                                          QString::number(idshift) + " lock in share mode");
  // Null means no shift has that id, and nonzero means the shift is closed; either way the sale is
  // refused.
  if (closed.isNull() || closed.toInt() != 0)
    RaiseError("Shift kasir sudah ditutup; penjualan tidak disimpan.\r\nBuka shift baru untuk melanjutkan.");
  db->Execute("insert into shift_jual (nonota, idshift) values (" + QuoteText(nonota) + ", " +
              QString::number(idshift) + ")");
}

void LinkReturnToShift(TOvDB *db, const QString &noreturjual) {
  // When no shift is open on this workstation, the select finds no row and nothing is inserted.
  db->Execute("insert ignore into shift_retur (noreturjual, idshift) select " + QuoteText(noreturjual) +
              ", idshift from shift_kasir where terbuka=" + QuoteText(ComputerName()) + " lock in share mode");
}
