/*
 * Builds the query for one day's till receipts, newest first, keeping only sales whose number
 * begins with the till's prefix.
 */
#include "documents/PosReceipts.h"

#include "data/OvFunctions.h"

namespace {

// The condition that the sale's number starts with the prefix.
QString startsWith(const QString &prefix) {
  // For the prefix "AB" this compares left(j.nonota, 2) with the quoted prefix.
  return QString("left(j.nonota, %1)=").arg(prefix.size()) + QuoteText(prefix);
}

}  // namespace

QString TillReceiptsSQL(const QDate &day, TOvDB *db) {
  // The percent discount applies first, then the amount: subtotal 200000, 10% and 5000 give
  // 175000.
  return "select j.nonota, time(j.tgledit) jam, coalesce(k.nama, u.nama) kasir, "
         "j.subtotal*(1-j.diskpersen/100)-j.disknilai total "
         "from jual j left join karyawan k on k.idkaryawan=j.idkaryawan left join `user` u on u.iduser=j.iduser "
         "where j.tanggal=" + QuoteText(FormatDate("yyyy-mm-dd", day)) + " and " + startsWith(TillPrefix(db)) + " order by j.nonota desc";
}
