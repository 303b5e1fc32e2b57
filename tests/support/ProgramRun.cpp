/*
 * Starts the built executable from AppPath as a separate process, with the test server's host,
 * port and user before the caller's arguments, the password in VELMORA_DB_PASSWORD and no display
 * variables. It waits up to three minutes and returns the exit code, both outputs and the elapsed
 * milliseconds.
 */
#include "tests/support/ProgramRun.h"

#include "data/AppPaths.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

TRun RunVelmora(const QStringList &args, const QString &workDir, const QString &password,
                const QProcessEnvironment &extra) {
  TTestServer s = TestServer();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELMORA_DB_PASSWORD", password.isEmpty() ? s.password : password);
  env.remove("DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  for (const QString &name : extra.keys()) env.insert(name, extra.value(name));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(workDir);
  QElapsedTimer clock;
  clock.start();
  p.start(AppPath + "velmora", QStringList{"--host", s.host, "--port", QString::number(s.port), "--user", s.user} + args);
  p.waitForFinished(180000);
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError()),
          clock.elapsed()};
}
