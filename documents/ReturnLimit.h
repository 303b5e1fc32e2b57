#pragma once
// How much of a line may still be returned: what the returned document holds of the item minus what
// the other returns of that document already took back. Shared by sales and purchase returns.
// All arguments are SQL expressions of the outer query, whose aliases must not be pd, o or oh.

#include "documents/DocumentKinds.h"

#include <QString>

// What document `parentNumber` (of kind `parent`, e.g. DocJual) holds of item `kodebarang`, over
// all its lines; null when it has none.
QString ReturnSourceQtySQL(const TDocumentDef &parent, const QString &parentNumber, const QString &kodebarang);
// What the returns (of kind `ret`, e.g. DocReturJual) of that document other than `ownNumber` took
// back of the item; 0 when none.
QString ReturnedQtySQL(const TDocumentDef &ret, const QString &parentNumber, const QString &kodebarang,
                       const QString &ownNumber);
// The first minus the second: what the return `ownNumber` may take back.
QString ReturnLimitSQL(const TDocumentDef &ret, const TDocumentDef &parent, const QString &parentNumber,
                       const QString &kodebarang, const QString &ownNumber);
