#pragma once
// Posting, un-posting and deleting stored documents. A posted document has its stock-card rows
// and cannot change; un-posting removes exactly its own rows and opens it for editing. Each
// operation is one transaction and acts only when the document is still in the state the user
// saw, so two workstations cannot post or delete one document twice.

#include "documents/DocumentKinds.h"

#include <QString>

class TOvDB;

enum class NDocumentOutcome {
  doDone,
  doChanged,  // the document was no longer in the expected state (another workstation acted)
};

// Posting 1 and the stock card booked, when the document is still un-posted, under the checks its
// save runs (TDocumentDef::checkWritten, checkBooked): a refusal (EOvError) leaves it un-posted.
NDocumentOutcome PostDocument(const TDocumentDef &d, const QString &number, TOvDB *db = nullptr);
// Posting 0 and its stock-card rows removed, when the document is still posted; then what the kind
// gives back on un-booking (TDocumentDef::unbook), whose notice for the user goes to notice.
// Un-posting and deleting refuse (EOvError) a document that a return refers to.
NDocumentOutcome UnpostDocument(const TDocumentDef &d, const QString &number, TOvDB *db = nullptr,
                                QString *notice = nullptr);
// Lines, header and any stock-card rows of an un-posted document, with the kind's un-booking; a
// parent loses its flag when no other document of this kind still refers to it.
NDocumentOutcome DeleteDocument(const TDocumentDef &d, const QString &number, TOvDB *db = nullptr,
                                QString *notice = nullptr);
// Removes the document's own stock-card rows (its kind only), before a re-save books them anew.
void DeleteStockCard(const TDocumentDef &d, const QString &number, TOvDB *db = nullptr);
