#pragma once
#include <QString>

// The executable's folder and the template and picture folders beside it, each with a trailing '/'.
extern QString AppPath;
extern QString ReportPath;
extern QString ImagePath;
// This workstation's own files live in the user's folders, whatever folder the program is started
// from or installed in, each with a trailing '/': ConfigPath holds setting.ini, DataPath the till's
// held sales, its saved sale and its lock. Both are made readable by their owner only.
extern QString ConfigPath;
extern QString DataPath;

// Sets the paths above: the user's folders are "velmora" in the configuration and data folders of
// the environment (XDG_CONFIG_HOME, XDG_DATA_HOME, else ~/.config and ~/.local/share). A setting.ini
// left beside the program by an older version is moved over once.
void InitAppPaths(const QString &executableFolder);
// Tests and benchmarks: as InitAppPaths, with the user's folders inside scratchFolder instead of the
// user's home (also for the programs they start).
void InitAppPathsIn(const QString &executableFolder, const QString &scratchFolder);

// Moves the files names from folder into target, each only when target has none of that name yet
// (a copy is left where the old folder cannot be written to: the moved one wins from then on).
// The moved files are made readable by their owner only.
void AdoptFiles(const QString &folder, const QString &target, const QStringList &names);
