#include "framework/ConnectionWatch.h"

#include "data/OvDBModule.h"

#include <QTcpSocket>

TConnectionWatch::TConnectionWatch(QObject *parent, TOvDB *db, int intervalMs) : QObject(parent), m_db(db) {
  m_timer.setInterval(intervalMs);
  connect(&m_timer, &QTimer::timeout, this, &TConnectionWatch::check);
  m_timer.start();
}

TConnectionWatch::~TConnectionWatch() = default;

void TConnectionWatch::check() {
  TOvDB *db = m_db ? m_db : OvDB;
  if (!db) return;
  if (db->Connected()) {
    // Queries since the last check proved the connection (a failing one closes it); the ping runs
    // only on an idle connection, between the screen's own statements.
    if (db->RoundTrips() == m_lastTrips) db->Ping();
    m_lastTrips = db->RoundTrips();
    return;
  }
  if (db->ConnectionLost()) probe(db);
}

void TConnectionWatch::probe(TOvDB *db) {
  if (m_probe) return;  // the last knock is still on its way
  m_probe = new QTcpSocket(this);
  connect(m_probe, &QTcpSocket::connected, this, &TConnectionWatch::probeAnswered);
  connect(m_probe, &QTcpSocket::errorOccurred, this, [this] {
    m_probe->deleteLater();
    m_probe = nullptr;
  });
  // The servers in turn, one knock a check: any of a cluster's that answers will do.
  const QVector<TOvDB::TServer> servers = db->Servers();
  const TOvDB::TServer &server = servers[m_nextServer++ % servers.size()];
  m_probe->connectToHost(server.host.isEmpty() ? QString("localhost") : server.host, quint16(server.port));
}

void TConnectionWatch::probeAnswered() {
  m_probe->abort();
  m_probe->deleteLater();
  m_probe = nullptr;
  TOvDB *db = m_db ? m_db : OvDB;
  if (!db || db->Connected() || !db->ConnectionLost()) return;
  try {
    db->Reconnect();
    m_lastTrips = db->RoundTrips();
  } catch (const std::exception &) {
    // The port answers but the server does not accept us yet: the next check knocks again.
  }
}
