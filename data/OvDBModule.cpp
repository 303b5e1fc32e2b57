// Statements and queries on a connection, stored-procedure calls, the shared connection's free
// functions and transactions.
#include "data/OvDBModule.h"

#include "data/AppPaths.h"
#include "data/OvDBClient.h"
#include "data/OvFunctions.h"

#include <QCoreApplication>
#include <errmsg.h>
#include <mysqld_error.h>

// Every connection sets this mode at start: with NO_BACKSLASH_ESCAPES a backslash inside a quoted
// literal is an ordinary character, and STRICT_TRANS_TABLES makes a too-long or wrongly typed
// value fail with an error instead of being cut with a warning.
const char *const SessionSqlMode = "NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";

TOvDB *OvDB = nullptr;

TOvDB::TOvDB(QObject *parent) : QObject(parent), FProc(std::make_unique<TOvStoredProc>(this)) {
  ServerTime = QDateTime::currentDateTime();
  SettingsFolder = ConfigPath.isEmpty() ? QCoreApplication::applicationDirPath() : ConfigPath;
  m_timer.setInterval(1000);
  // ServerTime is a local clock. GetServerTime sets it from the server, and this one-second tick
  // moves it forward between reads.
  connect(&m_timer, &QTimer::timeout, this, [this] { ServerTime = ServerTime.addSecs(1); });
  m_timer.start();
}

TOvDB::~TOvDB() { Disconnect(); }

QDateTime TOvDB::GetServerTime() {
  QVariant v = GetSQLValue("select current_timestamp", NFieldKind::fkDateTime);
  // A null or invalid timestamp keeps the previous ServerTime, so the ticking local value is
  // returned.
  if (v.toDateTime().isValid()) ServerTime = v.toDateTime();
  return ServerTime;
}

QVariant TOvDB::GetSQLValue(const QString &sql, NFieldKind kind) {
  TFetchedRows r = Fetch(sql);
  // Only the first column of the first row counts. An empty result gives a null value, which each
  // kind turns into its zero (empty text, 0, false, 0.0), while the time kinds stay null.
  QVariant v = r.rows.empty() || r.fields.isEmpty() ? QVariant() : r.rows.front().front();
  switch (kind) {
  case NFieldKind::fkString: return v.isNull() ? QString() : v.toString();
  case NFieldKind::fkInteger: return v.isNull() ? qlonglong(0) : v.toLongLong();
  case NFieldKind::fkBoolean: return v.isNull() ? false : v.toBool();
  case NFieldKind::fkFloat: return v.isNull() ? 0.0 : v.toDouble();
  case NFieldKind::fkDateTime:
  case NFieldKind::fkDate:
  case NFieldKind::fkTime:
    if (v.isNull()) return QVariant();
    // A date column arrives as a QDate and is widened to midnight of that day, so callers always
    // get a QDateTime.
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
  default: return v;
  }
}

void TOvDB::raiseLastError(const QString &sql) {
  // With no handle the error reads as a server gone away, the code the reconnect logic looks for.
  unsigned code = m_conn ? mysql_errno(m_conn) : CR_SERVER_GONE_ERROR;
  QString msg = m_conn ? QString::fromUtf8(mysql_error(m_conn)) : QString("MySQL server has gone away");
  // A cluster node cut off from the rest of its cluster refuses every statement until it is back;
  // nothing was done. It is treated as a server gone, so that the reconnect moves to another node.
  if (code == ER_UNKNOWN_COM_ERROR) code = CR_SERVER_GONE_ERROR;
  // Dropping the handle marks the session lost, so Connected() is false by the time the caller
  // catches the error.
  if ((code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST) && m_conn) connectionLost();
  throw EDatabaseError(code, msg, sql);
}

void TOvDB::query(const QString &sql) {
  if (!m_conn) throw EDatabaseError(CR_SERVER_GONE_ERROR, "MySQL server has gone away", sql);
  const QByteArray q = sql.toUtf8();
  ++m_roundTrips;
  if (mysql_real_query(m_conn, q.constData(), q.size()) != 0) raiseLastError(sql);
}

void TOvDB::drainResults(const QString &sql) {
  // Every result of a multi-statement text must be read before the next query.
  for (;;) {
    if (MYSQL_RES *res = mysql_store_result(m_conn)) mysql_free_result(res);
    else if (mysql_field_count(m_conn) != 0) raiseLastError(sql);
    else m_affected = mysql_affected_rows(m_conn);
    // mysql_next_result gives 0 when another result follows, -1 when none is left, and a positive
    // value when the next statement failed. Statements after a failed one do not run.
    int next = mysql_next_result(m_conn);
    if (next == -1) break;
    if (next > 0) raiseLastError(sql);
  }
}

void TOvDB::Execute(const QString &sql) {
  query(sql);
  drainResults(sql);
}

// Only the first result set is handed to read, but every later one is still read and freed so the
// handle is ready for the next query. An error in a later statement is raised even after the first
// was read.
template <typename TReader> void TOvDB::fetchFirst(const QString &sql, TReader read) {
  query(sql);
  bool have = false;
  for (;;) {
    MYSQL_RES *res = mysql_store_result(m_conn);
    if (res) {
      if (!have) {
        read(res);
        have = true;
      }
      mysql_free_result(res);
    } else if (mysql_field_count(m_conn) != 0) {
      raiseLastError(sql);
    }
    int next = mysql_next_result(m_conn);
    if (next == -1) break;
    if (next > 0) raiseLastError(sql);
  }
}

