#pragma once
// The checks of a written document against what other workstations stored meanwhile. A save runs
// them inside its transaction once the header and lines are written, and posting a stored document
// runs them again inside its own (the kinds name them in TDocumentDef), so a document un-posted and
// posted later is held to the same limits as when it was saved. Each refuses with EOvError.

#include "documents/DocumentKinds.h"

#include <QString>

class TOvDB;

// A transfer moves no more of an item than its source warehouse holds; the source's balances are
// locked first, so nothing leaves the source between the check and the booking.
void CheckTransferStock(TOvDB *db, const QString &nomutasistok);
// A return's parent (the sale, the purchase) is locked and still posted, and no line sends back
// more than its limit.
void CheckSalesReturn(TOvDB *db, const QString &noreturjual);
void CheckPurchaseReturn(TOvDB *db, const QString &noreturbeli);

// What a return of kind ret (DocReturJual, DocReturBeli) says when a line would send back more than
// its limit, and when its parent is not (or no longer) posted.
QString ReturnOverLimitMessage(const TDocumentDef &ret);
QString ReturnNotPostedMessage(const TDocumentDef &ret, const QString &parentNumber);
