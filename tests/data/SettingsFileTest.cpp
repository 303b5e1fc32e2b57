/*
 * Tests how the database settings are read from and written to setting.ini. They cover refusing a
 * file that has no database name or has control characters in a value, and password round trips
 * through the inverted stored form. They also cover keeping foreign INI sections, the list of
 * other cluster servers, and the one-time move of a file found beside the program into the user's
 * configuration folder. Each test edits the shared OvDB object and so depends on the settings
 * folder its fixture sets up.
 */
#include "data/OvDBModule.h"
#include "data/AppPaths.h"
#include "data/OvFunctions.h"
#include "data/OvIniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the given bytes as setting.ini in Folder(). WriteOnly truncates the file, so each step
// sees exactly these bytes, CRLF line ends and embedded control bytes included.
struct SettingsFolder : TScratchSettings {
  void write(const QByteArray &content) {
    QFile f(QDir(Folder()).filePath("setting.ini"));
    f.open(QIODevice::WriteOnly);
    f.write(content);
  }
};

}  // namespace

TEST(SettingsFile, MissingFileOrDatabaseName) {
  SettingsFolder folder;
  OvDB->Port = 3306;
  // With no file the load fails and Port falls back to 9393 instead of keeping the 3306 set just
  // before.
  EXPECT_FALSE(OvDB->LoadDBSetting());
  EXPECT_EQ(OvDB->Port, 9393);
  folder.write("[database]\r\nserver=127.0.0.1\r\nusername=root\r\ndatabasename=\r\nport=3307\r\n");
  // An empty databasename is refused even though the rest of the file is valid.
  EXPECT_FALSE(OvDB->LoadDBSetting());
  folder.write("[database]\r\nserver=127.0.0.1\r\nusername=root\r\ndatabasename=toko\r\n");
  EXPECT_TRUE(OvDB->LoadDBSetting());
  // The file has no port key, so Port is 9393 again and not the 3307 from the refused file.
  EXPECT_EQ(OvDB->Port, 9393);
  EXPECT_EQ(OvDB->Database, "toko");
  EXPECT_EQ(OvDB->SettingsProblem(), "");
}

TEST(SettingsFile, AValueWithAControlCharacterIsRefusedAndNamed) {
  SettingsFolder folder;
  // Each value holds one control byte: a NUL, 0x01 or ESC. The refusal message must start with
  // Nilai "<key>" naming the key that held it.
  const std::pair<QByteArray, const char *> cases[] = {
      {QByteArray("server=127.0.0.1") + '\0' + "evil\r\nusername=root\r\ndatabasename=toko\r\n", "server"},
      {"server=127.0.0.1\r\nusername=ro\x01ot\r\ndatabasename=toko\r\n", "username"},
      {"server=127.0.0.1\r\nusername=root\r\ndatabasename=to\x1bko\r\n", "databasename"},
  };
  for (const auto &[values, key] : cases) {
    folder.write("[database]\r\n" + values);
    EXPECT_FALSE(OvDB->LoadDBSetting()) << key;
    EXPECT_TRUE(OvDB->SettingsProblem().startsWith(QString("Nilai \"%1\"").arg(key))) << OvDB->SettingsProblem().toStdString();
  }
  // A missing databasename key gives its own message rather than a control-character one.
  folder.write("[database]\r\nserver=127.0.0.1\r\n");
  EXPECT_FALSE(OvDB->LoadDBSetting());
  EXPECT_TRUE(OvDB->SettingsProblem().startsWith("Nama database belum diisi"));
}

