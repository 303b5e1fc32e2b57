#pragma once
// A read that may run for minutes (a report over a year of a big shop). It runs on a connection and
// a thread of its own, so the screen stays alive, the shared connection stays free, and the read
// can be cancelled. Its connection waits long for the answer: the shared one takes a server that is
// silent for ReadTimeout seconds for gone, which a long report is not.

#include "data/FetchedRows.h"

#include <QString>
#include <atomic>
#include <exception>
#include <memory>

class QThread;
class TOvDB;

class TLongQuery {
public:
  // Seconds the read may take before its connection is given up.
  static constexpr int AnswerSeconds = 3600;

  // Reads beside `like` (its server, account and database), not yet started.
  TLongQuery(TOvDB &like, QString sql);
  ~TLongQuery();  // cancels a read still running and waits for its thread
  TLongQuery(const TLongQuery &) = delete;
  TLongQuery &operator=(const TLongQuery &) = delete;

  // Connects (here) and starts the read on its thread.
  void Start();
  bool Finished() const { return m_finished; }
  // Stops the read on the server (its connection killed through a short connection beside `like`);
  // the thread ends soon after.
  void Cancel();
  // The rows once finished; the read's error rethrown (EDatabaseError) when it failed, EAbort when
  // it was cancelled.
  TPackedRows TakeRows();

private:
  TOvDB &m_like;
  QString m_sql;
  std::unique_ptr<TOvDB> m_db;
  qulonglong m_connectionId = 0;
  std::unique_ptr<QThread> m_thread;
  std::atomic<bool> m_finished{false}, m_cancelled{false};
  TPackedRows m_rows;
  std::exception_ptr m_failure;
};
