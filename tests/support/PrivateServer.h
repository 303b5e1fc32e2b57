#pragma once
// A MariaDB server of one test's own, for tests that kill the server and start it again: a fresh
// data folder in a temporary folder (under TEMP when set), a free loopback port, root without a
// password.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class TPrivateServer {
public:
  // Installs the data folder; options are added to the server's command line at every start.
  explicit TPrivateServer(const QStringList &options = {});
  // Stops the server in order when it runs; the folder goes with the object.
  ~TPrivateServer();
  TPrivateServer(const TPrivateServer &) = delete;
  TPrivateServer &operator=(const TPrivateServer &) = delete;

  // False when the data folder could not be installed; Problem() says why.
  bool Ready() const { return m_ready; }
  int Port() const { return m_port; }
  // Starts the server (again, after Kill or Stop; nothing when it runs) and waits up to 60 s until
  // root can connect on Port(). False when it does not; Problem() says why.
  bool Start();
  // The server's death as in a power cut of its machine: killed at once, no shutdown.
  void Kill();
  // An orderly shutdown.
  void Stop();
  // The server stops answering without closing a connection (SIGSTOP), as a frozen machine does;
  // false lets it go on (SIGCONT).
  void Freeze(bool frozen);
  // Why installing or the last start failed, with the end of the server's log.
  QString Problem() const { return m_problem; }

private:
  QString logTail() const;

  QTemporaryDir m_dir;
  QStringList m_options;
  QProcess m_server;
  int m_port = 0;
  bool m_ready = false;
  QString m_problem;
};
