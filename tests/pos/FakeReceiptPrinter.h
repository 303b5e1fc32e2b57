#pragma once
// A receipt printer on a loopback port for the till's tests: it answers the paper query with the
// status byte it was given and keeps everything else it receives.

#include <QByteArray>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

inline const QByteArray PaperQuery("\x10\x04\x04", 3);
inline const QByteArray Kick("\x1bp\x00\x19\xfa", 5);

class TFakePrinter {
public:
  explicit TFakePrinter(char paperStatus) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(m_listener, reinterpret_cast<sockaddr *>(&a), length);
    ::listen(m_listener, 1);
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &length);
    port = ntohs(a.sin_port);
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

