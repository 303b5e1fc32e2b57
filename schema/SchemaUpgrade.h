#pragma once
// The versions of the database schema. A database of the first version is what create.sql and
// keys.sql make; each later version is one step, a file schema/upgrade/<NNN>_<name>.sql whose number
// is the version it brings the database to. The database keeps one row per step applied in
// `versi_skema`. Every statement of a step must be safe to run again (IF NOT EXISTS, INSERT IGNORE,
// MODIFY): a workstation that dies half way leaves the step to be run again whole by the next one.

#include "schema/SchemaScripts.h"

#include <QString>
#include <QVector>

struct TUpgradeStep {
  int version = 0;
  QString name;    // the file's name without number and extension
  QString script;  // statements separated by ';'
};

// The steps this program carries, in order of their versions.
QVector<TUpgradeStep> UpgradeSteps();
// The version the steps bring a database to (1 without steps).
int SchemaVersion(const QVector<TUpgradeStep> &steps = UpgradeSteps());
// The version db's current database records (1 when it records none: the first version).
int DatabaseVersion(TOvDB *db);

// Brings db's current database to the last version of steps, in one place for every workstation:
// with the upgrade claimed, after a backup into the backup folder, step by step, each step recorded
// as it is done. A step that fails puts the database back from that backup (at the version it had)
// and raises EOvError saying so. A database of a newer version than this program is refused:
// "Program ini versi … lebih lama dari database versi …; perbarui program di komputer ini".
void UpgradeSchema(TOvDB *db, const TScriptErrorReport &report = {},
                   const QVector<TUpgradeStep> &steps = UpgradeSteps());
// A database just made by the scripts of the first version: applies and records every step, with
// no backup (there is nothing to keep yet).
void ApplyAllSteps(TOvDB *db, const TScriptErrorReport &report = {});

// Keeps two workstations from upgrading the same database at once, for its lifetime. A workstation
// claims the named row of `pembaruan` in a short transaction of its own and gives it back when
// done. Row locks and named locks are not shared between the servers of a cluster, but two claims
// written at once on different servers conflict when they commit and one of them is refused, so the
// claim holds there too. A claim is taken over when its connection is gone from the server, or when
// it is older than a minute.
class TUpgradeClaim {
public:
  TUpgradeClaim(TOvDB *db, const QString &name);
  ~TUpgradeClaim();
  TUpgradeClaim(const TUpgradeClaim &) = delete;
  TUpgradeClaim &operator=(const TUpgradeClaim &) = delete;

private:
  bool claim();
  bool holderAlive(const QString &holder, bool recent) const;
  TOvDB *m_db;
  QString m_name;
  QString m_token;
};
