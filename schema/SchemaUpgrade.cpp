#include "schema/SchemaUpgrade.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <errmsg.h>
#include <mysqld_error.h>

namespace {

constexpr int StaleSeconds = 60;

void run(TOvDB *db, const TScriptErrorReport &report, const QString &script) { TScriptRunner(db, report).Run(script); }

void applyStep(TOvDB *db, const TScriptErrorReport &report, const TUpgradeStep &step) {
  run(db, report, step.script);
  db->Execute(QString("replace into versi_skema (versi, langkah, dipasang) values (%1, %2, now())")
                .arg(step.version)
                .arg(QuoteText(step.name)));
}

// The database as it is now, in the backup folder, named after the version it is about to leave.
QString backupBeforeUpgrade(TOvDB *db, int from) {
  QString file = TOvDB::BackupFileName(db->BackupFolder(), db->HostName, db->Port, db->Database,
                                       QDateTime::currentDateTime());
  file.insert(file.size() - 4, QString("_versi%1").arg(from));
  QDir().mkpath(QFileInfo(file).absolutePath());
  try {
    db->BackupDB(file, db->HostName, db->User, db->Password, db->Database, db->Port, false);
  } catch (const std::exception &e) {
    const auto *ov = dynamic_cast<const EOvError *>(&e);
    RaiseError("Database tidak diperbarui: backup sebelum pembaruan gagal.\r\n" +
               (ov ? ov->message() : QString::fromUtf8(e.what())));
  }
  return file;
}

// Puts the database back from the backup taken before the upgrade, with the procedures and the
// stock-balance triggers made anew (a restore cannot carry them over).
void restoreBeforeUpgrade(TOvDB *db, const QString &file, int from, const TUpgradeStep &failed, const QString &why) {
  const QString head = QString("Pembaruan database ke versi %1 (%2) gagal:\r\n%3\r\n").arg(failed.version).arg(failed.name, why);
  try {
    // The backup was taken by this upgrade a moment ago, at the version the steps of this program do
    // not describe: it is compared with an empty database (nothing it must hold) and its own numbering.
    const TRestoreSchema schema{MissingProgramParts, [](TOvDB *) {},
                                [](TOvDB *admin, const QString &restored, const QString &fresh) {
                                  admin->Execute("CREATE DATABASE `" + QString(fresh).remove('`') + "`");
                                  admin->Execute("CREATE TABLE `" + QString(fresh).remove('`') + "`.tempnomor LIKE `" +
                                                 QString(restored).remove('`') + "`.tempnomor");
                                }};
    // The workstations waiting for the upgrade are connected: the restore goes ahead of them.
    TRestoreOptions options;
    options.confirmOthers = [](const QStringList &) { return true; };
    db->RestoreDB(file, db->HostName, db->User, db->Password, db->Database, db->Port, schema, options);
    db->Execute("use `" + QString(db->Database).remove('`') + "`");
    InstallProcedures(db);
    InstallVersiKatalog(db);
    InstallStokSaldo(db);
  } catch (const std::exception &e) {
    const auto *ov = dynamic_cast<const EOvError *>(&e);
    RaiseError(head + "Database tidak dapat dikembalikan dari backup " + file + ": " +
               (ov ? ov->message() : QString::fromUtf8(e.what())));
  }
  RaiseError(head + QString("Database dikembalikan ke versi %1 dari backup %2.").arg(from).arg(file));
}

}  // namespace

QVector<TUpgradeStep> UpgradeSteps() {
  static const QRegularExpression named(R"(^(\d+)_(.+)\.sql$)");
  QVector<TUpgradeStep> steps;
  const QDir folder(":/schema/upgrade");
  for (const QString &entry : folder.entryList(QDir::Files, QDir::Name)) {
    const auto m = named.match(entry);
    if (!m.hasMatch()) continue;
    QFile file(folder.filePath(entry));
    if (!file.open(QIODevice::ReadOnly)) RaiseError("Script " + file.fileName() + " tidak ditemukan");
    steps.push_back({m.captured(1).toInt(), m.captured(2), QString::fromUtf8(file.readAll())});
  }
  std::sort(steps.begin(), steps.end(), [](const auto &a, const auto &b) { return a.version < b.version; });
  return steps;
}

int SchemaVersion(const QVector<TUpgradeStep> &steps) { return steps.isEmpty() ? 1 : steps.last().version; }

int DatabaseVersion(TOvDB *db) {
  const bool recorded = db->GetSQLValue("select count(*) from information_schema.tables where "
                                        "table_schema=database() and table_name='versi_skema'",
                                        NFieldKind::fkInteger).toLongLong() != 0;
  if (!recorded) return 1;
  return std::max<int>(1, db->GetSQLValue("select max(versi) from versi_skema", NFieldKind::fkInteger).toInt());
}

