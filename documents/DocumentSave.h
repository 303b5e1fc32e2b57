#pragma once
// Saving a document as one unit of work: drawing its number, writing its header and lines,
// booking its stock card and setting its flags either all happen or none does.

#include <QString>
#include <functional>

class TOvDB;

// The steps of one save. They run on db (the connection SaveDocument was given) and may run
// more than once: after a deadlock everything is rolled back and the steps start again, so they
// must draw the document number and build every statement afresh each time.
using TSaveSteps = std::function<void(TOvDB *db)>;

// How long a save waits for a row another workstation holds, per attempt, and how long it keeps
// trying in all before it gives up with SaveBusyMessage.
constexpr int SaveLockWaitSeconds = 2;
constexpr int SaveRetrySeconds = 10;
extern const char *const SaveBusyMessage;

// Reads from a session what the steps need of it (its temporary tables) and gives what puts that
// back on a new session.
using TSessionCarry = std::function<std::function<void()>()>;

// Runs steps inside one transaction on db (the shared connection when null) and commits.
// A deadlock (1213) or a lock wait past SaveLockWaitSeconds (1205) rolls back and starts again, a
// few times (a deadlock twice as often) and within SaveRetrySeconds in all, then raises
// EOvError(SaveBusyMessage). A session whose routines fail as if missing (SpoiledSession) is
// replaced, up to MaxSessionRenewals times in one save, when carry can take over what the steps need
// of it, and the save starts again.
// Any other error rolls back and propagates.
void SaveDocument(const TSaveSteps &steps, TOvDB *db = nullptr, const TSessionCarry &carry = {});
// A new session may be spoiled again by the next abort while it loads the routines (a busy cluster).
constexpr int MaxSessionRenewals = 3;

class EDatabaseError;
// A call of a routine that fails with a table, routine or trigger the database does hold: on a
// cluster, a session whose transaction was aborted by another server's commit while it loaded the
// stock card's routines keeps them half-loaded, and every later call in it fails the same way. A
// new session loads them anew.
bool SpoiledSession(const EDatabaseError &e);

// Books a written document on the stock card: calls its stock-card procedure (for example
// "sp_kartu_stok_jual") with the document number, on db (the shared connection when null).
void BookStockCard(const QString &procedure, const QString &documentNumber, TOvDB *db = nullptr);
