#include "data/AppPaths.h"

#include <QDir>

QString AppPath;
QString ReportPath;
QString ImagePath;

void InitAppPaths(const QString &executableFolder) {
  AppPath = QDir(executableFolder).absolutePath();
  if (!AppPath.endsWith('/')) AppPath += '/';
  ReportPath = AppPath + "report/";
  ImagePath = AppPath + "images/";
}
