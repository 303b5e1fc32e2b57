#include "documents/DocumentSave.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <mysqld_error.h>

const char *const SaveBusyMessage =
  "Data yang disimpan sedang dipakai oleh komputer lain, sehingga belum tersimpan.\r\n"
  "Silakan coba simpan lagi sebentar lagi.";

namespace {

// Attempts of one save: a deadlock (or a cluster's refused commit) costs nothing to try again, a
// lock wait its SaveLockWaitSeconds.
constexpr int MaxAttempts = 6, MaxDeadlockAttempts = 12;

bool worthRetrying(const EDatabaseError &e) {
  return e.code() == ER_LOCK_DEADLOCK || e.code() == ER_LOCK_WAIT_TIMEOUT;
}

// The save's transaction, begun in the round trip of statements that go before it; rolled back
// unless committed.
class TSaveTransaction {
public:
  TSaveTransaction(TOvDB *db, const QString &before) : m_db(db) { m_db->Execute(before + "START TRANSACTION"); }
  ~TSaveTransaction() {
    if (m_done || !m_db->Connected()) return;
    try {
      m_db->Execute("ROLLBACK");
    } catch (const std::exception &) {
      // A connection lost mid-transaction has rolled back on the server already.
    }
  }
  void Commit() {
    m_db->Execute("COMMIT");
    m_done = true;
  }

private:
  TOvDB *m_db;
  bool m_done = false;
};

}  // namespace

bool SpoiledSession(const EDatabaseError &e) {
  switch (e.code()) {
  case ER_NO_SUCH_TABLE: case ER_SP_DOES_NOT_EXIST: case ER_ERROR_IN_TRIGGER_BODY: case ER_ERROR_IN_UNKNOWN_TRIGGER_BODY:
    return e.sql().trimmed().startsWith("CALL", Qt::CaseInsensitive);
  case ER_PARSE_ERROR:
    // A trigger half loaded reads as a syntax error in its body ("Trigger '…' has an error in its
    // body: 'You have an error in your SQL syntax…'"); the same text on the server parses.
    return e.message().contains("has an error in its body") && e.sql().trimmed().startsWith("CALL", Qt::CaseInsensitive);
  default:
    return false;
  }
}

void SaveDocument(const TSaveSteps &steps, TOvDB *db, const TSessionCarry &carry) {
  if (!db) db = OvDB;
  // A save waits briefly for another workstation's rows and tries again, instead of freezing the
  // screen for the server's default of most of a minute.
  const QString wait = "SET SESSION innodb_lock_wait_timeout=" + QString::number(SaveLockWaitSeconds) + "; ";
  QElapsedTimer clock;
  clock.start();
  int renewals = 0;
  for (int attempt = 1;; ++attempt) {
    try {
      TSaveTransaction transaction(db, attempt == 1 || renewals > 0 ? wait : QString());
      steps(db);
      transaction.Commit();
      return;
    } catch (const EDatabaseError &e) {
      // The transaction has been rolled back by now; another workstation held what we needed.
      if (carry && renewals < MaxSessionRenewals && SpoiledSession(e)) {
        ++renewals;
        const std::function<void()> putBack = carry();
        db->Disconnect();
        if (!db->Reconnect()) throw;
        putBack();
        continue;
      }
      if (!worthRetrying(e)) throw;
      const int limit = e.code() == ER_LOCK_DEADLOCK ? MaxDeadlockAttempts : MaxAttempts;
      if (attempt >= limit || clock.elapsed() + SaveLockWaitSeconds * 1000 > SaveRetrySeconds * 1000)
        RaiseError(SaveBusyMessage);
      // Retried at once, saves refused together (two that deadlocked, or on a cluster a save refused
      // by the commit of another server's save) meet again on the same rows; a pause of random
      // length spreads them out.
      QThread::msleep(QRandomGenerator::global()->bounded(1, 5 * attempt + 1));
    }
  }
}

void BookStockCard(const QString &procedure, const QString &documentNumber, TOvDB *db) {
  TOvStoredProc &proc = *(db ? db : OvDB)->FProc;
  proc.Close();
  proc.ProcedureName = procedure;
  proc.Params = {documentNumber};
  proc.ExecProc();
}
