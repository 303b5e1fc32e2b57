/*
 * Turns the table name, column names and value texts held in TOvSQL into INSERT, UPDATE and DELETE
 * statement text, and InsertData, UpdateData and DeleteData build and run single statements. Each
 * list is joined by TLineJoiner, which adds a line break and tab once the raw text on the current
 * line passes 50 characters. Values pass through valueText, where SqlNull becomes a bare null and,
 * with Quote set, every other value becomes a quoted literal.
 */
#include "data/OvSQL.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <utility>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString LineBreak = QStringLiteral("\r\n\t");
// Once a line holds more than this many characters of raw text the next item starts a new line.
constexpr int MaxLineLength = 50;

// Joins items, breaking the line before an item once the running length exceeds the limit.
// The length counts the raw text given with each item, not the text written (no quotes).
class TLineJoiner {
public:
  // SeparatorFirst gives "a, \r\n\tb"; BreakFirst gives "a\r\n\t AND b", the form DELETE uses.
  enum NOrder { SeparatorFirst, BreakFirst };
  explicit TLineJoiner(QString separator, NOrder order = SeparatorFirst)
    : m_separator(std::move(separator)), m_order(order) {}
  void Add(const QString &item, int rawLength) {
    if (m_order == SeparatorFirst) { separate(); lineBreak(); }
    else { lineBreak(); separate(); }
    m_text += item;
    m_length += rawLength;
    m_empty = false;
  }
  const QString &Text() const { return m_text; }
  bool IsEmpty() const { return m_empty; }
private:
  void separate() { if (!m_empty) m_text += m_separator; }
  // The check comes before an item is added, so a line can run past the limit. With items of raw
  // length 30, the second joins the first (30), the third starts a new line because 60 exceeds 50,
  // and the count restarts at 30.
  void lineBreak() {
    if (m_length > MaxLineLength) { m_text += LineBreak; m_length = 0; }
  }
  QString m_separator;
  NOrder m_order;
  QString m_text;
  int m_length = 0;
  bool m_empty = true;
};

}  // namespace

const QString SqlNull = QString(QChar(0)) + QStringLiteral("null");

QString KeyValue(const QVariant &key) {
  // A null key and a key whose text is empty both become SqlNull; any other key is its text,
  // unquoted.
  return key.isNull() || key.toString().isEmpty() ? SqlNull : key.toString();
}

QString KeyLiteral(const QVariant &key) {
  return key.isNull() || key.toString().isEmpty() ? QStringLiteral("null") : key.toString();
}

void TOvSQL::Clear() {
  TableName.clear();
  Fields.clear();
  WhereFields.clear();
  WhereValues.clear();
  KeyFields.clear();
  ClearValues();
  Quote = false;
  InsertMode = NInsertMode::imInsert;
}

int TOvSQL::AddValues(const QStringList &values) {
  Values.append(values);
  return Values.size() - 1;
}

void TOvSQL::DeleteValues(int index) {
  Q_ASSERT(index >= 0 && index < Values.size());
  Values.removeAt(index);
}

void TOvSQL::ClearValues() {
  while (!Values.isEmpty()) Values.removeLast();
}

QString TOvSQL::valueText(const QString &value) const {
  // Compared before quoting, so SqlNull gives a bare null whether or not Quote is set; without
  // Quote, other values go in exactly as given.
  if (value == SqlNull) return QStringLiteral("null");
  return Quote ? QuoteText(value) : value;
}

