#pragma once
// The data module: the one shared database connection and its settings, the server clock,
// statement and query routines, stored-procedure calls and the translation of database errors.
// TOvDB is written in parts: OvDBModule.cpp (statements), OvDBConnection.cpp (connect, failover,
// reconnect, ping), OvDBSettings.cpp (setting.ini and the server list), OvDBReaders.cpp (reader
// connections of row streams), OvDBErrors.cpp (errors in the user's words), OvDBBackup.cpp.

#include "data/FetchedRows.h"

#include <QDateTime>
#include <QHash>
#include <QVector>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

struct st_mysql;
typedef struct st_mysql MYSQL;
class TRowStream;

// An error reported by the server or the client library. Code is the MySQL error number.
class EDatabaseError : public std::runtime_error {
public:
  EDatabaseError(unsigned code, const QString &message, const QString &sql = {})
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message), m_sql(sql) {}
  unsigned code() const { return m_code; }
  QString message() const { return m_message; }
  QString sql() const { return m_sql; }
private:
  unsigned m_code;
  QString m_message;
  QString m_sql;
};

// The session's sql_mode: quotes doubled are the only escaping the program does, so backslashes
// must be plain characters; double quotes stay string quotes and GROUP BY stays lenient.
extern const char *const SessionSqlMode;

class TOvDB;

// What a restore needs of the program's database, given by the schema scripts (RestoreSchema()):
// what a database lacks to be a complete one of this program (empty when nothing); how the restored
// database's tables are brought up to this version, as a connect would, and a fresh database of this
// version made to compare it with (prepareCheck); and how the live database gets back its
// stock-balance triggers when a restore gives up after dropping them.
struct TRestoreSchema {
  std::function<QStringList(TOvDB *db, const QString &database)> missingParts;
  std::function<void(TOvDB *db)> applyKeys;
  std::function<void(TOvDB *db, const QString &restored, const QString &fresh)> prepareCheck;
};

// Progress of a backup or restore: called often with the part done (0 to 100); false asks to stop.
using TProgress = std::function<bool(int percent)>;

// How a restore treats the workstations and the person who started it.
struct TRestoreOptions {
  TProgress progress;
  // Asked with the other connections to the database ("user@computer"); true restores anyway. None
  // given: a restore is refused while another workstation is connected.
  std::function<bool(const QStringList &others)> confirmOthers;
  // Connections of this program to the database (their ids), not counted as other workstations.
  QList<quint64> ownConnections;
};

// Calls a stored procedure: set ProcedureName and the IN parameters, ExecProc, read OUT parameters.
class TOvStoredProc {
public:
  explicit TOvStoredProc(TOvDB *db) : m_db(db) {}
  QString ProcedureName;
  QVariantList Params;  // one entry per parameter of the procedure, in order
  void Close();
  void ExecProc();
  QVariant Param(int index) const { return index < Params.size() ? Params[index] : QVariant(); }
private:
  TOvDB *m_db;
};

class TOvDB : public QObject {
  Q_OBJECT
public:
  explicit TOvDB(QObject *parent = nullptr);
  ~TOvDB() override;

  // Connection settings.
  QString HostName;
  int Port = 3306;
  QString User;
  QString Password;
  QString Database = "qv_velmorav2";  // the database a new installation proposes
  // Seconds a statement's answer (or the sending of it) may take before the connection is given up
  // as lost (2013); a server that stops answering never holds the program longer. Read at Connect.
  int ReadTimeout = 30;
  // Seconds a connection may take to be made (at most ReadTimeout). Read at Connect.
  int ConnectTimeout = 5;
  // The other servers of a cluster, each "host" or "host:port" (the port defaults to Port). A
  // connection goes to the first of HostName and these that answers; setting.ini keeps them,
  // comma separated, in "serverlain".
  QStringList OtherServers;
  // The servers of a comma separated list, blanks dropped.
  static QStringList ServerList(const QString &text);

