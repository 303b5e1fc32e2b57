/*
 * Builds the per-line return limit as one correlated scalar subquery that other SQL embeds.
 */
#include "data/ReturnLimit.h"

QString ReturnLimitSQL(const TDocumentDef &ret, const TDocumentDef &parent, const QString &parentNumber,
                       const QString &kodebarang, const QString &ownNumber) {
  const QString retNumber = ret.numberColumn, parentKey = parent.numberColumn;
  // If the parent sold 10 and other returns took 4, the limit is 6. The inner coalesce makes "no
  // other returns" 0. With limit 1, only the parent's first line of the item counts.
  return QString("(select pd.qty - coalesce((select sum(o.qty) from ") + ret.detailTable + " o join " + ret.headerTable +
         " oh on oh." + retNumber + "=o." + retNumber + " where oh." + ret.parentColumn + "=pd." + parentKey +
         " and o.kodebarang=pd.kodebarang and oh." + retNumber + "<>" + ownNumber + "),0) from " + parent.detailTable +
         " pd where pd." + parentKey + "=" + parentNumber + " and pd.kodebarang=" + kodebarang + " limit 1)";
}
