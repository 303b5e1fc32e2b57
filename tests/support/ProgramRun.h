#pragma once
// Runs the program's executable as a shell or a scheduled job does, against the test server.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TRun {
  int status;
  QString out, err;
  qint64 milliseconds;
};

// Runs velmora with the test server's connection (--host, --port, --user first, so that later
// options win) in workDir; password replaces the test account's (for another --user among args),
// and env adds to or overrides the environment (TEMP, say).
TRun RunVelmora(const QStringList &args, const QString &workDir, const QString &password = {},
                const QProcessEnvironment &env = {});
