#include "app/CommandLine.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "schema/SchemaScripts.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

void say(FILE *stream, const QString &text) {
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stream);
}

QString errorText(const std::exception &e) {
  if (auto *db = dynamic_cast<const EDatabaseError *>(&e))
    return db->message() + " (kode " + QString::number(db->code()) + ")";
  if (auto *ov = dynamic_cast<const EOvError *>(&e)) return ov->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

bool IsCommandLineOperation(const QStringList &arguments) {
  for (const QString &a : arguments)
    if (a == "--create-database" || a == "--backup" || a == "--restore" || a == "--help" || a == "-h") return true;
  return false;
}

int RunCommandLine(const QStringList &arguments) {
  QCommandLineParser p;
  p.setApplicationDescription("Velmora database maintenance. The password is read from setting.ini or from "
                              "the environment variable VELMORA_DB_PASSWORD.");
  p.addHelpOption();
  p.addOption({"create-database", "Create the database with its tables, procedures and seed rows."});
  p.addOption({"sample-master", "With --create-database: also run the master sample script."});
  p.addOption({"save-settings", "With --create-database: write the connection into setting.ini."});
  p.addOption({"backup", "Back up the database into a .qvb archive in <dir>.", "dir"});
  p.addOption({"restore", "Replace the database with the contents of a .qvb or .sql <file>.", "file"});
  p.addOption({"host", "Database server (default from setting.ini).", "host"});
  p.addOption({"port", "Server port (default from setting.ini, else 9393).", "port"});
  p.addOption({"user", "Database user (default from setting.ini).", "user"});
  p.addOption({"database", "Database name (default from setting.ini).", "name"});
  if (!p.parse(arguments)) {
    say(stderr, p.errorText());
    return 2;
  }
  if (p.isSet("help")) {
    say(stdout, p.helpText());
    return 0;
  }
  const int operations = int(p.isSet("create-database")) + int(p.isSet("backup")) + int(p.isSet("restore"));
  if (operations != 1) {
    say(stderr, "Give exactly one of --create-database, --backup DIR, --restore FILE.");
    return 2;
  }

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
  if (OvDB->HostName.isEmpty()) OvDB->HostName = "localhost";
  if (OvDB->Database.isEmpty()) {
    say(stderr, "No database name: give --database or write it in setting.ini.");
    return 2;
  }
  const QString host = OvDB->HostName, user = OvDB->User, password = OvDB->Password, database = OvDB->Database;
  const int port = OvDB->Port;

  try {
    if (p.isSet("create-database")) {
      OvDB->ConnectTo(host, port, user, password, "");  // an account may have rights on its own database only
      CreateDatabase(OvDB, database, [](const QString &message, const QString &statement) {
        say(stderr, "Pesan kesalahan : " + message + "\n" + statement);
      });
      OvDB->Database = database;
      if (p.isSet("sample-master")) FillMasterSample(OvDB);
      if (p.isSet("save-settings")) OvDB->SaveDBSetting();
      say(stdout, "Database berhasil dibuat: " + database + " on " + host + ":" + QString::number(port));
    } else if (p.isSet("backup")) {
      const QString dir = p.value("backup");
      if (!QDir(dir).exists()) {
        say(stderr, "Backup folder does not exist: " + dir);
        return 1;
      }
      const QString file = TOvDB::BackupFileName(dir, host, port, database, QDateTime::currentDateTime());
      OvDB->BackupDB(file, host, user, password, database, port, true);
      say(stdout, "Selesai: " + file + ".qvb");
    } else {
      const QString file = p.value("restore");
      if (!QFile::exists(file)) {
        say(stderr, "Backup file not found: " + file);
        return 1;
      }
      if (!OvDB->RestoreDB(file, host, user, password, database, port)) {
        say(stderr, "Not a backup file (.qvb or .sql): " + file);
        return 1;
      }
      OvDB->ConnectTo(host, port, user, password, database);
      PrepareRestoredDatabase(OvDB);
      say(stdout, "Selesai: " + database + " restored from " + file);
    }
  } catch (const std::exception &e) {
    say(stderr, "Gagal: " + errorText(e));
    return 1;
  }
  return 0;
}
