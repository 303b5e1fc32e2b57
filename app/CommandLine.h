#pragma once
// Maintenance from the command line, for scripted installs and nightly backups:
//   velmora --create-database [--sample-master] [--save-settings]
//   velmora --backup DIR
//   velmora --restore FILE
//   velmora --version
// The connection comes from setting.ini in the user's configuration folder, overridden by --host,
// --port, --user and --database; the password by the environment variable VELMORA_DB_PASSWORD.

#include <QStringList>

// True when the arguments ask for a maintenance operation rather than the windows.
bool IsCommandLineOperation(const QStringList &arguments);
// Runs the operation; prints one line of outcome; returns the process exit status
// (0 done, 1 failed, 2 wrong arguments).
int RunCommandLine(const QStringList &arguments);
