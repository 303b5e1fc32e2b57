// Restore of the database from a backup archive (".qvb") or a dump (".sql") through the client
// program mysql: loaded beside the live database under an account confined to it, checked, then put
// in place of the live tables in one step.
#include "data/OvDBModule.h"

#include "data/BackupArchive.h"
#include "data/ClientProgram.h"
#include "data/DumpReading.h"
#include "data/OvFunctions.h"
#include "data/RestoreCheck.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <mysql.h>
#include <mysqld_error.h>
#include <algorithm>
#include <optional>

namespace {

// An archive may expand to at most this many times its own size (a dump packs to a tenth or so;
// a decompression bomb to a thousandth), to half the free space of the scratch folder, and never
// beyond ExpansionCap.
constexpr qint64 ExpansionRatio = 200;
constexpr qint64 ExpansionCap = qint64(8) << 30;
// Seconds the swap waits for a table another workstation holds in an open transaction; the tills
// wait behind the swap for no longer than that.
constexpr int SwapLockWaitSeconds = 5;

qint64 expansionLimit(const QString &archive, const QString &scratch) {
  const qint64 free = QStorageInfo(scratch).bytesAvailable();
  return std::min({QFileInfo(archive).size() * ExpansionRatio, free / 2, ExpansionCap});
}

QString backtick(const QString &name) { return '`' + QString(name).replace('`', "``") + '`'; }

// A database name in a GRANT, where '_' and '%' would match any character.
QString grantPattern(const QString &database) {
  QString pattern = database;
  pattern.replace('\\', "\\\\").replace('_', "\\_").replace('%', "\\%");
  return backtick(pattern);
}

// Drops the DEFINER clauses of the dump's CREATE statements so that the loading account makes the
// triggers and procedures for itself: a clause naming another account needs the SUPER right, and the
// account it names may not exist on this server. Lines of data are copied untouched.
void dropDefiners(const QString &dumpName) {
  static const QRegularExpression definer(
    R"(/\*!\d+ DEFINER=`(?:[^`]|``)*`@`(?:[^`]|``)*`\s*\*/ ?|DEFINER\s*=\s*`(?:[^`]|``)*`@`(?:[^`]|``)*` ?)");
  const QString strippedName = dumpName + ".tmp";
  QFile in(dumpName), out(strippedName);
  if (!in.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + dumpName);
  if (!out.open(QIODevice::WriteOnly)) RaiseError("Tidak dapat menulis " + strippedName);
  while (!in.atEnd()) {
    QByteArray line = in.readLine();
    if ((line.startsWith("CREATE") || line.startsWith("/*!50003 CREATE")) && line.contains("DEFINER"))
      line = QString::fromUtf8(line).remove(definer).toUtf8();
    if (out.write(line) != line.size()) RaiseError("Tidak dapat menulis " + strippedName);
  }
  in.close();
  out.close();
  if (!QFile::remove(dumpName) || !QFile::rename(strippedName, dumpName)) RaiseError("Tidak dapat menulis " + dumpName);
}

QStringList tablesOf(TOvDB &admin, const QString &database) {
  QStringList names;
  for (const auto &row : admin.Fetch("select table_name from information_schema.tables where table_schema=" +
                                     QuoteText(database) + " and table_type='BASE TABLE'").rows)
    names << row[0].toString();
  return names;
}

// The databases and the account one restore of `live` works with. Their names follow from the live
// database's, so that a later restore finds and removes what an interrupted one left.
struct TRestoreNames {
  explicit TRestoreNames(const QString &live)
    : live(live), restored(live + "_pulih"), old(live + "_lama"), fresh(live + "_acuan"),
      loader("velmora_pulih_" + QCryptographicHash::hash(live.toUtf8(), QCryptographicHash::Sha1).toHex().left(12)) {}
  QString live, restored, old, fresh, loader;
};

// One restore's work on the server, on the restoring account's connection (admin).
class TRestoreRun {
public:
  TRestoreRun(TOvDB &admin, const TRestoreNames &names) : m_admin(admin), m(names) {}

  // Removes the scratch databases and the load account, of this restore or an interrupted one; the
  // live database is never among them.
  void CleanUp() {
    for (const QString &d : {m.restored, m.fresh, m.old}) quietly("drop database if exists " + backtick(d));
    dropLoader();
  }

  // The other connections to the live database, as "user@computer" with their number.
  QStringList OtherConnections(const QList<quint64> &own) {
    QStringList ids{"connection_id()"};
    for (quint64 id : own) ids << QString::number(id);
    QStringList others;
    for (const auto &row : m_admin.Fetch(
           "select concat(user, '@', substring_index(host, ':', 1)), count(*) from information_schema.processlist "
           "where db=" + QuoteText(m.live) + " and id not in (" + ids.join(',') + ") group by 1 order by 1").rows)
      others << row[0].toString() + (row[1].toInt() > 1 ? " (" + row[1].toString() + " koneksi)" : QString());
    return others;
  }

