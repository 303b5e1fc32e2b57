/*
 * Runs a loopback TCP proxy on a background thread that forwards connections to a target and can
 * refuse or black-hole them on demand. The constructor binds the listening port and creates a wake
 * pipe before it starts run(), so Port() is valid as soon as the object exists. Cut and Restore go
 * through apply(), which posts the wanted state under m_mutex, writes a byte to the pipe to
 * interrupt poll, and waits on m_applied until run() has applied it. Only run() accepts, forwards
 * and closes pair sockets, all while holding m_mutex.
 */
#include "tests/support/CutProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Resetting to -1 makes repeat calls harmless and lets m_listener < 0 mean "not listening".
void closeFd(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

TCutProxy::TCutProxy(const QString &targetHost, int targetPort) : m_host(targetHost), m_targetPort(targetPort) {
  if (::pipe(m_wake) != 0) throw std::runtime_error("pipe");
  listen();
  m_thread = std::thread([this] { run(); });
}

TCutProxy::~TCutProxy() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  (void)!::write(m_wake[1], "x", 1);
  // The thread is joined before any descriptor is closed, so run() never uses a closed one.
  m_thread.join();
  closeAll();
  closeFd(m_listener);
  closeFd(m_wake[0]);
  closeFd(m_wake[1]);
}

// Binds the same port again after a refusal (the first time, any free one).
void TCutProxy::listen() {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = loopback(m_port);
  if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listener, 64) != 0)
    throw std::runtime_error("the proxy cannot listen");
  socklen_t len = sizeof a;
  ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len);
  // Records the port actually bound, which after the first call is reused by every later listen.
  m_port = ntohs(a.sin_port);
}

void TCutProxy::Cut(NCut how) { apply(how == NCut::Refuse ? NState::Refuse : NState::BlackHole); }

void TCutProxy::Restore() { apply(NState::Open); }

int TCutProxy::Connections() {
  std::lock_guard lock(m_mutex);
  return m_connections;
}

void TCutProxy::apply(NState state) {
  std::unique_lock lock(m_mutex);
  m_wanted = state;
  // Each request gets a number, and run() sets m_done to the latest one, so one pass releases
  // every waiter; e.g. requests 1 and 2 both wake when m_done becomes 2.
  const unsigned request = ++m_requests;
  (void)!::write(m_wake[1], "x", 1);
  m_applied.wait(lock, [&] { return m_done >= request; });
}

void TCutProxy::closeAll() {
  for (TPair &p : m_pairs) {
    closeFd(p.client);
    closeFd(p.server);
  }
  m_pairs.clear();
  for (int &fd : m_held) closeFd(fd);
  m_held.clear();
}

void TCutProxy::accept() {
  int client = ::accept(m_listener, nullptr, nullptr);
  if (client < 0) return;
  // A black-holed client is accepted but never connected onward, so it waits with no answer.
  if (m_state == NState::BlackHole) {
    m_held.push_back(client);
    return;
  }
  int server = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(m_targetPort);
  ::inet_pton(AF_INET, m_host == "localhost" ? "127.0.0.1" : m_host.toLatin1().constData(), &a.sin_addr);
  // If the target refuses, both sockets are closed and the client sees its connection end.
  if (::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
    closeFd(server);
    closeFd(client);
    return;
  }
  m_pairs.push_back({client, server});
}

// Moves what from has to to; false when either side is closed.
bool TCutProxy::forward(int from, int to) {
  char buffer[65536];
  const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  for (ssize_t sent = 0; sent < n;) {
    // send may write only part, hence the loop; MSG_NOSIGNAL turns a closed peer into an error
    // instead of SIGPIPE.
    const ssize_t w = ::send(to, buffer + sent, n - sent, MSG_NOSIGNAL);
    if (w <= 0) return false;
    sent += w;
  }
  return true;
}

void TCutProxy::run() {
  for (;;) {
    {
      std::lock_guard lock(m_mutex);
      if (m_stop) return;
      if (m_done != m_requests) {
        if (m_wanted != NState::Open) {
          // Refused: every connection dropped and the port closed. Black-holed: the connections
          // stay, silent.
          if (m_wanted == NState::Refuse) {
            // With the listener closed, new connects to the port are refused by the system.
            closeAll();
            closeFd(m_listener);
          }
        } else {
          for (int &fd : m_held) closeFd(fd);
          m_held.clear();
          // Reopens on the same port, since m_port keeps the first bound value.
          if (m_listener < 0) listen();
        }
        m_state = m_wanted;
        m_done = m_requests;
        m_connections = int(m_pairs.size());
        m_applied.notify_all();
      }
    }
    // fds[0] is always the wake pipe, fds[1] the listener when open, then two entries per pair
    // from firstPair; while not Open, pairs are not polled, so their bytes wait in kernel buffers.
    std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
    if (m_listener >= 0) fds.push_back({m_listener, POLLIN, 0});
    const size_t firstPair = fds.size();
    if (m_state == NState::Open)
      for (const TPair &p : m_pairs) {
        fds.push_back({p.client, POLLIN, 0});
        fds.push_back({p.server, POLLIN, 0});
      }
    if (::poll(fds.data(), fds.size(), 1000) <= 0) continue;
    if (fds[0].revents) {
      char drain[64];
      (void)!::read(m_wake[0], drain, sizeof drain);
    }
    std::lock_guard lock(m_mutex);
    // A state change that arrived during poll is applied first, since the fds were built for the
    // old state.
    if (m_done != m_requests) continue;  // a cut or restore first
    if (m_listener >= 0 && (fds[1].revents & POLLIN)) accept();
    std::vector<TPair> kept;
    for (size_t i = 0; i < m_pairs.size(); ++i) {
      TPair &p = m_pairs[i];
      bool alive = true;
      // Pairs just added by accept() have no poll entries yet and are kept untouched until the
      // next pass.
      if (firstPair + 2 * i + 1 < fds.size()) {
        const pollfd &c = fds[firstPair + 2 * i], &s = fds[firstPair + 2 * i + 1];
        // A hangup or error also sets revents, and forward then returns false, so the pair is
        // closed and dropped.
        if (c.revents) alive = forward(p.client, p.server);
        if (alive && s.revents) alive = forward(p.server, p.client);
      }
      if (alive) {
        kept.push_back(p);
      } else {
        closeFd(p.client);
        closeFd(p.server);
      }
    }
    m_pairs.swap(kept);
    m_connections = int(m_pairs.size());
  }
}
