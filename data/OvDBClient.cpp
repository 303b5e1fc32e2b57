#include "data/OvDBClient.h"

#include "data/OvDBModule.h"

#include <algorithm>
#include <errmsg.h>

namespace {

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

}  // namespace

QVector<TFieldDef> ReadFields(MYSQL_RES *res) {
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

TFetchedRows ReadResult(MYSQL_RES *res) {
  TFetchedRows out;
  out.fields = ReadFields(res);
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

TPackedRows ReadPacked(MYSQL_RES *res) {
  TPackedRows out;
  out.fields = ReadFields(res);
  const int n = int(out.fields.size());
  out.rows.reserve(mysql_num_rows(res));
  while (MYSQL_ROW row = mysql_fetch_row(res)) out.rows.emplace_back(row, mysql_fetch_lengths(res), n);
  return out;
}

MYSQL *NewConnectionHandle(unsigned readTimeout, unsigned connectTimeout) {
  MYSQL *conn = mysql_init(nullptr);
  if (!conn) throw EDatabaseError(CR_OUT_OF_MEMORY, "Out of memory");
  // A connection that gives up on an answer sooner gives up on connecting sooner too.
  const unsigned timeout = std::max(1u, std::min(connectTimeout, readTimeout));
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
