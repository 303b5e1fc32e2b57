/*
 * Starts the database's command-line clients and watches them to their end. RunClient passes the
 * password through the environment, discards standard output and can feed a file as standard
 * input. It then polls every 100 ms while keeping the event loop served. Each poll reads the
 * program's byte counters and lets the caller's callback cancel it. A program whose counters stay
 * unchanged for ClientStallSeconds is killed, and a nonzero exit raises its error output.
 */
#include "data/ClientProgram.h"

#include "data/OvFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

TScratchFolder::TScratchFolder() : m_dir(TempFolder() + "velmora-XXXXXX") {
  if (!m_dir.isValid()) RaiseError("Tidak dapat membuat folder sementara di " + TempFolder());
}

QStringList ClientConnectionArgs(const QString &host, const QString &user, int port) {
  return {"--no-defaults", "--protocol=TCP", "--host=" + host, "--user=" + user, "--port=" + QString::number(port)};
}

namespace {

// Bytes the process has read and written so far (files, pipes and sockets alike); -1 when the
// system does not say.
qint64 bytesMoved(qint64 pid) {
  // Read from Linux's per-process io file. Where it cannot be opened, the -1 makes RunClient
  // restart its quiet timer on every poll, so stall detection never fires.
  QFile io(QString("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  qint64 total = 0;
  for (const QByteArray &line : io.readAll().split('\n'))
    if (line.startsWith("rchar:") || line.startsWith("wchar:")) total += line.mid(6).trimmed().toLongLong();
  return total;
}

void stop(QProcess &process) {
  process.kill();
  process.waitForFinished(5000);
}

}  // namespace

void RunClient(const QString &program, const QStringList &args, const QString &password, const QString &inputFile,
               const std::function<bool(qint64 moved)> &moved) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MYSQL_PWD", password);
  process.setProcessEnvironment(env);
  process.setStandardOutputFile(QProcess::nullDevice());
  if (!inputFile.isEmpty()) process.setStandardInputFile(inputFile);
  process.start(program, args);
  if (!process.waitForStarted(10000)) RaiseError(program + ": " + process.errorString());
  QElapsedTimer quiet;
  quiet.start();
  qint64 last = -1;
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
    const qint64 now = bytesMoved(process.processId());
    // The callback sees 0 rather than -1 when the count is unknown.
    if (moved && !moved(qMax<qint64>(now, 0))) {
      stop(process);
      Abort();
    }
    if (now < 0 || now != last) {
      last = now;
      quiet.restart();
    } else if (quiet.elapsed() > ClientStallSeconds * 1000) {
      stop(process);
      throw EClientStalled(program + " dihentikan: server database tidak menjawab selama " +
                           QString::number(ClientStallSeconds) + " detik.");
    }
  }
  const QString errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  // A crash counts as -1, so it fails even when its exit code reads 0.
  const int rc = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
  if (rc != 0)
    RaiseError(program + " gagal (kode " + QString::number(rc) + ")" + (errorText.isEmpty() ? QString() : ":\r\n" + errorText));
}
