#pragma once
// A loopback TCP proxy a test puts between a client and the test server to take the network away
// and give it back. Cut(Refuse) drops every connection through it and refuses new ones (as a pulled
// cable with the server's machine answering "nobody here"); Cut(BlackHole) keeps the connections
// open but moves no byte either way and accepts new ones without ever answering (as a cable pulled
// in between: the client waits until its own timeout). Restore() forwards again; connections
// black-holed meanwhile are dropped, since their clients have given up on them.

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TCutProxy {
public:
  enum class NCut { Refuse, BlackHole };
  // Listens on a free loopback port and forwards each connection to targetHost:targetPort.
  TCutProxy(const QString &targetHost, int targetPort);
  ~TCutProxy();
  TCutProxy(const TCutProxy &) = delete;
  TCutProxy &operator=(const TCutProxy &) = delete;

  int Port() const { return m_port; }
  // In effect when it returns.
  void Cut(NCut how = NCut::Refuse);
  void Restore();
  // Connections forwarded now.
  int Connections();

private:
  enum class NState { Open, Refuse, BlackHole };
  struct TPair {
    int client;
    int server;
  };
  void run();
  void apply(NState state);
  void listen();
  void accept();
  bool forward(int from, int to);
  void closeAll();
  QString m_host;
  int m_targetPort;
  int m_port = 0;
  int m_listener = -1;
  int m_wake[2] = {-1, -1};
  std::vector<TPair> m_pairs;
  std::vector<int> m_held;  // accepted while black-holed, never answered
  NState m_state = NState::Open;
  std::mutex m_mutex;
  std::condition_variable m_applied;
  NState m_wanted = NState::Open;
  unsigned m_requests = 0, m_done = 0;
  bool m_stop = false;
  int m_connections = 0;
  std::thread m_thread;
};
