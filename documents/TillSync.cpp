/*
 * Runs the till's link on a thread of its own, which builds a separate connection from the
 * settings copied at construction, so the till's connection is only ever interrupted from there.
 * Each round publishes the counts, waits out the interval unless woken, then connects or pings,
 * sends queued sales and offline shift closes, gives back or tops up sale numbers, and refreshes
 * the catalogue. The state, the wake, stop and closing flags and the return counters are shared
 * under m_mutex, and m_changed wakes both the thread and callers waiting on it. The destructor
 * marks closing, asks for the numbers back, then stops the thread and joins it.
 */
#include "documents/TillSync.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/KasirShiftDoc.h"
#include "documents/LocalStore.h"
#include "documents/NumberBlock.h"
#include "documents/OfflineSend.h"
#include "documents/TillCatalog.h"

#include <QElapsedTimer>
#include <QThread>
#include <errmsg.h>


// Delegates with the default options: 500 ms rounds, 2 s read timeout.
TTillSync::TTillSync(TOvDB *till, const QString &storeFile, const QString &workstation)
  : TTillSync(till, storeFile, workstation, TOptions{}) {}

TTillSync::TTillSync(TOvDB *till, const QString &storeFile, const QString &workstation, const TOptions &options)
  : m_till(till), m_storeFile(storeFile), m_workstation(workstation), m_options(options), m_host(till->HostName),
    m_user(till->User), m_password(till->Password), m_database(till->Database),
    m_settingsFolder(till->SettingsFolder), m_port(till->Port), m_otherServers(till->OtherServers) {
  // The thread starts only after every member is set in the initializer list, because run reads
  // them; it captures this, so the destructor must join it before the members go.
  m_thread.reset(QThread::create([this] { run(); }));
  m_thread->start();
}

TTillSync::~TTillSync() {
  {
    // No new block once the program closes: the numbers given back now are the last.
    std::lock_guard lock(m_mutex);
    m_closing = true;
  }
  // Waits at most 10 s, and not at all once the server is known to be down, since that wait also
  // ends when up is false.
  ReturnNumbers(10000);
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread->wait();
}

TTillLinkState TTillSync::State() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

void TTillSync::Wake() {
  {
    std::lock_guard lock(m_mutex);
    m_wake = true;
  }
  m_changed.notify_all();
}

bool TTillSync::WaitSent(int ms) {
  // Waking first lets a sale that was just queued go out now rather than after the interval.
  Wake();
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_state.waiting == 0; });
}

bool TTillSync::ReturnNumbers(int ms) {
  std::unique_lock lock(m_mutex);
  // Each call takes a ticket: the thread sets m_returned to the highest request it has seen, so
  // two calls taking 1 and 2 before one round are both served when that round sets it to 2.
  const int wanted = ++m_returnRequests;
  m_wake = true;
  m_changed.notify_all();
  // A server known to be down is not waited for: the numbers go back the next time it answers.
  m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_returned >= wanted || m_stop || !m_state.up; });
  return m_returned >= wanted;
}

void TTillSync::publish(const TTillLinkState &state) {
  {
    std::lock_guard lock(m_mutex);
    m_state = state;
  }
  // Notified after the lock is released, so waiters wake without contending for it.
  m_changed.notify_all();
}

