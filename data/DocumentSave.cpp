#include "data/DocumentSave.h"

#include "data/OvDBModule.h"

#include <QRandomGenerator>
#include <QThread>
#include <mysqld_error.h>

namespace {

constexpr int MaxAttempts = 5;

bool worthRetrying(const EDatabaseError &e) {
  return e.code() == ER_LOCK_DEADLOCK || e.code() == ER_LOCK_WAIT_TIMEOUT;
}

}  // namespace

void SaveDocument(const TSaveSteps &steps, TOvDB *db) {
  if (!db) db = OvDB;
  for (int attempt = 1;; ++attempt) {
    try {
      TDbTransaction transaction(db);
      steps(db);
      transaction.Commit();
      return;
    } catch (const EDatabaseError &e) {
      // The transaction has been rolled back by now; another workstation held what we needed.
      if (!worthRetrying(e) || attempt == MaxAttempts) throw;
      // Retried at once, saves refused together (on a cluster, by the commit of another server's
      // save) meet again on the same rows; a pause of random length spreads them out.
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
