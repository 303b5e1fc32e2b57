#pragma once
// Keeps "connected" true to the server's state while the program sits idle: every few seconds
// without other traffic it pings the shared connection (a dead server closes it, so the status bar
// turns red), and after a lost connection it waits for the server's port to answer, without
// blocking the screen, before connecting again.

#include <QObject>
#include <QTimer>

class QTcpSocket;
class TOvDB;

class TConnectionWatch : public QObject {
  Q_OBJECT
public:
  // db: the connection to watch; null watches the shared connection (OvDB) as it is at each check.
  explicit TConnectionWatch(QObject *parent = nullptr, TOvDB *db = nullptr, int intervalMs = 2000);
  ~TConnectionWatch() override;

private:
  void check();
  void probe(TOvDB *db);
  void probeAnswered();
  TOvDB *m_db;
  QTimer m_timer;
  QTcpSocket *m_probe = nullptr;
  int m_nextServer = 0;  // the server the next knock goes to
  quint64 m_lastTrips = 0;
};
