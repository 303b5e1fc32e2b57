#pragma once
// How the documents that move cash join a cashier's shift, each in the caller's own transaction:
// a till sale joins the shift its till works in, a sales return the shift open on the workstation
// where it is saved (its refund comes out of that drawer).

#include <QString>

class TOvDB;

// The sale joins the shift, which must still be open; raises EOvError when it is closed.
void LinkSaleToShift(TOvDB *db, const QString &nonota, int idshift);
// The return joins the shift open on this workstation, when there is one; a return saved again
// keeps its shift.
void LinkReturnToShift(TOvDB *db, const QString &noreturjual);
