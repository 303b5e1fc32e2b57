/*
 * Sets the program's global folders once at start: the executable's folder with its report and
 * image folders, and per-user configuration and data folders made under the standard locations and
 * closed to other users. InitAppPathsIn first points the XDG variables at a scratch folder, so
 * tests and benchmarks get folders of their own. AdoptFiles moves a setting.ini left in the
 * executable's folder into the configuration folder.
 */
#include "data/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString AppPath;
QString ReportPath;
QString ImagePath;
QString ConfigPath;
QString DataPath;

namespace {

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString withSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// The user's folder of this kind for the program, made when missing, closed to other users.
QString userFolder(QStandardPaths::StandardLocation kind) {
  const QString folder = QStandardPaths::writableLocation(kind) + "/velmora";
  QDir().mkpath(folder);
  // The owner also needs execute permission to enter the folder.
  QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner);
  return withSlash(folder);
}

}  // namespace

void AdoptFiles(const QString &folder, const QString &target, const QStringList &names) {
  const QDir from(folder), to(target);
  // Source and target are the same folder: there is nothing to move.
  if (from.absolutePath() == to.absolutePath()) return;
  for (const QString &name : names) {
    const QString old = from.filePath(name), moved = to.filePath(name);
    // A file already in the target is kept and never overwritten.
    if (!QFile::exists(old) || QFile::exists(moved)) continue;
    // Rename fails across file systems; the copy is then made, and the old file is removed only
    // when the copy succeeded.
    if (!QFile::rename(old, moved) && QFile::copy(old, moved)) QFile::remove(old);
    QFile::setPermissions(moved, OwnerOnly);
  }
}

void InitAppPaths(const QString &executableFolder) {
  AppPath = withSlash(QDir(executableFolder).absolutePath());
  ReportPath = AppPath + "report/";
  ImagePath = AppPath + "images/";
  ConfigPath = userFolder(QStandardPaths::GenericConfigLocation);
  DataPath = userFolder(QStandardPaths::GenericDataLocation);
  AdoptFiles(AppPath, ConfigPath, {"setting.ini"});
}

void InitAppPathsIn(const QString &executableFolder, const QString &scratchFolder) {
  qputenv("XDG_CONFIG_HOME", QDir(scratchFolder).filePath("config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", QDir(scratchFolder).filePath("data").toLocal8Bit());
  InitAppPaths(executableFolder);
}