QString TOvSQL::GetInsertSQL() const {
  if (TableName.trimmed().isEmpty() || Fields.isEmpty() || Values.isEmpty()) return {};

  QStringList rows;
  for (const QStringList &row : Values) {
    TLineJoiner values(QStringLiteral(", "));
    for (const QString &x : row) values.Add(valueText(x), x.length());
    // Each row becomes "(v1, v2)" and rows are joined by a comma and a line break: INSERT INTO t
    // \r\n\t(a, b)\r\n VALUES \r\n\t(1, 2), \r\n\t(3, 4).
    rows << "(" + values.Text() + ")";
  }

  QString updatePart;
  if (InsertMode == NInsertMode::imUpdate || InsertMode == NInsertMode::imAdd) {
    TLineJoiner updates(QStringLiteral(", "));
    for (const QString &c : Fields) {
      // Key columns match case-sensitively; if every column is a key, nothing is added and the ON
      // DUPLICATE KEY UPDATE part is left out.
      if (KeyFields.contains(c, Qt::CaseSensitive)) continue;
      const QString rawItem = c + "=VALUES(" + c + ")";
      // Both modes count the length of the c=VALUES(c) form, so imAdd breaks lines where imUpdate
      // would, even though its items are longer.
      updates.Add(InsertMode == NInsertMode::imUpdate ? rawItem : c + "=" + c + "+VALUES(" + c + ")",
                  rawItem.length());
    }
    if (!updates.IsEmpty()) updatePart = CRLF + "ON DUPLICATE KEY UPDATE " + LineBreak + updates.Text();
  }

  return QString(InsertMode == NInsertMode::imIgnore ? "INSERT IGNORE " : "INSERT ") + "INTO " +
         TableName + " " + LineBreak + "(" + Fields.join(", ") + ")" + CRLF + " VALUES " + LineBreak +
         rows.join(", " + LineBreak) + updatePart;
}

QString TOvSQL::wherePart(bool breakFirst) const {
  TLineJoiner where(QStringLiteral(" AND "), breakFirst ? TLineJoiner::BreakFirst : TLineJoiner::SeparatorFirst);
  for (int i = 0; i < WhereFields.size(); ++i)
    where.Add(WhereFields[i] + "=" + valueText(WhereValues[i]),
              WhereFields[i].length() + 1 + WhereValues[i].length());
  return where.IsEmpty() ? QString() : CRLF + "WHERE " + where.Text();
}

QString TOvSQL::GetUpdateSQL() const {
  if (TableName.trimmed().isEmpty() || Fields.isEmpty() || Values.isEmpty() ||
      Fields.size() != Values[0].size() || WhereFields.size() != WhereValues.size())
    return {};
  TLineJoiner set(QStringLiteral(", "));
  for (int i = 0; i < Fields.size(); ++i)
    set.Add(Fields[i] + "=" + valueText(Values[0][i]), Fields[i].length() + 1 + Values[0][i].length());

  return "UPDATE " + TableName + " SET " + LineBreak + set.Text() +
         wherePart(false);
}

QString TOvSQL::GetDeleteSQL() const {
  if (TableName.trimmed().isEmpty() || WhereFields.size() != WhereValues.size()) return {};
  // DELETE considers the line break before the separator.
  return "DELETE FROM " + TableName + " " + wherePart(true) + LineBreak + " ";
}

namespace {

bool run(const QString &sql, TOvDB *db) {
  // Without db, ExecSQL's result is returned; with db, true is returned once Execute comes back.
  if (!db) return ExecSQL(sql);
  db->Execute(sql);
  return true;
}

}  // namespace

bool InsertData(const QString &table, const QStringList &fields, const QStringList &values,
                bool quote, TOvDB *db) {
  TOvSQL builder;
  builder.TableName = table;
  builder.Quote = quote;
  builder.InsertMode = NInsertMode::imInsert;
  builder.SetFields(fields);
  builder.AddValues(values);
  return run(builder.GetInsertSQL(), db);
}

bool UpdateData(const QString &table, const QStringList &fields, const QStringList &values,
                const QStringList &whereFields, const QStringList &whereValues, bool quote,
                TOvDB *db) {
  TOvSQL builder;
  builder.TableName = table;
  builder.Quote = quote;
  builder.SetFields(fields);
  builder.AddValues(values);
  builder.SetWhereFields(whereFields);
  builder.SetWhereValues(whereValues);
  return run(builder.GetUpdateSQL(), db);
}

bool DeleteData(const QString &table, const QStringList &whereFields,
                const QStringList &whereValues, bool quote, TOvDB *db) {
  TOvSQL builder;
  builder.TableName = table;
  builder.Quote = quote;
  builder.SetWhereFields(whereFields);
  builder.SetWhereValues(whereValues);
  return run(builder.GetDeleteSQL(), db);
}
