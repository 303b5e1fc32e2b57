/*
 * Runs a MariaDB server as a child process on its own data folder. The constructor installs the
 * folder with mariadb-install-db and keeps one loopback port. Start launches mariadbd with fixed
 * options plus the caller's, then polls a root connection until it answers. Stop, Kill and Freeze
 * act on that process through QProcess and POSIX signals. m_problem holds the reason for the last
 * failure, with the end of err.log when starting failed.
 */
#include "tests/support/PrivateServer.h"

#include "data/OvDBModule.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

// The effective user's name for --user, so install and server run as whoever runs the test; "root"
// when the user database has no entry for it.
QString userName() {
  const passwd *pw = getpwuid(geteuid());
  return pw ? QString::fromLocal8Bit(pw->pw_name) : QString("root");
}

}  // namespace

TPrivateServer::TPrivateServer(const QStringList &options)
  : m_dir(QDir(qEnvironmentVariable("TEMP", QDir::tempPath())).filePath("mariadb-XXXXXX")), m_options(options),
    m_port(FreeLoopbackPort()) {
  if (!m_dir.isValid()) {
    m_problem = "no temporary folder: " + m_dir.errorString();
    return;
  }
  // A temporary folder of the server's own: a starting server deletes every "#sql" file in its
  // temporary folder, which would pull the on-disk temporary tables from under other servers.
  QDir().mkpath(m_dir.filePath("tmp"));
  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start("mariadb-install-db", {"--no-defaults", "--user=" + userName(), "--datadir=" + m_dir.filePath("data"),
                                       "--auth-root-authentication-method=normal", "--skip-test-db"});
  // The install may take up to two minutes; a crash or a non-zero exit leaves m_ready false and
  // keeps the last 2000 characters of the merged output.
  m_ready = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
  if (!m_ready) m_problem = "mariadb-install-db failed: " + QString::fromLocal8Bit(install.readAll()).right(2000);
  // The server's stderr goes to the test's own output and stdout is discarded; both settings hold
  // for every later Start.
  m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_server.setStandardOutputFile(QProcess::nullDevice());
}

TPrivateServer::~TPrivateServer() { Stop(); }

bool TPrivateServer::Start() {
  // An already running server counts as started and keeps the previous m_problem.
  if (m_server.state() != QProcess::NotRunning) return true;
  m_problem.clear();
  m_server.start("/usr/sbin/mariadbd",
                 QStringList{"--no-defaults", "--user=" + userName(), "--datadir=" + m_dir.filePath("data"),
                             "--socket=" + m_dir.filePath("mysqld.sock"), "--pid-file=" + m_dir.filePath("mysqld.pid"),
                             "--log-error=" + m_dir.filePath("err.log"), "--tmpdir=" + m_dir.filePath("tmp"),
                             "--port=" + QString::number(m_port), "--bind-address=127.0.0.1",
                             "--character-set-server=utf8mb4", "--collation-server=utf8mb4_general_ci"} +
                     m_options);
  if (!m_server.waitForStarted(10000)) {
    m_problem = "mariadbd did not start: " + m_server.errorString();
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  // Each round tries a connection, then waits 100 ms for the process to end, so a server that dies
  // is seen within one round rather than after the full 60 s.
  while (clock.elapsed() < 60000) {
    try {
      TOvDB probe;
      if (probe.ConnectTo("127.0.0.1", m_port, "root", "", "")) return true;
    } catch (const std::exception &) {
      // Not answering yet; the wait below also sees a server that ended.
    }
    if (m_server.waitForFinished(100)) {
      m_problem = "mariadbd ended while starting:\n" + logTail();
      return false;
    }
  }
  m_problem = "mariadbd did not answer on port " + QString::number(m_port) + " within 60 s:\n" + logTail();
  return false;
}

void TPrivateServer::Kill() {
  if (m_server.state() == QProcess::NotRunning) return;
  m_server.kill();
  m_server.waitForFinished(30000);
}

void TPrivateServer::Stop() {
  if (m_server.state() == QProcess::NotRunning) return;
  m_server.terminate();
  if (!m_server.waitForFinished(30000)) Kill();
}

QString TPrivateServer::logTail() const {
  QFile log(m_dir.filePath("err.log"));
  if (!log.open(QIODevice::ReadOnly)) return "(no log at " + log.fileName() + ")";
  const QStringList lines = QString::fromLocal8Bit(log.readAll()).split('\n');
  // The last 20 lines; a shorter log gives all its lines, since mid starts at 0 then.
  return lines.mid(std::max<qsizetype>(0, lines.size() - 20)).join('\n');
}

void TPrivateServer::Freeze(bool frozen) {
  // SIGSTOP cannot be caught, so the process halts at once while its sockets stay open; SIGCONT
  // resumes it.
  if (m_server.state() == QProcess::Running) ::kill(pid_t(m_server.processId()), frozen ? SIGSTOP : SIGCONT);
}