void TTillSync::run() {
  TOvDB db;
  db.HostName = m_host;
  db.Port = m_port;
  db.User = m_user;
  db.Password = m_password;
  db.Database = m_database;
  db.OtherServers = m_otherServers;
  db.SettingsFolder = m_settingsFolder;
  // The read timeout bounds each ping or statement, so a dead server is noticed within one
  // interval plus this timeout.
  db.ReadTimeout = m_options.timeoutS;
  const QString key = TLocalStore::DatabaseKey(&db);
  TTillCatalog catalogue(&db, m_storeFile);
  TNumberBlock numbers(&db, m_storeFile);
  TOfflineQueue queue(m_storeFile, key);
  // Starts from the published state, so up and rounds carry on from what callers last saw.
  TTillLinkState state = State();
  QElapsedTimer sinceCatalogue;
  bool catalogueDue = true;
  for (;;) {
    // Counts are refreshed before each wait, so WaitSent checks what the queue holds now.
    state.waiting = queue.Waiting();
    state.refused = queue.Refused();
    state.numbers = numbers.Remaining();
    state.catalogue = catalogue.Versi() >= 0;
    publish(state);
    {
      std::unique_lock lock(m_mutex);
      if (m_stop) return;
      // Read before waiting: a return already asked for skips the wait altogether.
      const bool returnWanted = m_returnRequests > m_returned;
      m_changed.wait_for(lock, std::chrono::milliseconds(m_options.intervalMs),
                         [&] { return m_stop || m_wake || returnWanted; });
      // Cleared, so one Wake brings one early round.
      m_wake = false;
      if (m_stop) return;
    }
    try {
      // The first round connects and later ones ping; a failed ping is raised as the server-lost
      // error so that it takes the unreachable path below.
      if (!db.Connected()) db.Connect();
      else if (!db.Ping()) throw EDatabaseError(CR_SERVER_LOST, "Lost connection to server");
      state.up = true;
      state.problem.clear();
      // Oldest first, each on its own: a refused one waits aside with its reason.
      while (const auto sale = queue.Oldest()) {
        try {
          const TSentSale sent = SendQueuedSale(&db, *sale, m_workstation);
          queue.MarkSent(sale->urut, sent.storedAs);
        } catch (const EDatabaseError &e) {
          if (ServerUnreachable(e.code())) throw;
          queue.MarkRefused(sale->urut, DBErrorMessage(e));
        } catch (const EOvError &e) {
          queue.MarkRefused(sale->urut, e.message());
        }
        state.waiting = queue.Waiting();
        state.refused = queue.Refused();
        publish(state);
      }
      // A shift closed offline, once the sales rung up before it are on the server.
      while (const auto close = queue.OldestShiftClose()) {
        try {
          TKasirShift(&db).CloseOffline(close->idshift, close->kasHitung, close->iduser, close->waktu);
          queue.MarkShiftClose(close->idshift, true);
        } catch (const EDatabaseError &e) {
          if (ServerUnreachable(e.code())) throw;
          queue.MarkShiftClose(close->idshift, false, DBErrorMessage(e));
        } catch (const EOvError &e) {
          queue.MarkShiftClose(close->idshift, false, e.message());
        }
      }
      int returnWanted;
      bool closing;
      {
        std::lock_guard lock(m_mutex);
        returnWanted = m_returnRequests;
        closing = m_closing;
      }
      // Giving numbers back wins over a top-up; a new block is drawn on a later round.
      if (returnWanted > m_returned) {
        numbers.ReturnUnused();
        std::lock_guard lock(m_mutex);
        m_returned = returnWanted;
      } else if (!closing) {
        numbers.TopUp(m_options.blockLow, m_options.blockSize);
      }
      // The first round that reaches the server loads the catalogue; after that, a refresh every
      // catalogueMs (3000 ms by default).
      if (catalogueDue || sinceCatalogue.elapsed() >= m_options.catalogueMs) {
        catalogue.Refresh();
        sinceCatalogue.start();
        catalogueDue = false;
      }
    } catch (const EDatabaseError &e) {
      if (ServerUnreachable(e.code())) {
        // Told before the till's statement is stopped, so that the till does not try to reconnect.
        if (state.up) {
          state.up = false;
          publish(state);
          m_till->Interrupt();
        }
        // Disconnecting makes the next round reconnect through Connect instead of pinging.
        db.Disconnect();
      } else {
        // Any other database error keeps up as it was and records the message, which the next
        // successful round clears.
        state.problem = DBErrorMessage(e);
      }
    } catch (const std::exception &e) {
      const auto *ov = dynamic_cast<const EOvError *>(&e);
      state.problem = ov ? ov->message() : QString::fromUtf8(e.what());
    }
    // Counts every pass, failed ones included; the new count is published at the top of the next
    // pass.
    ++state.rounds;
  }
}
