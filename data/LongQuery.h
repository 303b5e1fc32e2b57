#pragma once
// A read that may run for minutes (a report over a year of a big shop). It runs on a connection and
// a thread of its own, so the screen stays alive, the shared connection stays free, and the read
// can be cancelled. Its connection waits long for the answer: the shared one takes a server that is
// silent for ReadTimeout seconds for gone, which a long report is not.

#include "data/FetchedRows.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

class QThread;
class TOvDB;

class TLongQuery {
public:
  // Seconds the read may take before its connection is given up.
  static constexpr int AnswerSeconds = 3600;

  // Connects like `like` (its servers, user, database), not yet started.
  TLongQuery(const TOvDB &like, QString sql);
  ~TLongQuery();  // cancels a read still running and waits for its thread
  TLongQuery(const TLongQuery &) = delete;
  TLongQuery &operator=(const TLongQuery &) = delete;

  void Start();
  bool Finished() const { return m_finished; }
  // Stops the read on the server (its connection killed through a short connection of its own);
  // the thread ends soon after.
  void Cancel();
  bool Cancelled() const { return m_cancelled; }
  // The rows once finished; the read's error rethrown (EDatabaseError) when it failed, EAbort when
  // it was cancelled.
  TPackedRows TakeRows();

private:
  void run();
  void killOnServer();

  // The connection settings, copied: the thread must not read the shared connection's.
  QString m_host, m_user, m_password, m_database;
  int m_port = 0;
  QStringList m_otherServers;
  QString m_sql;
  std::unique_ptr<QThread> m_thread;
  std::atomic<bool> m_finished{false}, m_cancelled{false};
  std::mutex m_lock;        // guards m_connectionId and m_server
  qulonglong m_connectionId = 0;
  QString m_server;         // "host:port" the read runs on
  TPackedRows m_rows;
  std::exception_ptr m_failure;
};
