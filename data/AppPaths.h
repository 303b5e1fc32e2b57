#pragma once
#include <QString>

// The executable's folder and the template and picture folders beside it, each with a trailing '/'.
extern QString AppPath;
extern QString ReportPath;
extern QString ImagePath;

void InitAppPaths(const QString &executableFolder);
