#pragma once
// Writes a file's cached data through to the disk (fdatasync) on a thread of its own. Data written
// to a file is safe from a crash of the program as soon as the write returns; only a power cut or a
// crash of the system can still take it. A writer that needs its data through a power cut only at
// some moments asks for a sync after each write and waits for it only then, so that the disk's
// flush time (milliseconds here) is not spent while the user waits.

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class TBackgroundSync {
public:
  explicit TBackgroundSync(QString fileName);
  ~TBackgroundSync();  // finishes the sync under way and any asked for
  TBackgroundSync(const TBackgroundSync &) = delete;
  TBackgroundSync &operator=(const TBackgroundSync &) = delete;

  // What was written to the file so far is to reach the disk; returns at once with the request's
  // number.
  std::uint64_t Request();
  // Returns once what was written before request number `request` (by default the last) is on the
  // disk; at once when it is already.
  void Wait(std::uint64_t request = UINT64_MAX);

private:
  void run();
  const QString m_fileName;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::uint64_t m_requested = 0;
  std::uint64_t m_done = 0;
  bool m_stop = false;
  std::thread m_thread;
};