  // setting.ini: folder (default: the user's configuration folder, ConfigPath) and file name.
  QString SettingsFolder;
  QString SettingsFileName = "setting.ini";
  QString SettingsFile() const;

  QDateTime ServerTime;
  std::unique_ptr<TOvStoredProc> FProc;

  // False when setting.ini is missing or unusable; SettingsProblem() then says why.
  bool LoadDBSetting();
  QString SettingsProblem() const { return m_settingsProblem; }
  void SaveDBSetting(const QString &fileName = {});
  bool Connect();
  bool ConnectTo(const QString &host, int port, const QString &user, const QString &password,
                 const QString &database);
  // A second connection to the server and the current database this one is on, with the same
  // account, that waits readTimeout seconds for an answer: for work that may take longer than this
  // one waits (counting a big shop's figures anew) without giving this one up.
  std::unique_ptr<TOvDB> Alongside(int readTimeout);
  void Disconnect();
  bool Connected() const { return m_conn != nullptr; }
  // Closes and opens the connection with the same settings (after a lost connection), trying the
  // servers after the one it was on first and that one last.
  bool Reconnect();
  // True once the server went away under an open connection, until the next Connect or Disconnect
  // succeeds (a failed Reconnect leaves it set).
  bool ConnectionLost() const { return m_lost; }
  // One cheap round trip on an idle connection; a dead server closes the connection (as a failed
  // query does) and gives false.
  bool Ping();
  // Safe from any thread: a statement waiting for the server's answer on this connection gives up
  // at once (2013), as does the next one; the connection is then lost. For a watcher that knows the
  // server is gone sooner than the statement's own timeout would tell.
  void Interrupt();
  // "host:port" of the server the connection is on; empty when not connected.
  QString ServerInUse() const;
  // HostName:Port first, then OtherServers.
  struct TServer { QString host; int port; };
  QVector<TServer> Servers() const;

  QDateTime GetServerTime();
  QVariant GetSQLValue(const QString &sql, NFieldKind kind = NFieldKind::fkVariant);

  // Runs statements (several separated by ';' are allowed) and drains every result.
  void Execute(const QString &sql);
  // Runs a query and fetches its first result set.
  TFetchedRows Fetch(const QString &sql);
  // The same, with the rows kept packed (what data sets hold).
  TPackedRows FetchPacked(const QString &sql);
  // Runs statements and fetches every result set they give, in order (statements without rows give
  // none): a change and what it changed, read in one round trip.
  std::vector<TPackedRows> FetchPackedResults(const QString &sql);
  // Runs a query on a reader connection of its own (this connection's server, user and database;
  // reused by the next stream once a stream has read to its end) and hands its rows over as they
  // arrive, so a long list does not hold this connection. Raises EDatabaseError when the reader
  // cannot connect or the query fails.
  std::unique_ptr<TRowStream> OpenStream(const QString &sql);
  // A connection of its own to the server, user and database this one is on, for work beside it (a
  // stream's reader, a page warmer); the caller closes it with mysql_close. Raises EDatabaseError.
  MYSQL *OpenSideConnection(unsigned long clientFlags);
  quint64 LastInsertId() const;
  quint64 AffectedRows() const { return m_affected; }
  // Database round trips since start; benchmarks read it.
  quint64 RoundTrips() const { return m_roundTrips; }
  MYSQL *Handle() const { return m_conn; }
  // Which parameters of a stored procedure are OUT, read once per procedure from the catalogue.
  const QVector<bool> &ProcedureOutFlags(const QString &procedure);

