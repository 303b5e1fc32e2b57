#pragma once
// How much of a line may still be returned: what the returned document's line holds minus what the
// other returns of that document already took back. Shared by sales and purchase returns.

#include "data/DocumentKinds.h"

#include <QString>

// The limit for item `kodebarang` of document `parentNumber` (of kind `parent`, e.g. DocJual) for the
// return `ownNumber` (of kind `ret`, e.g. DocReturJual), whose own lines do not count. All three are
// SQL expressions; null when the document has no such line.
QString ReturnLimitSQL(const TDocumentDef &ret, const TDocumentDef &parent, const QString &parentNumber,
                       const QString &kodebarang, const QString &ownNumber);