void UpgradeSchema(TOvDB *db, const TScriptErrorReport &report, const QVector<TUpgradeStep> &steps) {
  const int target = SchemaVersion(steps);
  auto refuseNewer = [&](int version) {
    if (version > target)
      RaiseError(QString("Program ini versi %1 lebih lama dari database versi %2; perbarui program di komputer ini")
                   .arg(target).arg(version));
  };
  int version = DatabaseVersion(db);
  refuseNewer(version);
  if (version == target) return;
  run(db, report, SchemaScript(NSchemaScript::ssVersions));
  // Workstations connecting at the same moment upgrade one after the other; the later ones find
  // the work done.
  TUpgradeClaim claim(db, "skema");
  version = DatabaseVersion(db);
  refuseNewer(version);
  if (version == target) return;
  const QString backup = backupBeforeUpgrade(db, version);
  for (const TUpgradeStep &step : steps) {
    if (step.version <= version) continue;
    try {
      applyStep(db, report, step);
    } catch (const EDatabaseError &e) {
      // The connection itself is gone: the step is run again, whole, by the next connect.
      if (e.code() == CR_SERVER_GONE_ERROR || e.code() == CR_SERVER_LOST || e.code() == ER_CONNECTION_KILLED) throw;
      restoreBeforeUpgrade(db, backup, version, step, e.message());
    }
  }
}

void ApplyAllSteps(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, SchemaScript(NSchemaScript::ssVersions));
  for (const TUpgradeStep &step : UpgradeSteps()) applyStep(db, report, step);
}

TUpgradeClaim::TUpgradeClaim(TOvDB *db, const QString &name)
  : m_db(db), m_name(QuoteText(name)),
    // The connection, the server (machine and port: servers of a cluster may share a machine) with
    // the time it started (connection ids start again at each start), and the account holding it.
    m_token(db->GetSQLValue("select left(concat_ws(' ', connection_id(), concat(@@hostname, ':', @@port, '/', "
                            "unix_timestamp() - (select variable_value from information_schema.global_status "
                            "where variable_name='UPTIME')), current_user()), 64)").toString()) {
  QElapsedTimer waited;
  waited.start();
  while (!claim()) {
    if (waited.elapsed() > StaleSeconds * 1000)
      RaiseError("Database sedang diperbarui oleh komputer lain, silakan coba lagi.");
    QThread::msleep(200);
  }
}

TUpgradeClaim::~TUpgradeClaim() {
  try {
    m_db->Execute("update pembaruan set oleh=null where nama=" + m_name + " and oleh=" + QuoteText(m_token));
  } catch (const EDatabaseError &) {
    // The connection is gone; so is the claim (see claim()).
  }
}

// A holder on this server under this account is seen in the process list while its connection
// lives, unless the server has started again since it claimed (its connection went with the server,
// and its id may be another connection's now); one elsewhere (another server of a cluster) by the
// age of its claim (recent).
bool TUpgradeClaim::holderAlive(const QString &holder, bool recent) const {
  const QStringList mine = m_token.split(' '), its = holder.split(' ');
  if (its.size() != 3 || mine.size() != 3 || its[2] != mine[2]) return recent;
  const QStringList myServer = mine[1].split('/'), itsServer = its[1].split('/');
  if (itsServer.size() != 2 || myServer.size() != 2 || itsServer[0] != myServer[0]) return recent;
  // The start time, worked out from the uptime at each claim, may differ by a second.
  if (std::abs(itsServer[1].toLongLong() - myServer[1].toLongLong()) > 2) return false;
  return m_db->GetSQLValue("select count(*) from information_schema.processlist where id=" +
                           QString::number(its[0].toLongLong()), NFieldKind::fkInteger).toLongLong() != 0;
}

// True when this workstation holds the claim now; false while another one holds it.
bool TUpgradeClaim::claim() {
  try {
    TDbTransaction transaction(m_db);
    m_db->Execute("insert ignore into pembaruan (nama) values (" + m_name + ")");
    const TFetchedRows held = m_db->Fetch("select oleh, mulai > now() - interval " + QString::number(StaleSeconds) +
                                          " second from pembaruan where nama=" + m_name + " for update");
    const QString holder = held.rows.front()[0].toString();
    if (!holder.isEmpty() && holderAlive(holder, held.rows.front()[1].toInt() == 1)) return false;
    m_db->Execute("update pembaruan set oleh=" + QuoteText(m_token) + ", mulai=now() where nama=" + m_name);
    transaction.Commit();
    return true;
  } catch (const EDatabaseError &e) {
    // Another workstation claimed it at the same moment.
    if (e.code() == ER_LOCK_DEADLOCK || e.code() == ER_LOCK_WAIT_TIMEOUT) return false;
    throw;
  }
}