TEST(SettingsFile, RoundTripKeepsPasswordBytesAndOtherSections) {
  SettingsFolder folder;
  folder.write("[backup]\r\ndirectory=/srv/backup\r\n");
  OvDB->HostName = "db.toko.lan";
  OvDB->User = "kasir";
  OvDB->Database = "qv_velmorav2";
  OvDB->Port = 3310;
  // The passwords hold '=', ';', '#', non-ASCII text and nothing at all. Password is set to
  // "other" before each load, so equality proves the load read the stored value.
  for (const QString &password : {QString("tupk418"), QString("rahasia = 1; #x"), QString::fromUtf8("kunci-é€"), QString()}) {
    OvDB->Password = password;
    OvDB->SaveDBSetting();
    OvDB->Password = "other";
    ASSERT_TRUE(OvDB->LoadDBSetting());
    EXPECT_EQ(OvDB->Password, password);
  }
  EXPECT_EQ(OvDB->HostName, "db.toko.lan");
  EXPECT_EQ(OvDB->User, "kasir");
  EXPECT_EQ(OvDB->Port, 3310);

  QFile f(OvDB->SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray raw = f.readAll();
  EXPECT_TRUE(raw.contains("password=\r\n"));  // last password written was empty
  OvDB->Password = "tupk418";
  OvDB->SaveDBSetting();
  f.close();
  f.open(QIODevice::ReadOnly);
  raw = f.readAll();
  // The stored password is the InvertText form, not the plain text.
  EXPECT_TRUE(raw.contains("password=" + InvertText("tupk418") + "\r\n"));

  // Another INI reader sees the same keys, and the backup section survived.
  QSettings other(OvDB->SettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(other.value("database/server").toString(), "db.toko.lan");
  EXPECT_EQ(other.value("database/port").toInt(), 3310);
  EXPECT_EQ(other.value("backup/directory").toString(), "/srv/backup");
}

TEST(SettingsFile, OtherServersOfAClusterRoundTrip) {
  SettingsFolder folder;
  // A file of an older version has no list: one server, as before.
  folder.write("[database]\r\nserver=db1\r\nusername=root\r\ndatabasename=toko\r\n");
  // A stale list must be cleared by a load whose file has no serverlain key.
  OvDB->OtherServers = {"left over"};
  ASSERT_TRUE(OvDB->LoadDBSetting());
  EXPECT_TRUE(OvDB->OtherServers.isEmpty());

  // The entries are trimmed and empty ones are dropped, so " db2 ,, db3:3307 ," yields two
  // servers.
  folder.write("[database]\r\nserver=db1\r\nusername=root\r\ndatabasename=toko\r\nserverlain= db2 ,, db3:3307 ,\r\n");
  ASSERT_TRUE(OvDB->LoadDBSetting());
  EXPECT_EQ(OvDB->OtherServers, QStringList({"db2", "db3:3307"}));
  OvDB->SaveDBSetting();
  OvDB->OtherServers.clear();
  ASSERT_TRUE(OvDB->LoadDBSetting());
  EXPECT_EQ(OvDB->HostName, "db1");  // the first server keeps its key for older versions
  EXPECT_EQ(OvDB->OtherServers, QStringList({"db2", "db3:3307"}));
  OvDB->OtherServers.clear();
}

// An older version kept setting.ini beside the program. It is moved once into the user's
// configuration folder, closed to other users; a copy found beside the program later (a backup put
// back, a program folder that could not be written to) does not replace the one in use.
TEST(SettingsFile, ASettingFileBesideTheProgramIsMovedToTheUsersFolderOnce) {
  TScratchAppPaths paths;
  TIniFile beside(QDir(paths.ProgramFolder()).filePath("setting.ini"));
  beside.WriteString("database", "databasename", "toko_lama");
  beside.UpdateFile();
  // Start moves the file, so nothing is left beside the program.
  paths.Start();
  EXPECT_FALSE(QFile::exists(QDir(paths.ProgramFolder()).filePath("setting.ini")));
  TOvDB db;
  EXPECT_EQ(db.SettingsFile(), ConfigPath + "setting.ini");
  ASSERT_TRUE(db.LoadDBSetting());
  EXPECT_EQ(db.Database, "toko_lama");
  // Among the masked permission bits, the file keeps only owner read and write, and the folder
  // owner read, write and execute.
  EXPECT_EQ(QFile::permissions(db.SettingsFile()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(QFile::permissions(ConfigPath) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  beside.WriteString("database", "databasename", "toko_salinan");
  beside.UpdateFile();
  // A second Start with a new file beside the program leaves the moved copy in use.
  paths.Start();
  TOvDB again;
  ASSERT_TRUE(again.LoadDBSetting());
  EXPECT_EQ(again.Database, "toko_lama");
}
