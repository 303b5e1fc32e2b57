// Backup and restore of the database through the client programs mysqldump and mysql.
#include "data/OvDBModule.h"

#include "data/OvFunctions.h"
#include "data/OvIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

namespace {

// A folder of the operation's own in the temporary folder, readable by this user only and removed
// with everything in it on every path out of the operation: no other local user can read the dump
// or slip a link in its place.
class TScratchFolder {
public:
  TScratchFolder() : m_dir(TempFolder() + "velmora-XXXXXX") {
    if (!m_dir.isValid()) RaiseError("Tidak dapat membuat folder sementara di " + TempFolder());
  }
  QString File(const QString &name) const { return m_dir.filePath(name); }
  QString Path() const { return m_dir.path(); }
private:
  QTemporaryDir m_dir;
};

// Removes a scratch file on every path out of the operation.
struct TScratchFile {
  QString name;
  bool remove = true;
  ~TScratchFile() {
    if (remove && !name.isEmpty()) QFile::remove(name);
  }
};

// The common connection options. --no-defaults keeps the machine's client configuration (a socket
// path, another user) out; TCP makes "localhost" mean the given port.
constexpr int ClientStallSeconds = 30;

QStringList connectionArgs(const QString &host, const QString &user, int port) {
  return {"--no-defaults", "--protocol=TCP", "--host=" + host, "--user=" + user, "--port=" + QString::number(port)};
}

// Bytes the process has read and written so far (files, pipes and sockets alike); -1 when the
// system does not say.
qint64 bytesMoved(qint64 pid) {
  QFile io(QString("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  qint64 total = 0;
  for (const QByteArray &line : io.readAll().split('\n'))
    if (line.startsWith("rchar:") || line.startsWith("wchar:")) total += line.mid(6).trimmed().toLongLong();
  return total;
}

// Runs a client program to its end. One that moves no byte for ClientStallSeconds waits for a
// server that stopped answering (the dump and load programs have no read timeout of their own):
// it is stopped and the operation fails.
void runClient(const QString &program, const QStringList &args, const QString &password) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MYSQL_PWD", password);
  process.setProcessEnvironment(env);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, args);
  if (!process.waitForStarted(10000)) RaiseError(program + ": " + process.errorString());
  QElapsedTimer quiet;
  quiet.start();
  qint64 moved = -1;
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
    const qint64 now = bytesMoved(process.processId());
    if (now < 0 || now != moved) {
      moved = now;
      quiet.restart();
    } else if (quiet.elapsed() > ClientStallSeconds * 1000) {
      process.kill();
      process.waitForFinished(5000);
      RaiseError(program + " dihentikan: server database tidak menjawab selama " + QString::number(ClientStallSeconds) +
                 " detik.");
    }
  }
  const QString errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  const int rc = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
  if (rc != 0)
    RaiseError(program + " gagal (kode " + QString::number(rc) + ")" + (errorText.isEmpty() ? QString() : ":\r\n" + errorText));
}

QString backtick(const QString &name) { return '`' + QString(name).replace('`', "``") + '`'; }

// Refuses a dump that picks its own database, and drops the DEFINER clauses of its CREATE
// statements so that the restoring account makes the triggers and procedures for itself: a clause naming another account needs the SUPER right, and
// the account it names may not exist on this server. Lines of data are copied untouched.
void prepareDump(const QString &dumpName) {
  static const QRegularExpression definer(
    R"(/\*!\d+ DEFINER=`(?:[^`]|``)*`@`(?:[^`]|``)*`\s*\*/ ?|DEFINER\s*=\s*`(?:[^`]|``)*`@`(?:[^`]|``)*` ?)");
  TScratchFile stripped{dumpName + ".tmp"};
  QFile in(dumpName), out(stripped.name);
  if (!in.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + dumpName);
  if (!out.open(QIODevice::WriteOnly)) RaiseError("Tidak dapat menulis " + stripped.name);
  while (!in.atEnd()) {
    QByteArray line = in.readLine();
    // A dump that chooses its database would load past the scratch database into a live one.
    if (line.startsWith("USE ") || line.startsWith("CREATE DATABASE") || line.startsWith("/*!40000 DROP DATABASE"))
      RaiseError("File backup memilih database sendiri (" + QString::fromUtf8(line).trimmed().left(60) +
                 "); restore dibatalkan.");
    if ((line.startsWith("CREATE") || line.startsWith("/*!50003 CREATE")) && line.contains("DEFINER"))
      line = QString::fromUtf8(line).remove(definer).toUtf8();
    if (out.write(line) != line.size()) RaiseError("Tidak dapat menulis " + stripped.name);
  }
  in.close();
  out.close();
  if (!QFile::remove(dumpName) || !QFile::rename(stripped.name, dumpName))
    RaiseError("Tidak dapat menulis " + dumpName);
}

}  // namespace

bool TOvDB::BackupDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                     const QString &database, int port, bool compress) {
  {
    // A server that does not answer fails here within the connect timeout, before any file is made.
    TOvDB probe;
    probe.ConnectTo(host, port, user, password, database);
  }
  std::unique_ptr<TScratchFolder> scratch;
  if (compress) scratch = std::make_unique<TScratchFolder>();
  TScratchFile dump{compress ? scratch->File("backupdatabase.sql") : fileName, compress};
  QStringList args = connectionArgs(host, user, port);
  // The snapshot of --single-transaction makes the dump consistent; the table locks a dump would
  // otherwise put around its inserts are not shared by the servers of a cluster.
  args << database << "--routines" << "--quick" << "--single-transaction" << "--skip-add-locks" << "--skip-comments"
       << "--result-file=" + dump.name;
  try {
    runClient("mysqldump", args, password);
  } catch (...) {
    QFile::remove(dump.name);  // a failed dump leaves no partial file, compressed or not
    throw;
  }
  if (compress) PackFiles({dump.name}, fileName + ".qvb");
  return true;
}