  // Backup with mysqldump (compressed into fileName + ".qvb" when compress) and restore of a ".qvb"
  // or ".sql" file with mysql. The password reaches the programs through their environment. A restore
  // loads the file under an account of its own whose rights cover only the scratch database (or, when
  // the restoring account may not make accounts, only a file that names no other database).
  // A program that cannot start or fails raises EOvError with its message. RestoreDB returns false
  // and does nothing for a file of another type.
  // The archive also records the rows of every table of the dump (checked by a restore). A backup
  // stopped through progress raises EAbort and leaves no file.
  bool BackupDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                const QString &database, int port, bool compress, const TProgress &progress = {});
  // schema: what the restore checks the loaded backup against and repairs the live database with.
  // A restore stopped through options.progress before the swap leaves the live database as it was
  // and raises EOvError saying so.
  bool RestoreDB(const QString &fileName, const QString &host, const QString &user, const QString &password,
                 const QString &database, int port, const TRestoreSchema &schema,
                 const TRestoreOptions &options = {});
  // The backup folder of setting.ini (section "backup", key "directory"); default setting.ini's folder.
  QString BackupFolder() const;
  void SaveBackupFolder(const QString &folder);
  // <folder>/<server>_<port>_<database>_<yyyymmdd_HHnn>.sql
  static QString BackupFileName(const QString &folder, const QString &server, int port, const QString &database,
                                const QDateTime &at);

  // Writes a value as an SQL literal: null, plain numbers, quoted text and dates, hex bytes.
  static QString SqlLiteral(const QVariant &value);

signals:
  void connectionChanged(bool connected);

private:
  friend class TRowStream;
  template <typename TReader> void fetchFirst(const QString &sql, TReader read);
  MYSQL *takeReader(bool *pooled);
  void dropReaders();
  void returnReader(MYSQL *reader, quint64 generation);
  // Connects to the servers in turn starting at the first-th; raises the most telling error when
  // none answers.
  bool connectFrom(int first);
  // A new connection to server with this connection's user and database; raises EDatabaseError.
  MYSQL *connectTo(const TServer &server, unsigned long clientFlags);
  void open(const TServer &server);
  void query(const QString &sql);
  [[noreturn]] void raiseLastError(const QString &sql);
  void drainResults(const QString &sql);
  void connectionLost();
  // Opens and closes m_conn, keeping the socket Interrupt() shuts.
  void setHandle(MYSQL *conn);
  void closeHandle();
  MYSQL *m_conn = nullptr;
  std::mutex m_socketMutex;
  int m_socket = -1;
  bool m_lost = false;
  int m_server = 0;  // the index in Servers() of the server last connected to
  QTimer m_timer;
  quint64 m_roundTrips = 0;
  quint64 m_affected = 0;
  QHash<QString, QVector<bool>> m_outFlags;
  QString m_settingsProblem;
  std::vector<MYSQL *> m_readers;  // idle reader connections of streams
  quint64 m_generation = 0;        // counts connections, so a stream's reader outliving one is closed
};

extern TOvDB *OvDB;

// The server could not be reached, went away, or cannot serve now (a cluster node cut off from its
// cluster): an error about the connection, not about the statement.
bool ServerUnreachable(unsigned code);

// Statements and queries on the shared connection (the data-set ones are in data/DataSetQueries.h).
bool ExecSQL(const QString &sql);
QVariant GetSQLValue(const QString &sql, NFieldKind kind = NFieldKind::fkVariant);

// The Indonesian message for a database error followed by the server's text, or empty when e is
// not one (for logs and the command line).
QString DBErrorMessage(const std::exception &e);
// The same in two parts: the Indonesian sentence a user reads first, and the server's own text
// with its error number as the detail (empty where the sentence says all).
QString DBErrorSentence(const std::exception &e);
QString DBErrorDetail(const std::exception &e);
// Why db could not connect, in the user's words: the server does not answer, the account or its
// password is refused, the database is missing...
QString ConnectFailureMessage(const std::exception &e, const TOvDB &db);

// Begins a transaction on construction; rolls it back on destruction unless committed.
class TDbTransaction {
public:
  explicit TDbTransaction(TOvDB *db = OvDB);
  ~TDbTransaction();
  void Commit();
  TDbTransaction(const TDbTransaction &) = delete;
  TDbTransaction &operator=(const TDbTransaction &) = delete;
private:
  TOvDB *m_db;
  bool m_done = false;
};
