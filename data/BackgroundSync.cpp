/*
 * Keeps a request counter and a done counter under one mutex: Request raises the first, the worker
 * thread syncs the file and raises the second, and Wait sleeps until the done count reaches its
 * number.
 */
#include "data/BackgroundSync.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// The thread is started last, after every member it reads.
TBackgroundSync::TBackgroundSync(QString fileName) : m_fileName(std::move(fileName)), m_thread([this] { run(); }) {}

TBackgroundSync::~TBackgroundSync() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

std::uint64_t TBackgroundSync::Request() {
  std::uint64_t request;
  {
    std::lock_guard lock(m_mutex);
    request = ++m_requested;
  }
  m_changed.notify_all();
  return request;
}

void TBackgroundSync::Wait(std::uint64_t request) {
  std::unique_lock lock(m_mutex);
  // The default UINT64_MAX becomes the latest request, so Wait cannot block on a number never
  // issued.
  const std::uint64_t asked = std::min(request, m_requested);
  m_changed.wait(lock, [&] { return m_done >= asked; });
}

void TBackgroundSync::run() {
  const QByteArray path = QFile::encodeName(m_fileName);
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [&] { return m_stop || m_requested > m_done; });
    // On stop, pending requests are still synced before the thread ends.
    if (m_requested == m_done) return;  // stopping with nothing left to sync
    // Requests made during this sync stay pending and start another pass.
    const std::uint64_t target = m_requested;
    lock.unlock();
    // Opened afresh each time: the file may be made anew between syncs. No file: nothing to sync.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
    lock.lock();
    m_done = target;
    m_changed.notify_all();
  }
}
