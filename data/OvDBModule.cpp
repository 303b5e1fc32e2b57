#include "data/OvDBModule.h"

#include "data/AppPaths.h"
#include "data/OvFunctions.h"
#include "data/OvIniFile.h"
#include "data/RowStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <utility>
#include <errmsg.h>
#include <optional>
#include <mysql.h>
#include <mysqld_error.h>

const char *const SessionSqlMode = "NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";

TOvDB *OvDB = nullptr;

namespace {

const char *const Section = "database";

NFieldKind kindOf(const MYSQL_FIELD &f) {
  switch (f.type) {
  case MYSQL_TYPE_TINY:
    return f.length == 1 ? NFieldKind::fkBoolean : NFieldKind::fkInteger;
  case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_LONGLONG:
  case MYSQL_TYPE_INT24: case MYSQL_TYPE_YEAR: case MYSQL_TYPE_BIT:
    return NFieldKind::fkInteger;
  case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL: case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE:
    return NFieldKind::fkFloat;
  case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
    return NFieldKind::fkDate;
  case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
    return NFieldKind::fkDateTime;
  case MYSQL_TYPE_TIME:
    return NFieldKind::fkTime;
  case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB:
  case MYSQL_TYPE_STRING: case MYSQL_TYPE_VAR_STRING: case MYSQL_TYPE_VARCHAR:
    return f.charsetnr == 63 && (f.flags & BINARY_FLAG) ? NFieldKind::fkBlob : NFieldKind::fkString;
  default:
    return NFieldKind::fkString;
  }
}

QVector<TFieldDef> readFields(MYSQL_RES *res) {
  QVector<TFieldDef> out;
  const unsigned n = mysql_num_fields(res);
  MYSQL_FIELD *fields = mysql_fetch_fields(res);
  out.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    const MYSQL_FIELD &f = fields[i];
    TFieldDef d;
    d.name = QString::fromUtf8(f.name, f.name_length);
    d.orgName = QString::fromUtf8(f.org_name, f.org_name_length);
    d.table = QString::fromUtf8(f.table, f.table_length);
    d.orgTable = QString::fromUtf8(f.org_table, f.org_table_length);
    d.kind = kindOf(f);
    d.primaryKey = f.flags & PRI_KEY_FLAG;
    d.autoIncrement = f.flags & AUTO_INCREMENT_FLAG;
    d.notNull = f.flags & NOT_NULL_FLAG;
    d.isUnsigned = f.flags & UNSIGNED_FLAG;
    d.decimals = int(f.decimals);
    d.length = qint64(f.length);
    out.push_back(d);
  }
  return out;
}

TFetchedRows readResult(MYSQL_RES *res) {
  TFetchedRows out;
  out.fields = readFields(res);
  const int n = int(out.fields.size());
  out.rows.reserve(mysql_num_rows(res));
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    unsigned long *lengths = mysql_fetch_lengths(res);
    QVector<QVariant> values(n);
    for (int i = 0; i < n; ++i) values[i] = FieldValue(out.fields[i].kind, row[i], qsizetype(lengths[i]));
    out.rows.push_back(std::move(values));
  }
  return out;
}

TPackedRows readPacked(MYSQL_RES *res) {
  TPackedRows out;
  out.fields = readFields(res);
  const int n = int(out.fields.size());
  out.rows.reserve(mysql_num_rows(res));
  while (MYSQL_ROW row = mysql_fetch_row(res)) out.rows.emplace_back(row, mysql_fetch_lengths(res), n);
  return out;
}

// The database the connection works in, as the server last reported it.
QByteArray schemaOf(MYSQL *conn) {
  const char *schema = nullptr;
  if (mariadb_get_infov(conn, MARIADB_CONNECTION_SCHEMA, &schema) != 0 || !schema) return {};
  return QByteArray(schema);
}

