/*
 * Runs work on a thread of its own and lets a process-wide waiter, set through SetLongWorkWaiter,
 * poll for its end.
 */
#include "data/LongWork.h"

#include <QThread>
#include <exception>
#include <memory>

namespace {
TLongWorkWaiter &waiter() {
  static TLongWorkWaiter w;
  return w;
}
}  // namespace

void SetLongWorkWaiter(TLongWorkWaiter w) { waiter() = std::move(w); }

void RunLongWork(const QString &caption, const std::function<void()> &work) {
  std::exception_ptr failure;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  thread->start();
  if (waiter()) waiter()(caption, [&] { return thread->isFinished(); });
  // Joined whatever the waiter did, so failure is read only after work has ended.
  thread->wait();
  if (failure) std::rethrow_exception(failure);
}
