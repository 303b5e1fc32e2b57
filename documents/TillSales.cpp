/*
 * Tells a till sale from other sales by its number's prefix, read from the numbering table on each
 * call and falling back to the built-in prefix when the table gives none.
 */
#include "documents/TillSales.h"

#include "documents/DocumentKinds.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

namespace {

// A null connection means the program's main one.
TOvDB *connection(TOvDB *db) { return db ? db : OvDB; }

}  // namespace

QString TillPrefix(TOvDB *db) {
  const QString prefix = connection(db)->GetSQLValue(QString("select prefix from tempnomor where tabel=") +
                                                     QuoteText(DocPenjualanPOS.numbering), NFieldKind::fkString)
                           .toString();
  return prefix.isEmpty() ? QString(DocPenjualanPOS.prefix) : prefix;
}

bool IsTillSale(const QString &nonota, TOvDB *db) {
  // An empty number is never a till sale, and case is ignored: with the prefix JP, both jp0012 and
  // JP0012 count.
  return !nonota.isEmpty() && nonota.startsWith(TillPrefix(db), Qt::CaseInsensitive);
}
