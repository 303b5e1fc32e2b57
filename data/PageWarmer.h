#pragma once
// Has the server read into its memory the index pages a coming statement will need while the user
// is still busy: one query per batch of keys, on a connection of its own, sent without waiting for
// its answer, which is thrown away. A till's save then finds its items' stock cards in memory
// instead of reading them from disk while the customer waits.
//
// Keys go out once the program is back in its event loop, so what the user waits for (a scanned
// line on the screen) comes first; keys given while the last query still runs go out together once
// it has answered. Warming never raises and never waits for the server (but in Finish). A
// connection that fails is dropped; one that cannot be made is not tried again for a minute.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

struct st_mysql;
class TOvDB;

class TPageWarmer {
public:
  // sqlFor: the query that reads the pages of a batch of keys.
  TPageWarmer(TOvDB *db, std::function<QString(const QStringList &keys)> sqlFor);
  ~TPageWarmer();
  TPageWarmer(const TPageWarmer &) = delete;
  TPageWarmer &operator=(const TPageWarmer &) = delete;

  void Warm(const QString &key);
  // Waits until every key given has been warmed.
  void Finish();
  // Sends the keys still waiting now, without waiting for the answer, in descending order: a
  // statement about to read the same pages in ascending key order (a save, item by item) then
  // meets the warmer halfway instead of waiting for each page alone. Nothing when the last query
  // is still running (it warms what the statement needs first).
  void Hurry();

private:
  void step();            // sends the keys waiting once the last query has answered
  bool answered() const;  // the last query's answer has arrived (or the connection broke)
  void collect();         // reads and drops the last query's answer
  void send();            // sends the keys waiting
  void drop();            // closes the connection after a failure

  TOvDB *m_db;
  std::function<QString(const QStringList &)> m_sqlFor;
  st_mysql *m_conn = nullptr;
  bool m_sent = false;
  QStringList m_waiting;
  QElapsedTimer m_connectFailed;  // valid after a failed connect
  QTimer m_timer;
};
