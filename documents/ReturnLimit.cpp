/*
 * Builds SQL subqueries for a return line's limit: what the parent holds of the item minus what
 * its other returns took back. E.g. 10 sold and 3 already returned leave a limit of 7.
 */
#include "documents/ReturnLimit.h"

QString ReturnSourceQtySQL(const TDocumentDef &parent, const QString &parentNumber, const QString &kodebarang) {
  // The sum over all the parent's lines of the item; null when there are none.
  return QString("(select sum(pd.qty) from ") + parent.detailTable + " pd where pd." + parent.numberColumn + "=" +
         parentNumber + " and pd.kodebarang=" + kodebarang + ")";
}

QString ReturnedQtySQL(const TDocumentDef &ret, const QString &parentNumber, const QString &kodebarang,
                       const QString &ownNumber) {
  const QString number = ret.numberColumn;
  // Joins return lines to their headers to find this parent's returns, and coalesce turns no
  // returns into 0. ownNumber is excluded, so a stored return's own lines do not count against it.
  return QString("coalesce((select sum(o.qty) from ") + ret.detailTable + " o join " + ret.headerTable + " oh on oh." +
         number + "=o." + number + " where oh." + ret.parentColumn + "=" + parentNumber + " and o.kodebarang=" +
         kodebarang + " and oh." + number + "<>" + ownNumber + "),0)";
}

QString ReturnLimitSQL(const TDocumentDef &ret, const TDocumentDef &parent, const QString &parentNumber,
                       const QString &kodebarang, const QString &ownNumber) {
  return "(" + ReturnSourceQtySQL(parent, parentNumber, kodebarang) + "-" +
         ReturnedQtySQL(ret, parentNumber, kodebarang, ownNumber) + ")";
}