  // An account whose rights cover the scratch database only, with a new random password; nothing
  // when the restoring account may not make accounts (then the caller checks the dump instead).
  std::optional<std::pair<QString, QString>> MakeLoader() {
    const QString host = m_admin.GetSQLValue("select substring_index(user(), '@', -1)").toString();
    QString password;
    for (int i = 0; i < 32; ++i)
      password += QChar("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"[QRandomGenerator::system()->bounded(57)]);
    m_loader = "'" + m.loader + "'@" + QuoteText(host);
    try {
      m_admin.Execute("create user " + m_loader + " identified by " + QuoteText(password));
    } catch (const EDatabaseError &e) {
      m_loader.clear();
      if (e.code() == ER_SPECIFIC_ACCESS_DENIED_ERROR || e.code() == ER_DBACCESS_DENIED_ERROR ||
          e.code() == ER_TABLEACCESS_DENIED_ERROR || e.code() == ER_ACCESS_DENIED_ERROR)
        return std::nullopt;
      throw;
    }
    m_admin.Execute("grant select, insert, update, delete, create, drop, alter, index, create temporary tables, "
                    "lock tables, execute, create routine, alter routine, trigger, create view, show view, references "
                    "on " + grantPattern(m.restored) + ".* to " + m_loader);
    return std::pair{m.loader, password};
  }

  // Every other database the restoring account can see: names a dump must not qualify.
  QStringList OtherDatabases() {
    QStringList names;
    for (const auto &row : m_admin.Fetch("show databases").rows)
      if (row[0].toString() != m.restored) names << row[0].toString();
    return names;
  }

  void dropLoader() {
    // An interrupted restore may have left the account for another computer name.
    try {
      for (const auto &row : m_admin.Fetch("select host from mysql.user where user=" + QuoteText(m.loader)).rows)
        quietly("drop user if exists '" + m.loader + "'@" + QuoteText(row[0].toString()));
    } catch (const EDatabaseError &) {
    }
    if (!m_loader.isEmpty()) quietly("drop user if exists " + m_loader);
    m_loader.clear();
  }

private:
  // Cleaning up must not hide the error that led to it.
  void quietly(const QString &sql) {
    try {
      m_admin.Execute(sql);
    } catch (const EDatabaseError &) {
    }
  }
  TOvDB &m_admin;
  const TRestoreNames &m;
  QString m_loader;
};

void dropTriggers(TOvDB &admin, const QString &database) {
  for (const auto &row : admin.Fetch("select trigger_name from information_schema.triggers where trigger_schema=" +
                                     QuoteText(database)).rows)
    admin.Execute("drop trigger if exists " + backtick(database) + "." + backtick(row[0].toString()));
}

// Puts the restored tables in place of the live ones in one RENAME TABLE, which moves every table or
// none; the live tables go to `old`, dropped once the swap has succeeded (in their own database
// they would clash with the restored ones' foreign key names). Triggers cannot move between
// databases: both sides lose theirs, and PrepareRestoredDatabase makes them anew. The live triggers
// go only once every live table is locked for this connection, so a workstation's open transaction
// makes the swap give up (after lock_wait_timeout) before anything has changed.
void swapInto(TOvDB &admin, const QString &live, const QString &restored, const QString &old) {
  admin.Execute("create database if not exists " + backtick(live) + " character set utf8 collate utf8_general_ci");
  admin.Execute("create database " + backtick(old) + " character set utf8 collate utf8_general_ci");
  dropTriggers(admin, restored);
  const QStringList liveTables = tablesOf(admin, live);
  if (!liveTables.isEmpty()) {
    QStringList locks;
    for (const QString &t : liveTables) locks << backtick(live) + "." + backtick(t) + " write";
    admin.Execute("lock tables " + locks.join(", "));
    try {
      dropTriggers(admin, live);
    } catch (...) {
      admin.Execute("unlock tables");
      throw;
    }
    admin.Execute("unlock tables");
  }
  QStringList moves;
  for (const QString &t : liveTables) moves << backtick(live) + "." + backtick(t) + " to " + backtick(old) + "." + backtick(t);
  for (const QString &t : tablesOf(admin, restored))
    moves << backtick(restored) + "." + backtick(t) + " to " + backtick(live) + "." + backtick(t);
  admin.Execute("rename table " + moves.join(", "));
}

QString messageOf(const std::exception &e) {
  auto *ov = dynamic_cast<const EOvError *>(&e);
  return ov ? ov->message() : QString::fromUtf8(e.what());
}

}  // namespace

