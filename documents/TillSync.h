#pragma once
// The till's link with the server while it sells: a thread with a connection of its own that twice a
// second learns whether the server answers within a short bound, sends the sales rung up while it
// did not (oldest first, each exactly once: OfflineSend.h), and keeps the till's catalogue
// (TillCatalog.h) and block of sale numbers (NumberBlock.h) ready for the next time it does not.
// When the server stops answering it interrupts the till's own connection, so that a statement
// waiting there gives up at once and the till goes on offline instead of hanging.

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>

class QThread;
class TOvDB;

struct TTillLinkState {
  bool up = true;        // the server answered the last time it was asked
  int waiting = 0;       // sales rung up offline, not on the server yet
  int refused = 0;       // sales the server refused (kept aside with the reason)
  bool catalogue = false;  // the till's copy of the catalogue has been loaded
  int numbers = 0;       // sale numbers the till holds for selling offline
  QString problem;       // the last error that was not the server being unreachable
  int rounds = 0;        // rounds the thread has finished, counting
};

class TTillSync {
public:
  struct TOptions {
    // How often the server is asked, and how long its answer may take: a server that dies is noticed
    // within their sum, well inside 3 s.
    int intervalMs = 500;
    int timeoutS = 2;
    int catalogueMs = 3000;  // how often the catalogue is brought up to date
    // Numbers held for selling offline: enough for hours of a busy till without the server, drawn
    // again while it answers once half are used. The rest goes back at the shift's close.
    int blockSize = 200, blockLow = 100;
  };
  // till: the connection the till sells through (its settings are copied; Interrupt is the only call
  // made on it from the thread). storeFile: the workstation's local store.
  TTillSync(TOvDB *till, const QString &storeFile, const QString &workstation);
  TTillSync(TOvDB *till, const QString &storeFile, const QString &workstation, const TOptions &options);
  // Gives back the numbers no sale used when the server answers (within a few seconds), then stops.
  ~TTillSync();
  TTillSync(const TTillSync &) = delete;
  TTillSync &operator=(const TTillSync &) = delete;

  TTillLinkState State() const;
  // A sale was queued, or the till wants an answer soon: the thread goes round at once.
  void Wake();
  // Waits until no sale is waiting, the server being reachable, or until ms have passed; true when
  // none is waiting.
  bool WaitSent(int ms);
  // Gives back the numbers of the blocks held (at the end of a shift) once the queue is sent; a new
  // block is drawn on the next round. Waits up to ms; true when they were given back.
  bool ReturnNumbers(int ms);

private:
  void run();
  void round();
  void publish(const TTillLinkState &state);
  TOvDB *m_till;
  QString m_storeFile, m_workstation;
  TOptions m_options;
  // The till's connection settings, read when made.
  QString m_host, m_user, m_password, m_database, m_settingsFolder;
  int m_port = 3306;
  QStringList m_otherServers;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  TTillLinkState m_state;
  bool m_stop = false, m_wake = false, m_closing = false;
  int m_returnRequests = 0, m_returned = 0;
  std::unique_ptr<QThread> m_thread;
};
