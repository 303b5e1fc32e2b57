#pragma once
// Running the database's command-line clients (mysqldump, mysql) for a backup or a restore, and the
// scratch folder they work in.

#include "data/OvFunctions.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// A folder of the operation's own in the temporary folder, readable by this user only and removed
// with everything in it on every path out of the operation: no other local user can read the dump
// or slip a link in its place.
class TScratchFolder {
public:
  TScratchFolder();
  QString File(const QString &name) const { return m_dir.filePath(name); }
  QString Path() const { return m_dir.path(); }
private:
  QTemporaryDir m_dir;
};

// The common connection options. --no-defaults keeps the machine's client configuration (a socket
// path, another user) out; TCP makes "localhost" mean the given port.
QStringList ClientConnectionArgs(const QString &host, const QString &user, int port);

// Seconds a client program may move no byte before it is taken for waiting on a server that stopped
// answering.
constexpr int ClientStallSeconds = 30;

// A client program stopped because the server stopped answering.
class EClientStalled : public EOvError {
public:
  using EOvError::EOvError;
};

// Runs a client program to its end, the password in its environment and its standard input read
// from inputFile when given. moved is called often with the bytes the program has read and written
// so far; when it returns false the program is stopped and EAbort raised. A program that moves no
// byte for ClientStallSeconds is stopped (EClientStalled); one that fails raises EOvError with its
// error output.
void RunClient(const QString &program, const QStringList &args, const QString &password,
               const QString &inputFile = {}, const std::function<bool(qint64 moved)> &moved = {});
