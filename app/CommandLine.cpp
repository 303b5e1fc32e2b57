/*
 * Parses the maintenance options and answers help and version at once. It insists on exactly one
 * of create, backup or restore. The connection comes from setting.ini first, then the options,
 * then the environment password. Once those values are fixed, it runs the chosen operation on the
 * shared OvDB connection. Every outcome is one line on stdout or stderr, and the return value is
 * the exit status. Any std::exception thrown by the operation is turned into a readable sentence
 * by errorText and ends with status 1.
 */
#include "app/CommandLine.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "schema/SchemaScripts.h"
#include "schema/SchemaUpgrade.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Converts to the local 8-bit encoding and flushes at once, so each line is out before the next
// step runs, even when the streams are redirected.
void say(FILE *stream, const QString &text) {
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stream);
}

// A database error gets the general sentence from DBErrorSentence plus the server's own message
// and its numeric code; an EOvError gives its message; anything else falls back to what() read as
// UTF-8.
QString errorText(const std::exception &e) {
  if (auto *db = dynamic_cast<const EDatabaseError *>(&e))
    return DBErrorSentence(e) + ": " + db->message() + " (kode " + QString::number(db->code()) + ")";
  if (auto *ov = dynamic_cast<const EOvError *>(&e)) return ov->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

// Only the operation and help/version names count, so connection options such as --host given
// alone still start the windows.
bool IsCommandLineOperation(const QStringList &arguments) {
  for (const QString &a : arguments)
    if (a == "--create-database" || a == "--backup" || a == "--restore" || a == "--help" || a == "-h" ||
        a == "--version")
      return true;
  return false;
}

int RunCommandLine(const QStringList &arguments) {
  QCommandLineParser p;
  p.setApplicationDescription("Pemeliharaan database Velmora. Password dibaca dari setting.ini atau dari "
                              "variabel lingkungan VELMORA_DB_PASSWORD.");
  p.addHelpOption();
  p.addOption({"version", "Versi program dan versi database yang dibawanya."});
  p.addOption({"create-database", "Membuat database dengan tabel, prosedur dan data awalnya."});
  p.addOption({"sample-master", "Dengan --create-database: isi juga contoh data master."});
  p.addOption({"save-settings", "Dengan --create-database: simpan koneksi ke setting.ini."});
  p.addOption({"backup", "Backup database ke arsip .qvb di <folder>.", "folder"});
  p.addOption({"restore", "Ganti isi database dengan isi <file> .qvb atau .sql.", "file"});
  p.addOption({"even-if-connected", "Dengan --restore: tetap restore walau komputer lain masih terhubung ke database."});
  p.addOption({"host", "Server database (bawaan dari setting.ini).", "server"});
  p.addOption({"port", "Port server (bawaan dari setting.ini, atau 9393).", "port"});
  p.addOption({"user", "User database (bawaan dari setting.ini).", "user"});
  p.addOption({"database", "Nama database (bawaan dari setting.ini).", "nama"});
  // An unknown option or an option missing its value ends here with status 2.
  if (!p.parse(arguments)) {
    say(stderr, "Gagal: " + p.errorText());
    return 2;
  }
  if (p.isSet("help")) {
    say(stdout, p.helpText());
    return 0;
  }
  if (p.isSet("version")) {
    say(stdout, QString("velmora %1 (database versi %2)").arg(VELMORA_VERSION).arg(SchemaVersion()));
    return 0;
  }
  // Help and version were answered above, so this counts only the three operations: none, or two
  // such as --backup with --restore, both give status 2.
  const int operations = int(p.isSet("create-database")) + int(p.isSet("backup")) + int(p.isSet("restore"));
  if (operations != 1) {
    say(stderr, "Gagal: berikan tepat satu dari --create-database, --backup FOLDER, --restore FILE.");
    return 2;
  }

  // A bad settings file is fatal only when it exists and already named a database; without the
  // file or the name, the options below may still supply everything.
  if (!OvDB->LoadDBSetting() && QFile::exists(OvDB->SettingsFile()) && !OvDB->Database.isEmpty()) {
    // A value the file holds but that cannot be used (a control character in it) is not used in
    // part; a missing file or database name may still come from the options.
    say(stderr, "Gagal: " + OvDB->SettingsProblem());
    return 1;
  }
  if (p.isSet("host")) OvDB->HostName = p.value("host");
  if (p.isSet("port")) OvDB->Port = p.value("port").toInt();
  if (p.isSet("user")) OvDB->User = p.value("user");
  if (p.isSet("database")) OvDB->Database = p.value("database");
  if (qEnvironmentVariableIsSet("VELMORA_DB_PASSWORD")) OvDB->Password = qEnvironmentVariable("VELMORA_DB_PASSWORD");
  // An empty host defaults to localhost, but a database name has no default and must come from the
  // file or --database.
  if (OvDB->HostName.isEmpty()) OvDB->HostName = "localhost";
  if (OvDB->Database.isEmpty()) {
    say(stderr, "Gagal: nama database tidak ada; berikan --database atau tulis di setting.ini.");
    return 2;
  }
  const QString host = OvDB->HostName, user = OvDB->User, password = OvDB->Password, database = OvDB->Database;
  const int port = OvDB->Port;

  try {
    if (p.isSet("create-database")) {
      OvDB->ConnectTo(host, port, user, password, "");  // an account may have rights on its own database only
      // Each statement that fails while creating is printed to stderr with its message.
      CreateDatabase(OvDB, database, [](const QString &message, const QString &statement) {
        say(stderr, "Pesan kesalahan : " + message + "\n" + statement);
      });
      // The connection above was opened without a database name; setting the name here lets the
      // sample data and the saved settings use the new database.
      OvDB->Database = database;
      if (p.isSet("sample-master")) FillMasterSample(OvDB);
      if (p.isSet("save-settings")) OvDB->SaveDBSetting();
      say(stdout, "Database berhasil dibuat: " + database + " di " + host + ":" + QString::number(port));
    } else if (p.isSet("backup")) {
      const QString dir = p.value("backup");
      if (!QDir(dir).exists()) {
        say(stderr, "Gagal: folder backup tidak ada: " + dir);
        return 1;
      }
      // The archive name is built from the folder, connection and current time; the outcome line
      // appends ".qvb" to it.
      const QString file = TOvDB::BackupFileName(dir, host, port, database, QDateTime::currentDateTime());
      OvDB->BackupDB(file, host, user, password, database, port, true);
      say(stdout, "Selesai: " + file + ".qvb");
    } else {
      const QString file = p.value("restore");
      if (!QFile::exists(file)) {
        say(stderr, "Gagal: file backup tidak ditemukan: " + file);
        return 1;
      }
      TRestoreOptions options;
      const bool evenIfConnected = p.isSet("even-if-connected");
      // RestoreDB calls this with the names of other connected computers; without
      // --even-if-connected it answers no, and with it it warns on stderr and answers yes.
      options.confirmOthers = [evenIfConnected](const QStringList &others) {
        if (evenIfConnected) say(stderr, "Peringatan: komputer lain masih terhubung: " + others.join(", "));
        return evenIfConnected;
      };
      // A false return is reported as a file that is not a backup, with status 1.
      if (!OvDB->RestoreDB(file, host, user, password, database, port, RestoreSchema(), options)) {
        say(stderr, "Gagal: bukan file backup (.qvb atau .sql): " + file);
        return 1;
      }
      // Reconnects to the restored database so that PrepareRestoredDatabase works on it.
      OvDB->ConnectTo(host, port, user, password, database);
      PrepareRestoredDatabase(OvDB);
      say(stdout, "Selesai: " + database + " dipulihkan dari " + file);
    }
  } catch (const std::exception &e) {
    say(stderr, "Gagal: " + errorText(e));
    return 1;
  }
  return 0;
}