bool TOvDB::RestoreDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                      const QString &database, int port, const TRestoreSchema &schema, const TRestoreOptions &options) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext != "sql" && ext != "qvb") return false;
  const QString unchanged = "Restore dibatalkan, database " + database + " tidak diubah.\r\n";
  auto step = [&](int percent) {
    if (options.progress && !options.progress(percent)) RaiseError("Dibatalkan oleh pengguna.");
  };
  const TRestoreNames names(database);
  TOvDB admin;
  std::optional<TRestoreRun> run;
  try {
    TScratchFolder scratch;
    const QString dump = scratch.File(BackupDumpEntry);
    std::optional<QHash<QString, qint64>> counts;
    if (ext == "qvb") {
      UnpackFiles(fileName, scratch.Path(), expansionLimit(fileName, scratch.Path()));
      if (!QFile::exists(dump)) RaiseError("Arsip " + fileName + " tidak berisi " + BackupDumpEntry);
      QFile countsFile(scratch.File(BackupCountsEntry));
      if (countsFile.open(QIODevice::ReadOnly)) counts = ReadRowCounts(countsFile.readAll());
    } else if (!QFile::copy(fileName, dump)) {
      RaiseError("Tidak dapat membaca " + fileName);
    }
    dropDefiners(dump);
    step(5);

    // The restore's connection waits no longer than any other (ReadTimeout), and the swap no longer
    // than SwapLockWaitSeconds for a table in use.
    admin.ConnectTo(host, port, user, password, {});
    admin.Execute("set session lock_wait_timeout=" + QString::number(SwapLockWaitSeconds));
    // Two restores of one database at once would remove each other's scratch databases. (A lock of
    // one server: on a cluster, restore from one workstation at a time.)
    if (admin.GetSQLValue("select get_lock(" + QuoteText("velmora-restore:" + database) + ", 0)", NFieldKind::fkInteger).toInt() != 1)
      RaiseError("Restore lain untuk database " + database + " sedang berjalan.");
    run.emplace(admin, names);
    run->CleanUp();
    QList<quint64> own = options.ownConnections;
    if (m_conn) own << mysql_thread_id(m_conn);  // this program's own connection is no other workstation
    const QStringList others = run->OtherConnections(own);
    if (!others.isEmpty() && !(options.confirmOthers && options.confirmOthers(others)))
      RaiseError("Komputer lain masih terhubung ke database " + database + ": " + others.join(", ") +
                 ".\r\nTutup program di komputer tersebut, atau pastikan restore tetap dijalankan.");

    admin.Execute("create database " + backtick(names.restored) + " character set utf8 collate utf8_general_ci");
    QString loadUser = user, loadPassword = password;
    if (const auto loader = run->MakeLoader()) {
      std::tie(loadUser, loadPassword) = *loader;
    } else {
      CheckDumpStaysInside(dump, run->OtherDatabases());
    }
    // The client reads the dump from its input in sandbox mode (no shell, no other file, whatever
    // the dump says), without LOAD DATA LOCAL, and stops at the first statement the server refuses.
    const qint64 dumpBytes = qMax<qint64>(QFileInfo(dump).size(), 1);
    RunClient("mysql", ClientConnectionArgs(host, loadUser, port) +
                           QStringList{"--connect-timeout=5", "--sandbox", "--skip-binary-mode", "--local-infile=0",
                                       "--batch", names.restored},
              loadPassword, dump, [&](qint64 moved) {
                return !options.progress || options.progress(int(5 + qMin<qint64>(75, moved * 75 / dumpBytes)));
              });
    run->dropLoader();
    step(80);

    schema.prepareCheck(&admin, names.restored, names.fresh);
    QStringList missing = RestoredDifferences(admin, names.restored, names.fresh, counts ? &*counts : nullptr);
    if (missing.isEmpty()) missing = schema.missingParts(&admin, names.restored);
    admin.Execute("drop database " + backtick(names.fresh));
    if (!missing.isEmpty())
      RaiseError("File backup rusak atau tidak lengkap (" + missing.join(", ") + ").");
    step(90);
  } catch (const EAbort &) {
    if (run) run->CleanUp();
    RaiseError(unchanged + "Dibatalkan oleh pengguna.");
  } catch (const EClientStalled &e) {
    // Cleaning up would wait for the same server; the next restore removes what is left.
    RaiseError(unchanged + e.message() + "\r\nDatabase sementara " + names.restored +
               " dihapus oleh restore berikutnya.");
  } catch (const std::exception &e) {
    if (run) run->CleanUp();
    RaiseError(unchanged + (dynamic_cast<const EDatabaseError *>(&e) ? DBErrorMessage(e) : messageOf(e)));
  }
  // From here on the restore is not stopped: the swap is one step.
  try {
    swapInto(admin, database, names.restored, names.old);
  } catch (const std::exception &e) {
    run->CleanUp();
    // Nothing moved. Had the live triggers gone already (a workstation slipped in between), they
    // are made anew with the stock balance recounted.
    try {
      if (admin.GetSQLValue("select count(*) from information_schema.triggers where trigger_schema=" +
                            QuoteText(database), NFieldKind::fkInteger).toInt() == 0) {
        admin.Execute("use " + backtick(database));
        schema.applyKeys(&admin);
      }
    } catch (const std::exception &) {
      // The next connect of any workstation installs them.
    }
    const bool busy = dynamic_cast<const EDatabaseError *>(&e) &&
                      static_cast<const EDatabaseError &>(e).code() == ER_LOCK_WAIT_TIMEOUT;
    RaiseError(unchanged + (busy ? "Tabel database sedang dipakai oleh komputer lain (transaksi belum selesai); "
                                   "coba lagi setelah transaksi di komputer lain selesai."
                                 : messageOf(e)));
  }
  run->CleanUp();
  if (options.progress) options.progress(100);
  return true;
}
