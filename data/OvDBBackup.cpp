// Backup of the database through the client program mysqldump, and where backups go.
#include "data/OvDBModule.h"

#include "data/BackupArchive.h"
#include "data/ClientProgram.h"
#include "data/DumpReading.h"
#include "data/OvFunctions.h"
#include "data/OvIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

namespace {

// Removes a scratch file on every path out of the operation.
struct TScratchFile {
  QString name;
  bool remove = true;
  ~TScratchFile() {
    if (remove && !name.isEmpty()) QFile::remove(name);
  }
};

// The bytes a dump of the database will about come to: what its tables take on the server.
qint64 estimatedDumpBytes(TOvDB &db, const QString &database) {
  return db.GetSQLValue("select coalesce(sum(data_length), 0) from information_schema.tables where table_schema=" +
                          QuoteText(database), NFieldKind::fkInteger).toLongLong();
}

}  // namespace

bool TOvDB::BackupDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                     const QString &database, int port, bool compress, const TProgress &progress) {
  qint64 estimate = 0;
  {
    // A server that does not answer fails here within the connect timeout, before any file is made.
    TOvDB probe;
    probe.ConnectTo(host, port, user, password, database);
    estimate = qMax<qint64>(estimatedDumpBytes(probe, database), 1);
  }
  std::unique_ptr<TScratchFolder> scratch;
  // An uncompressed dump is written into a new file of its own (mode 0600) beside its final name
  // and renamed over it when complete: a link planted at that name is never followed.
  QTemporaryFile plain(fileName + ".XXXXXX.tmp");
  if (compress) scratch = std::make_unique<TScratchFolder>();
  else if (!plain.open()) RaiseError("Tidak dapat membuat " + fileName + ": " + plain.errorString());
  TScratchFile dump{compress ? scratch->File(BackupDumpEntry) : plain.fileName(), compress};
  QStringList args = ClientConnectionArgs(host, user, port);
  // The snapshot of --single-transaction makes the dump consistent; the table locks a dump would
  // otherwise put around its inserts are not shared by the servers of a cluster.
  args << database << "--routines" << "--quick" << "--single-transaction" << "--skip-add-locks" << "--skip-comments"
       << "--result-file=" + dump.name;
  try {
    RunClient("mysqldump", args, password, {}, [&](qint64 moved) {
      return !progress || progress(int(qMin<qint64>(90, moved * 90 / estimate)));
    });
  } catch (...) {
    QFile::remove(dump.name);  // a failed dump leaves no partial file, compressed or not
    throw;
  }
  if (compress) {
    // The rows the dump holds, counted from the dump itself so that they agree with its snapshot.
    TScratchFile counts{scratch->File(BackupCountsEntry)};
    QFile out(counts.name);
    if (!out.open(QIODevice::WriteOnly) || out.write(WriteRowCounts(CountDumpRows(dump.name))) < 0)
      RaiseError("Tidak dapat menulis " + counts.name);
    out.close();
    if (progress && !progress(95)) Abort();
    PackFiles({dump.name, counts.name}, fileName + ".qvb");
  } else if (std::rename(QFile::encodeName(plain.fileName()).constData(), QFile::encodeName(fileName).constData()) == 0) {
    plain.setAutoRemove(false);
  } else {
    RaiseError("Tidak dapat membuat " + fileName);
  }
  if (progress) progress(100);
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