// Options of every connection of the program: character set, TCP, the session's SQL mode and
// isolation level (applied again by the client library on every reconnect of the handle).
// readTimeout: seconds a statement may go without an answer (or a write without progress).
MYSQL *newHandle(unsigned readTimeout) {
  MYSQL *conn = mysql_init(nullptr);
  if (!conn) throw EDatabaseError(CR_OUT_OF_MEMORY, "Out of memory");
  const unsigned timeout = 5;
  mysql_options(conn, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_options(conn, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
  mysql_options(conn, MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
  // The tables hold utf8 (three bytes a character), and so does the session: text they cannot hold
  // (an emoji) then finds nothing in a lookup and is refused by a save with 1366, instead of making
  // every comparison with a column fail with a mix of collations.
  mysql_options(conn, MYSQL_SET_CHARSET_NAME, "utf8");
  // Always TCP: "localhost" would otherwise mean the client library's default socket, not the port.
  const unsigned protocol = MYSQL_PROTOCOL_TCP;
  mysql_options(conn, MYSQL_OPT_PROTOCOL, &protocol);
  const QByteArray mode = QByteArray("SET SESSION sql_mode='") + SessionSqlMode + "'";
  mysql_options(conn, MYSQL_INIT_COMMAND, mode.constData());
  mysql_options(conn, MYSQL_INIT_COMMAND, "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
  return conn;
}

// The server could not be reached, or cannot serve (a cluster node cut off from its cluster).
bool unreachable(unsigned code) {
  return code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR || code == CR_UNKNOWN_HOST ||
         code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == ER_UNKNOWN_COM_ERROR;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TOvDB::TOvDB(QObject *parent) : QObject(parent), FProc(std::make_unique<TOvStoredProc>(this)) {
  ServerTime = QDateTime::currentDateTime();
  SettingsFolder = AppPath.isEmpty() ? QCoreApplication::applicationDirPath() : AppPath;
  m_timer.setInterval(1000);
  connect(&m_timer, &QTimer::timeout, this, [this] { ServerTime = ServerTime.addSecs(1); });
  m_timer.start();
}

TOvDB::~TOvDB() { Disconnect(); }

QString TOvDB::SettingsFile() const { return QDir(SettingsFolder).filePath(SettingsFileName); }

bool TOvDB::LoadDBSetting() {
  Port = 9393;
  m_settingsProblem.clear();
  if (!QFile::exists(SettingsFile())) {
    m_settingsProblem = "Setting database belum ada (" + SettingsFile() + " tidak ditemukan).";
    return false;
  }
  TIniFile ini(SettingsFile());
  HostName = ini.ReadString(Section, "server");
  User = ini.ReadString(Section, "username");
  Password = QString::fromUtf8(InvertText(ini.ReadBytes(Section, "password")));
  Database = ini.ReadString(Section, "databasename");
  Port = ini.ReadInteger(Section, "port", 9393);
  OtherServers = ServerList(ini.ReadString(Section, "serverlain"));
  // A control character (a NUL above all) would cut the name short on its way to the client
  // library or into a backup's file name: such a value is refused, not used in part.
  for (const auto &[key, value] : {std::pair{"server", HostName}, {"username", User}, {"databasename", Database}}) {
    if (std::any_of(value.begin(), value.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
      m_settingsProblem = QString("Nilai \"%1\" di %2 berisi karakter yang tidak sah.").arg(key, SettingsFile());
      return false;
    }
  }
  if (Database.isEmpty()) m_settingsProblem = "Nama database belum diisi di " + SettingsFile() + ".";
  return !Database.isEmpty();
}

void TOvDB::SaveDBSetting(const QString &fileName) {
  TIniFile ini(fileName.isEmpty() ? SettingsFile() : fileName);
  ini.WriteString(Section, "server", HostName);
  ini.WriteString(Section, "username", User);
  ini.WriteBytes(Section, "password", InvertText(Password.toUtf8()));
  ini.WriteString(Section, "databasename", Database);
  ini.WriteInteger(Section, "port", Port);
  ini.WriteString(Section, "serverlain", OtherServers.join(','));
  ini.UpdateFile();
}

QStringList TOvDB::ServerList(const QString &text) {
  QStringList list;
  for (const QString &server : text.split(',')) {
    if (!server.trimmed().isEmpty()) list << server.trimmed();
  }
  return list;
}

QVector<TOvDB::TServer> TOvDB::Servers() const {
  QVector<TServer> list{{HostName, Port}};
  for (const QString &entry : OtherServers) {
    const int colon = entry.lastIndexOf(':');
    bool numeric = false;
    const int port = colon > 0 ? entry.mid(colon + 1).toInt(&numeric) : 0;
    if (numeric) list.push_back({entry.left(colon).trimmed(), port});
    else list.push_back({entry.trimmed(), Port});
  }
  return list;
}

bool TOvDB::Connect() {
  Disconnect();
  return connectFrom(0);
}

bool TOvDB::connectFrom(int first) {
  const QVector<TServer> list = Servers();
  std::optional<EDatabaseError> firstError, refusal;
  for (int i = 0; i < list.size(); ++i) {
    const int index = (first + i) % list.size();
    try {
      open(list[index]);
      m_server = index;
      emit connectionChanged(true);
      return true;
    } catch (const EDatabaseError &e) {
      if (!firstError) firstError = e;
      // A server that answered and refused (a wrong password, no such database) says more than
      // one that could not be reached.
      if (!refusal && !unreachable(e.code())) refusal = e;
    }
  }
  throw refusal ? *refusal : *firstError;
}

void TOvDB::open(const TServer &server) {
  MYSQL *conn = newHandle(unsigned(ReadTimeout));
  const QByteArray host = server.host.toUtf8(), user = User.toUtf8(), pass = Password.toUtf8(),
                   db = Database.toUtf8();
  ++m_roundTrips;
  if (!mysql_real_connect(conn, host.isEmpty() ? "localhost" : host.constData(), user.constData(),
                          pass.constData(), db.isEmpty() ? nullptr : db.constData(), unsigned(server.port),
                          nullptr, CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS)) {
    EDatabaseError e(mysql_errno(conn), QString::fromUtf8(mysql_error(conn)));
    mysql_close(conn);
    throw e;
  }
  m_conn = conn;
  try {
    // A node of a cluster that is cut off from the rest of it, or still catching up, answers but
    // refuses to read or write any table: it does not count as a server that answers.
    bool connected = false, ready = false;
    for (const auto &row : Fetch("show global status where variable_name in ('wsrep_connected', 'wsrep_ready')").rows) {
      const bool on = row[1].toString().compare("ON", Qt::CaseInsensitive) == 0;
      if (row[0].toString().compare("wsrep_connected", Qt::CaseInsensitive) == 0) connected = on;
      else ready = on;
    }
    if (connected && !ready)
      throw EDatabaseError(ER_UNKNOWN_COM_ERROR, "WSREP has not yet prepared node for application use");
    GetServerTime();
  } catch (const EDatabaseError &) {
    if (m_conn) mysql_close(m_conn);
    m_conn = nullptr;
    throw;
  }
}

QString TOvDB::ServerInUse() const {
  if (!m_conn) return {};
  const QVector<TServer> list = Servers();
  const TServer &s = list[std::min<int>(m_server, list.size() - 1)];
  return (s.host.isEmpty() ? QString("localhost") : s.host) + ':' + QString::number(s.port);
}

bool TOvDB::ConnectTo(const QString &host, int port, const QString &user, const QString &password,
                      const QString &database) {
  Disconnect();
  HostName = host;
  Port = port;
  User = user;
  Password = password;
  Database = database;
  return Connect();
}

void TOvDB::dropReaders() {
  for (MYSQL *reader : m_readers) mysql_close(reader);
  m_readers.clear();
  ++m_generation;
}

void TOvDB::Disconnect() {
  m_lost = false;
  dropReaders();
  if (!m_conn) return;
  mysql_close(m_conn);
  m_conn = nullptr;
  emit connectionChanged(false);
}

bool TOvDB::Reconnect() {
  const bool lost = m_lost;
  Disconnect();
  try {
    return connectFrom(m_server + 1);
  } catch (...) {
    m_lost = lost;
    throw;
  }
}

bool TOvDB::Ping() {
  if (!m_conn) return false;
  ++m_roundTrips;
  if (mysql_ping(m_conn) == 0) return true;
  connectionLost();
  return false;
}

void TOvDB::connectionLost() {
  // The session is gone (and with it its temporary tables and any open transaction).
  dropReaders();
  mysql_close(m_conn);
  m_conn = nullptr;
  m_lost = true;
  emit connectionChanged(false);
}

QDateTime TOvDB::GetServerTime() {
  QVariant v = GetSQLValue("select current_timestamp", NFieldKind::fkDateTime);
  if (v.toDateTime().isValid()) ServerTime = v.toDateTime();
  return ServerTime;
}

QVariant TOvDB::GetSQLValue(const QString &sql, NFieldKind kind) {
  TFetchedRows r = Fetch(sql);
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
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
  default: return v;
  }
}

void TOvDB::raiseLastError(const QString &sql) {
  unsigned code = m_conn ? mysql_errno(m_conn) : CR_SERVER_GONE_ERROR;
  QString msg = m_conn ? QString::fromUtf8(mysql_error(m_conn)) : QString("MySQL server has gone away");
  // A cluster node cut off from the rest of its cluster refuses every statement until it is back;
  // nothing was done. It is treated as a server gone, so that the reconnect moves to another node.
  if (code == ER_UNKNOWN_COM_ERROR) code = CR_SERVER_GONE_ERROR;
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
    int next = mysql_next_result(m_conn);
    if (next == -1) break;
    if (next > 0) raiseLastError(sql);
  }
}

void TOvDB::Execute(const QString &sql) {
  query(sql);
  drainResults(sql);
}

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
  fetchFirst(sql, [&out](MYSQL_RES *res) { out = readResult(res); });
  return out;
}

TPackedRows TOvDB::FetchPacked(const QString &sql) {
  TPackedRows out;
  fetchFirst(sql, [&out](MYSQL_RES *res) { out = readPacked(res); });
  return out;
}

MYSQL *TOvDB::takeReader(bool *pooled) {
  *pooled = !m_readers.empty();
  if (*pooled) {
    MYSQL *reader = m_readers.back();
    m_readers.pop_back();
    return reader;
  }
  MYSQL *reader = newHandle(unsigned(ReadTimeout));
  // The reader goes to the server the shared connection is on (one of a cluster's).
  const QVector<TServer> list = Servers();
  const TServer &server = list[std::min<int>(m_server, list.size() - 1)];
  const QByteArray host = server.host.toUtf8(), user = User.toUtf8(), pass = Password.toUtf8(),
                   db = Database.toUtf8();
  ++m_roundTrips;
  if (!mysql_real_connect(reader, host.isEmpty() ? "localhost" : host.constData(), user.constData(),
                          pass.constData(), db.isEmpty() ? nullptr : db.constData(), unsigned(server.port), nullptr,
                          CLIENT_MULTI_RESULTS)) {
    EDatabaseError e(mysql_errno(reader), QString::fromUtf8(mysql_error(reader)));
    mysql_close(reader);
    throw e;
  }
  return reader;
}

void TOvDB::returnReader(MYSQL *reader, quint64 generation) {
  if (generation == m_generation && m_conn && m_readers.empty()) m_readers.push_back(reader);
  else mysql_close(reader);
}

std::unique_ptr<TRowStream> TOvDB::OpenStream(const QString &sql) {
  if (!m_conn) throw EDatabaseError(CR_SERVER_GONE_ERROR, "MySQL server has gone away", sql);
  // The reader works in the database this connection works in now (a USE may have changed it).
  const QByteArray database = schemaOf(m_conn);
  const QByteArray q = sql.toUtf8();
  bool pooled = false;
  MYSQL *reader = takeReader(&pooled);
  auto useDatabase = [&] {
    if (database.isEmpty() || schemaOf(reader) == database) return true;
    ++m_roundTrips;
    return mysql_select_db(reader, database.constData()) == 0;
  };
  ++m_roundTrips;
  while (!useDatabase() || mysql_real_query(reader, q.constData(), q.size()) != 0) {
    const unsigned code = mysql_errno(reader);
    EDatabaseError e(code, QString::fromUtf8(mysql_error(reader)), sql);
    mysql_close(reader);
    // An idle reader the server has closed meanwhile: once more on a new one.
    if (!pooled || (code != CR_SERVER_GONE_ERROR && code != CR_SERVER_LOST)) throw e;
    reader = takeReader(&pooled);
  }
  MYSQL_RES *result = mysql_use_result(reader);
  if (!result) {
    EDatabaseError e(mysql_errno(reader), QString::fromUtf8(mysql_error(reader)), sql);
    mysql_close(reader);
    throw e;
  }
  return std::unique_ptr<TRowStream>(new TRowStream(this, reader, result, m_generation));
}

// ---------------------------------------------------------------------------------------------

TRowStream::TRowStream(TOvDB *db, MYSQL *reader, MYSQL_RES *result, quint64 generation)
  : m_db(db), m_reader(reader), m_result(result), m_generation(generation), m_fields(readFields(result)) {}

TRowStream::~TRowStream() {
  if (m_result) {
    // Unread rows: the connection is cut first, so freeing the result does not read them all and
    // the server stops the query.
    mariadb_cancel(m_reader);
    mysql_free_result(m_result);
    m_result = nullptr;
    mysql_close(m_reader);
  }
}

void TRowStream::finish() {
  mysql_free_result(m_result);
  m_result = nullptr;
  bool clean = mysql_errno(m_reader) == 0 && !mysql_more_results(m_reader);
  if (clean && m_db) m_db->returnReader(m_reader, m_generation);
  else mysql_close(m_reader);
}

int TRowStream::Read(int maxRows, int budgetMs, const std::function<void(TPackedRow &&)> &onRow) {
  if (!m_result) return 0;
  QElapsedTimer clock;
  clock.start();
  const int n = int(m_fields.size());
  int read = 0;
  while (read < maxRows) {
    MYSQL_ROW row = mysql_fetch_row(m_result);
    if (!row) {
      const unsigned code = mysql_errno(m_reader);
      if (code != 0) {
        EDatabaseError e(code, QString::fromUtf8(mysql_error(m_reader)));
        mysql_free_result(m_result);
        m_result = nullptr;
        mysql_close(m_reader);
        throw e;
      }
      finish();
      break;
    }
    onRow(TPackedRow(row, mysql_fetch_lengths(m_result), n));
    ++read;
    if (budgetMs > 0 && (read & 63) == 0 && clock.elapsed() >= budgetMs) break;
  }
  return read;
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
      args << QString("@_p%1").arg(i);
      outs << QString("@_p%1").arg(i);
    } else {
      args << TOvDB::SqlLiteral(Params[i]);
    }
  }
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
  if (!OvDB) return false;
  OvDB->Execute(sql);
  return true;
}

std::unique_ptr<TOvDataSet> OpenQuery(const QString &sql, TOvDB *db) {
  auto ds = std::make_unique<TOvDataSet>(db ? db : OvDB);
  ds->SetSQL(sql);
  if (!sql.trimmed().isEmpty()) ds->Open();
  return ds;
}

std::unique_ptr<TOvDataSet> OpenReadOnlyQuery(const QString &sql) {
  auto ds = std::make_unique<TOvDataSet>(OvDB);
  ds->SetReadOnly(true);
  ds->SetSQL(sql);
  if (!sql.trimmed().isEmpty()) ds->Open();
  return ds;
}

QVariant GetSQLValue(const QString &sql, NFieldKind kind) { return OvDB->GetSQLValue(sql, kind); }

void RefreshData(TOvDataSet *ds, int mode) {
  TOvDataSet::TBookmark mark = -1;
  QVariant first;
  const bool wasOpen = ds->Active();
  if (wasOpen && !ds->IsEmpty()) {
    if (mode == 0) mark = ds->GetBookmark();
    if (mode == 1 && ds->FieldCount() > 0) first = ds->Value(0);
  }
  if (wasOpen) ds->Refresh();
  else ds->Open();
  if (mode == 0 && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
  else if (mode == 1 && !first.isNull() && ds->FieldCount() > 0) ds->Locate(ds->Field(0).name, first);
  else if (mode == 2) ds->First();
}

void SortData(TOvDataSet *ds, const QString &fieldName) {
  // A new field sorts ascending, as list users expect; the same field again reverses the order.
  if (ds->SortFields().compare(fieldName, Qt::CaseInsensitive) != 0) ds->Sort(fieldName, false);
  else ds->Sort(fieldName, !ds->SortDescending());
}

QString DBErrorSentence(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return {};
  unsigned code = db->code();
  if (code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR || code == CR_UNKNOWN_HOST ||
      code == 18)
    return "Tidak dapat terkonesi dengan database";
  switch (code) {
  case ER_BAD_NULL_ERROR: return "Data masih kosong";
  case ER_DUP_ENTRY: return "Terjadi duplikasi data";
  case ER_ROW_IS_REFERENCED_2: return "Data tidak dapat dihapus karena sudah digunakan dalam proses";
  case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
  case ER_CANT_AGGREGATE_2COLLATIONS:
    return "Teks berisi karakter yang tidak dapat disimpan (misalnya emoji).\r\n"
           "Hapus karakter tersebut lalu ulangi.";
  case CR_SERVER_GONE_ERROR: case CR_SERVER_LOST: return "Database terputus, sedang mencoba koneksi ulang";
  default: return "Terjadi kesalahan pada database";
  }
}

QString DBErrorDetail(const std::exception &e) {
  auto *db = dynamic_cast<const EDatabaseError *>(&e);
  if (!db) return {};
  switch (db->code()) {
  case ER_ROW_IS_REFERENCED_2: case CR_SERVER_GONE_ERROR: case CR_SERVER_LOST: return {};
  default: return "Pesan server: " + db->message() + "\nKode: " + QString::number(db->code());
  }
}

QString DBErrorMessage(const std::exception &e) {
  const QString detail = DBErrorDetail(e);
  return detail.isEmpty() ? DBErrorSentence(e) : DBErrorSentence(e) + "\r\n" + detail;
}

QString ConnectFailureMessage(const std::exception &e, const TOvDB &db) {
  auto *dbError = dynamic_cast<const EDatabaseError *>(&e);
  if (!dbError) return QString::fromUtf8(e.what());
  const QString server = (db.HostName.isEmpty() ? QString("localhost") : db.HostName) + ":" + QString::number(db.Port);
  switch (dbError->code()) {
  case CR_CONNECTION_ERROR: case CR_CONN_HOST_ERROR: case CR_UNKNOWN_HOST: case CR_SERVER_LOST:
  case CR_SERVER_GONE_ERROR:
    return "Server database " + server + " tidak menjawab: server mati, alamat atau port salah, "
           "atau jaringan terputus.";
  case ER_ACCESS_DENIED_ERROR: case ER_ACCESS_DENIED_NO_PASSWORD_ERROR:
    return "Server database " + server + " menolak user \"" + db.User + "\": username atau password salah.";
  case ER_DBACCESS_DENIED_ERROR:
    return "User \"" + db.User + "\" tidak berhak membuka database \"" + db.Database + "\".";
  case ER_BAD_DB_ERROR:
    return "Database \"" + db.Database + "\" tidak ada di server " + server + ".";
  default:
    return DBErrorMessage(e);
  }
}

TDbTransaction::TDbTransaction(TOvDB *db) : m_db(db) { m_db->Execute("START TRANSACTION"); }

TDbTransaction::~TDbTransaction() {
  if (m_done || !m_db->Connected()) return;
  try {
    m_db->Execute("ROLLBACK");
  } catch (const std::exception &) {
    // A connection lost mid-transaction has rolled back on the server already.
  }
}

void TDbTransaction::Commit() {
  m_db->Execute("COMMIT");
  m_done = true;
}
