#pragma once
// A receipt printer on a loopback port for the till's tests: it answers the paper query with the
// status byte it was given and keeps everything else it receives.

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

inline const QByteArray PaperQuery("\x10\x04\x04", 3);
inline const QByteArray Kick("\x1bp\x00\x19\xfa", 5);

class TFakePrinter {
public:
  explicit TFakePrinter(char paperStatus) {
    m_listener = ListenOnLoopback(port);
    m_thread = std::thread([this, paperStatus] {
      pollfd waiting{m_listener, POLLIN, 0};
      if (::poll(&waiting, 1, 10000) != 1) return;  // nobody printed: the test says so
      const int c = ::accept(m_listener, nullptr, nullptr);
      char buffer[4096];
      for (ssize_t n; (n = ::read(c, buffer, sizeof buffer)) > 0;) {
        received.append(buffer, int(n));
        if (received == PaperQuery) (void)::write(c, &paperStatus, 1);
      }
      ::close(c);
    });
  }
  ~TFakePrinter() { finish(); }
  // Waits for the sender to hang up; received is complete afterwards.
  void finish() {
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
    m_listener = -1;
  }
  int port = 0;
  QByteArray received;

private:
  int m_listener = -1;
  std::thread m_thread;
};

