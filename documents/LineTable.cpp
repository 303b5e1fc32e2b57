/*
 * Keeps a document's lines in a temporary table on one connection and builds every statement on it
 * as inlined SQL text, with values turned into literals by TOvDB::SqlLiteral. The line whose
 * kodebarang is empty is the blank line: SelectSQL puts it last, and Count and Sum leave it out.
 * Carry reads the whole table at once and gives back a closure that rebuilds it later.
 */
#include "documents/LineTable.h"

#include "data/OvDBModule.h"

// With no db given, the default connection OvDB is used. A temporary table exists only on the
// connection that made it, so every method goes through this same m_db.
TLineTable::TLineTable(QString name, QString keyColumn, QString columns, QString blankLine, TOvDB *db)
  : m_name(std::move(name)), m_key(std::move(keyColumn)), m_columns(std::move(columns)),
    m_blankLine(std::move(blankLine)), m_db(db ? db : OvDB) {}

void TLineTable::Create() {
  m_db->Execute(" create temporary table if not exists " + m_name + "( " + m_columns + ") ");
}

void TLineTable::Recreate() {
  m_db->Execute("drop temporary table if exists " + m_name);
  Create();
}

void TLineTable::Clear() { m_db->Execute("TRUNCATE " + m_name); }

// The rows are fetched now, when Carry is called. The closure moves them in and also keeps `this`,
// so this TLineTable must still exist when the closure runs.
std::function<void()> TLineTable::Carry() {
  TFetchedRows lines = m_db->Fetch("select * from " + m_name);
  return [this, lines = std::move(lines)]() mutable {
    Recreate();
    // With no rows there is nothing to insert, and an insert with an empty values list would not
    // be valid SQL; the table is only recreated.
    if (lines.rows.empty()) return;
    QStringList columns, rows;
    for (const TFieldDef &field : lines.fields) columns << field.name;
    for (const QVector<QVariant> &line : lines.rows) {
      QStringList values;
      for (const QVariant &v : line) values << TOvDB::SqlLiteral(v);
      rows << "(" + values.join(", ") + ")";
    }
    // All rows go in as one multi-row insert, with the column names taken from the fetched field
    // list.
    m_db->Execute("insert into " + m_name + " (" + columns.join(", ") + ") values " + rows.join(", "));
  };
}

void TLineTable::EnsureBlankLine() {
  if (m_db->GetSQLValue("select count(*) from " + m_name + " where kodebarang=''", NFieldKind::fkInteger).toInt() == 0)
    m_db->Execute("insert into " + m_name + " " + m_blankLine);
}

// For an item line `kodebarang=''` is 0 and for the blank line it is 1, so the blank line sorts
// after the others, which are ordered by key.
QString TLineTable::SelectSQL() const { return "select * from " + m_name + " order by kodebarang='', " + m_key; }

QString TLineTable::Where(const QVariant &key) const { return " where " + m_key + "=" + TOvDB::SqlLiteral(key); }

QVariant TLineTable::Value(const QVariant &key, const QString &field) const {
  return m_db->GetSQLValue("select " + field + " from " + m_name + Where(key));
}

void TLineTable::Update(const QVariant &key, const QStringList &fields, const QVariantList &values) {
  QStringList sets;
  // Each field is paired with the value at the same index, so values needs at least as many
  // entries as fields.
  for (int i = 0; i < fields.size(); ++i) sets << fields[i] + "=" + TOvDB::SqlLiteral(values[i]);
  m_db->Execute("update " + m_name + " set " + sets.join(", ") + Where(key));
}

void TLineTable::Delete(const QVariant &key) { m_db->Execute("delete from " + m_name + Where(key)); }

int TLineTable::Count(const QString &condition) const {
  // The condition is put in parentheses, so an "or" inside it cannot undo the kodebarang<>'' test.
  // Example: Count("qty>0").
  return int(m_db->GetSQLValue("select count(*) from " + m_name + " where kodebarang<>''" +
                                   (condition.isEmpty() ? QString() : " and (" + condition + ")"),
                               NFieldKind::fkInteger).toLongLong());
}

double TLineTable::Sum(const QString &expression) const {
  return m_db->GetSQLValue("select sum(" + expression + ") from " + m_name + " where kodebarang<>''", NFieldKind::fkFloat)
      .toDouble();
}