namespace {

// Puts the restored tables in place of the live ones in one RENAME TABLE, which either moves every
// table or none; the live tables go to `old`, dropped once the swap has succeeded. Triggers cannot move
// between databases: both sides lose theirs, and PrepareRestoredDatabase makes them anew.
void swapInto(TOvDB &admin, const QString &live, const QString &restored, const QString &old) {
  auto tablesOf = [&](const QString &database) {
    QStringList names;
    for (const auto &row : admin.Fetch("select table_name from information_schema.tables where table_schema=" +
                                       QuoteText(database) + " and table_type='BASE TABLE'").rows)
      names << row[0].toString();
    return names;
  };
  auto dropTriggers = [&](const QString &database) {
    for (const auto &row : admin.Fetch("select trigger_name from information_schema.triggers where trigger_schema=" +
                                       QuoteText(database)).rows)
      admin.Execute("drop trigger if exists " + backtick(database) + "." + backtick(row[0].toString()));
  };
  admin.Execute("create database if not exists " + backtick(live) + " character set utf8 collate utf8_general_ci");
  admin.Execute("drop database if exists " + backtick(old));
  admin.Execute("create database " + backtick(old) + " character set utf8 collate utf8_general_ci");
  dropTriggers(restored);
  dropTriggers(live);
  QStringList moves;
  for (const QString &t : tablesOf(live)) moves << backtick(live) + "." + backtick(t) + " to " + backtick(old) + "." + backtick(t);
  for (const QString &t : tablesOf(restored))
    moves << backtick(restored) + "." + backtick(t) + " to " + backtick(live) + "." + backtick(t);
  admin.Execute("rename table " + moves.join(", "));
}

}  // namespace

bool TOvDB::RestoreDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                      const QString &database, int port, const TRestoreSchema &schema) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext != "sql" && ext != "qvb") return false;
  TScratchFolder scratch;
  const QString dump = scratch.File("backupdatabase.sql");
  if (ext == "qvb") {
    UnpackFiles(fileName, scratch.Path());
    if (!QFile::exists(dump)) RaiseError("Arsip " + fileName + " tidak berisi backupdatabase.sql");
  } else if (!QFile::copy(fileName, dump)) {
    RaiseError("Tidak dapat membaca " + fileName);
  }
  prepareDump(dump);

  // The backup is loaded beside the live database and checked there; only a complete database
  // replaces the live one, which stays exactly as it was when anything fails before.
  const QString restored = database + "_pulih", old = database + "_lama";
  TOvDB admin;
  admin.ReadTimeout = 600;  // checking and swapping a large database
  admin.ConnectTo(host, port, user, password, {});
  admin.Execute("drop database if exists " + backtick(restored));
  admin.Execute("create database " + backtick(restored) + " character set utf8 collate utf8_general_ci");
  try {
    // Without --abort-source-on-error the client goes on after a refused statement and exits 0.
    runClient("mysql", connectionArgs(host, user, port) +
                           QStringList{"--connect-timeout=5", "--abort-source-on-error", restored, "-e", "source " + dump}, password);
    const QStringList missing = schema.missingParts(&admin, restored);
    if (!missing.isEmpty())
      RaiseError("File backup tidak berisi database Velmora yang lengkap (tidak ada: " + missing.join(", ") + ").");
  } catch (const std::exception &e) {
    admin.Execute("drop database if exists " + backtick(restored));
    auto *ov = dynamic_cast<const EOvError *>(&e);
    RaiseError("Restore dibatalkan, database " + database + " tidak diubah.\r\n" +
               (ov ? ov->message() : QString::fromUtf8(e.what())));
  }
  try {
    swapInto(admin, database, restored, old);
  } catch (const std::exception &e) {
    // Nothing moved; the live database gets its stock-balance triggers back.
    admin.Execute("drop database if exists " + backtick(restored));
    admin.Execute("use " + backtick(database));
    schema.applyKeys(&admin);
    auto *ov = dynamic_cast<const EOvError *>(&e);
    RaiseError("Restore dibatalkan, database " + database + " tidak diubah.\r\n" +
               (ov ? ov->message() : QString::fromUtf8(e.what())));
  }
  admin.Execute("drop database if exists " + backtick(restored));
  admin.Execute("drop database if exists " + backtick(old));
  return true;
}

QString TOvDB::BackupFolder() const {
  TIniFile ini(SettingsFile());
  QString dir = ini.ReadString("backup", "directory");
  if (dir.isEmpty()) {
    dir = SettingsFolder;
    while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
  }
  return dir;
}

void TOvDB::SaveBackupFolder(const QString &folder) {
  TIniFile ini(SettingsFile());
  ini.WriteString("backup", "directory", folder);
  ini.UpdateFile();
}

QString TOvDB::BackupFileName(const QString &folder, const QString &server, int port, const QString &database,
                              const QDateTime &at) {
  // Server and database names become part of a file name: anything but letters, digits, dot and dash
  // (a slash, a colon of an IPv6 address) turns into an underscore.
  auto part = [](QString text) {
    for (QChar &c : text)
      if (!c.isLetterOrNumber() && c != '.' && c != '-') c = '_';
    return text;
  };
  return QDir(folder).filePath(part(server) + "_" + QString::number(port) + "_" + part(database) + "_" +
                               FormatDateTime("yyyymmdd_HHnn", at) + ".sql");
}
