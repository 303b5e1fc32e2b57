// The connection settings in setting.ini and the list of servers they name.
#include "data/OvDBModule.h"

#include "data/OvFunctions.h"
#include "data/OvIniFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace {

const char *const Section = "database";

}  // namespace

// The file is the one named SettingsFileName inside SettingsFolder; loading, and saving with no
// file name given, both go through this path.
QString TOvDB::SettingsFile() const { return QDir(SettingsFolder).filePath(SettingsFileName); }

bool TOvDB::LoadDBSetting() {
  // The default port is set before the file check, so a missing file still leaves 9393 rather than
  // the port of an earlier load.
  Port = 9393;
  // Cleared first so that the message only describes this load; each failing return below sets it
  // again.
  m_settingsProblem.clear();
  if (!QFile::exists(SettingsFile())) {
    m_settingsProblem = "Setting database belum ada (" + SettingsFile() + " tidak ditemukan).";
    return false;
  }
  TIniFile ini(SettingsFile());
  HostName = ini.ReadString(Section, "server");
  User = ini.ReadString(Section, "username");
  // The password is kept in the file with every byte inverted; inverting again gives back its
  // UTF-8 text, the reverse of what SaveDBSetting writes.
  Password = QString::fromUtf8(InvertText(ini.ReadBytes(Section, "password")));
  Database = ini.ReadString(Section, "databasename");
  Port = ini.ReadInteger(Section, "port", 9393);
  OtherServers = ServerList(ini.ReadString(Section, "serverlain"));
  // A control character (a NUL above all) would cut the name short on its way to the client
  // library or into a backup's file name: such a value is refused, not used in part.
  for (const auto &[key, value] : {std::pair{"server", HostName}, {"username", User}, {"databasename", Database}}) {
    if (std::any_of(value.begin(), value.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
      m_settingsProblem = QString("Nilai \"%1\" di %2 berisi karakter yang tidak sah.").arg(key, SettingsFile());
      return false;
    }
  }
  // An empty database name fails the load even when every other key was read.
  if (Database.isEmpty()) m_settingsProblem = "Nama database belum diisi di " + SettingsFile() + ".";
  return !Database.isEmpty();
}

void TOvDB::SaveDBSetting(const QString &fileName) {
  // An empty name writes the usual settings file; any other name writes the same keys to that file
  // instead.
  TIniFile ini(fileName.isEmpty() ? SettingsFile() : fileName);
  ini.WriteString(Section, "server", HostName);
  ini.WriteString(Section, "username", User);
  ini.WriteBytes(Section, "password", InvertText(Password.toUtf8()));
  ini.WriteString(Section, "databasename", Database);
  ini.WriteInteger(Section, "port", Port);
  // Joined with commas, the form ServerList splits back on the next load.
  ini.WriteString(Section, "serverlain", OtherServers.join(','));
  ini.UpdateFile();
}

// Splits on commas, trims each entry and drops empty ones: " a, ,b:3307," gives "a" and "b:3307".
QStringList TOvDB::ServerList(const QString &text) {
  QStringList list;
  for (const QString &server : text.split(',')) {
    if (!server.trimmed().isEmpty()) list << server.trimmed();
  }
  return list;
}

QVector<TOvDB::TServer> TOvDB::Servers() const {
  // The main host always comes first, with the port from the settings.
  QVector<TServer> list{{HostName, Port}};
  for (const QString &entry : OtherServers) {
    const int colon = entry.lastIndexOf(':');
    bool numeric = false;
    // Only a colon after the first character can start a port: "db2:3307" gives db2 on 3307, while
    // ":3307" has its colon at 0 and is kept whole with Port.
    const int port = colon > 0 ? entry.mid(colon + 1).toInt(&numeric) : 0;
    // A non-numeric port part, as in "db2:x", leaves numeric false, so the whole entry is kept as
    // the host with the main Port.
    if (numeric) list.push_back({entry.left(colon).trimmed(), port});
    else list.push_back({entry.trimmed(), Port});
  }
  return list;
}
