// Backup and restore of the database through the client programs mysqldump and mysql.
#include "data/OvDBModule.h"

#include "data/OvFunctions.h"
#include "data/OvIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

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
QStringList connectionArgs(const QString &host, const QString &user, int port) {
  return {"--no-defaults", "--protocol=TCP", "--host=" + host, "--user=" + user, "--port=" + QString::number(port)};
}

void runClient(const QString &program, const QStringList &args, const QString &password) {
  QString errorText;
  const int rc = RunFile(program, args, true, {"MYSQL_PWD=" + password}, &errorText);
  if (rc != 0)
    RaiseError(program + " gagal (kode " + QString::number(rc) + ")" + (errorText.isEmpty() ? QString() : ":\r\n" + errorText));
}

QString backtick(const QString &name) { return '`' + QString(name).replace('`', "``") + '`'; }

// Drops the DEFINER clauses of the dump's CREATE statements so that the restoring account makes the
// triggers and procedures for itself: a clause naming another account needs the SUPER right, and
// the account it names may not exist on this server. Lines of data are copied untouched.
void dropDefiners(const QString &dumpName) {
  static const QRegularExpression definer(
    R"(/\*!\d+ DEFINER=`(?:[^`]|``)*`@`(?:[^`]|``)*`\s*\*/ ?|DEFINER\s*=\s*`(?:[^`]|``)*`@`(?:[^`]|``)*` ?)");
  TScratchFile stripped{dumpName + ".tmp"};
  QFile in(dumpName), out(stripped.name);
  if (!in.open(QIODevice::ReadOnly)) RaiseError("Tidak dapat membaca " + dumpName);
  if (!out.open(QIODevice::WriteOnly)) RaiseError("Tidak dapat menulis " + stripped.name);
  while (!in.atEnd()) {
    QByteArray line = in.readLine();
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
  TScratchFile dump{compress ? TempFolder() + "backupdatabase.sql" : fileName, compress};
  QStringList args = connectionArgs(host, user, port);
  args << database << "--routines" << "--quick" << "--single-transaction" << "--skip-comments"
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

bool TOvDB::RestoreDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                      const QString &database, int port) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext != "sql" && ext != "qvb") return false;
  TScratchFile dump{TempFolder() + "backupdatabase.sql"};
  QFile::remove(dump.name);
  if (ext == "qvb") {
    UnpackFiles(fileName, TempFolder());
    if (!QFile::exists(dump.name)) RaiseError("Arsip " + fileName + " tidak berisi backupdatabase.sql");
  } else if (!QFile::copy(fileName, dump.name)) {
    RaiseError("Tidak dapat membaca " + fileName);
  }
  // The dump is read (and its definers dropped) before the database is dropped.
  dropDefiners(dump.name);
  const QStringList common = connectionArgs(host, user, port);
  runClient("mysql", common + QStringList{"-e", "drop database if exists " + backtick(database)}, password);
  runClient("mysql", common + QStringList{"-e", "create database if not exists " + backtick(database)}, password);
  // Without --abort-source-on-error the client goes on after a refused statement and exits 0.
  runClient("mysql", common + QStringList{"--abort-source-on-error", database, "-e", "source " + dump.name}, password);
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
  return QDir(folder).filePath(server + "_" + QString::number(port) + "_" + database + "_" +
                               FormatDateTime("yyyymmdd_HHnn", at) + ".sql");
}