TFetchedRows TOvDB::Fetch(const QString &sql) {
  TFetchedRows out;
  fetchFirst(sql, [&out](MYSQL_RES *res) { out = ReadResult(res); });
  return out;
}

TPackedRows TOvDB::FetchPacked(const QString &sql) {
  TPackedRows out;
  fetchFirst(sql, [&out](MYSQL_RES *res) { out = ReadPacked(res); });
  return out;
}

// Each result set with columns is kept, in statement order. Statements without rows add nothing
// and only update m_affected.
std::vector<TPackedRows> TOvDB::FetchPackedResults(const QString &sql) {
  query(sql);
  std::vector<TPackedRows> out;
  for (;;) {
    if (MYSQL_RES *res = mysql_store_result(m_conn)) {
      out.push_back(ReadPacked(res));
      mysql_free_result(res);
    } else if (mysql_field_count(m_conn) != 0) {
      raiseLastError(sql);
    } else {
      m_affected = mysql_affected_rows(m_conn);
    }
    const int next = mysql_next_result(m_conn);
    if (next == -1) break;
    if (next > 0) raiseLastError(sql);
  }
  return out;
}

quint64 TOvDB::LastInsertId() const { return m_conn ? mysql_insert_id(m_conn) : 0; }

QString TOvDB::SqlLiteral(const QVariant &value) {
  if (value.isNull() || !value.isValid()) return "null";
  switch (value.typeId()) {
  case QMetaType::Bool: return value.toBool() ? "1" : "0";
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    return value.toString();
  case QMetaType::Double: case QMetaType::Float: return FloatToText(value.toDouble());
  case QMetaType::QDate: return QuoteText(value.toDate().toString("yyyy-MM-dd"));
  case QMetaType::QDateTime: return QuoteText(value.toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
  case QMetaType::QTime: return QuoteText(value.toTime().toString("HH:mm:ss"));
  case QMetaType::QByteArray: {
    QByteArray b = value.toByteArray();
    // Bytes become a hex literal: 0x01 0xFF gives X'01ff'. An empty array becomes ''.
    return b.isEmpty() ? QString("''") : "X'" + QString::fromLatin1(b.toHex()) + "'";
  }
  default: return QuoteText(value.toString());
  }
}

const QVector<bool> &TOvDB::ProcedureOutFlags(const QString &procedure) {
  const QString key = Database.toLower() + '.' + procedure.toLower();
  auto it = m_outFlags.find(key);
  if (it == m_outFlags.end()) {
    TFetchedRows r = Fetch(
      "select parameter_mode from information_schema.parameters where specific_schema=database() and "
      "specific_name=" + QuoteText(procedure) + " and routine_type='PROCEDURE' order by ordinal_position");
    QVector<bool> flags;
    // true marks any mode but IN (OUT or INOUT). A procedure with no parameters caches an empty
    // list.
    for (const auto &row : r.rows) flags.push_back(row[0].toString().toUpper() != "IN");
    it = m_outFlags.insert(key, flags);
  }
  return *it;
}

// ---------------------------------------------------------------------------------------------

void TOvStoredProc::Close() { Params.clear(); }

void TOvStoredProc::ExecProc() {
  const QVector<bool> &flags = m_db->ProcedureOutFlags(ProcedureName);
  while (Params.size() < flags.size()) Params.push_back(QVariant());
  QStringList args, outs;
  for (int i = 0; i < flags.size(); ++i) {
    if (flags[i]) {
      // Each out place takes a session variable named by position: the third parameter gets @_p2.
      // An INOUT value in Params is not passed in.
      args << QString("@_p%1").arg(i);
      outs << QString("@_p%1").arg(i);
    } else {
      args << TOvDB::SqlLiteral(Params[i]);
    }
  }
  // Backticks are stripped so the name cannot close its quoted identifier.
  QString sql = "CALL `" + QString(ProcedureName).remove('`') + "`(" + args.join(", ") + ")";
  if (outs.isEmpty()) {
    m_db->Execute(sql);
    return;
  }
  TFetchedRows r = m_db->Fetch(sql + "; SELECT " + outs.join(", "));
  for (int i = 0, o = 0; i < flags.size(); ++i)
    if (flags[i]) Params[i] = r.rows.empty() ? QVariant() : r.rows.front()[o++];
}

// ---------------------------------------------------------------------------------------------

bool ExecSQL(const QString &sql) {
  // Without the shared object nothing runs and false is returned. Errors from Execute still
  // propagate as exceptions.
  if (!OvDB) return false;
  OvDB->Execute(sql);
  return true;
}

QVariant GetSQLValue(const QString &sql, NFieldKind kind) { return OvDB->GetSQLValue(sql, kind); }

TDbTransaction::TDbTransaction(TOvDB *db) : m_db(db) { m_db->Execute("START TRANSACTION"); }

TDbTransaction::~TDbTransaction() {
  // No rollback is sent after Commit, or once the connection is gone.
  if (m_done || !m_db->Connected()) return;
  try {
    // Errors are swallowed because a destructor must not throw while the stack unwinds.
    m_db->Execute("ROLLBACK");
  } catch (const std::exception &) {
    // A connection lost mid-transaction has rolled back on the server already.
  }
}

void TDbTransaction::Commit() {
  m_db->Execute("COMMIT");
  // m_done is set only after COMMIT succeeds. If COMMIT throws, the destructor still tries a
  // rollback.
  m_done = true;
}
