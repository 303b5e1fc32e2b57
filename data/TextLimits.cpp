/*
 * Gives the limits of text columns in characters. For a table or column they are read from
 * information_schema of the current database. For a query result they are derived from the field's
 * byte length.
 */
#include "data/TextLimits.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

namespace {

// Name and characters of the text columns of the database in use that match condition.
std::unique_ptr<TOvDataSet> textColumns(const QString &condition) {
  // Dividing octet length by the character set's bytes per character gives the characters the
  // bytes hold, and least keeps the smaller of the two figures. For example, varchar(50) in
  // utf8mb4 gives least(50, 200 div 4) = 50.
  return OpenQuery(
    "select lower(c.column_name) name, least(c.character_maximum_length, c.character_octet_length div s.maxlen) chars "
    "from information_schema.columns c "
    "join information_schema.character_sets s on s.character_set_name=c.character_set_name "
    "where c.table_schema=database() and c.data_type in ('char', 'varchar', 'tinytext', 'text', 'mediumtext', "
    "'longtext') and " + condition);
}

}  // namespace

qint64 TextColumnChars(const TFieldDef &field) {
  // For example, a result field of 150 bytes holds 50 characters.
  return field.kind == NFieldKind::fkString ? field.length / 3 : 0;
}

QHash<QString, qint64> TextColumnLimits(const QString &table) {
  QHash<QString, qint64> limits;
  auto rows = textColumns("c.table_name=" + QuoteText(table));
  for (rows->First(); !rows->Eof(); rows->Next()) limits.insert(rows->AsString("name"), rows->Value("chars").toLongLong());
  return limits;
}

// With no table, every matching column must agree. Finding 50 and then 30 returns 0, and no rows
// at all also gives 0.
qint64 TextColumnLimit(const QString &table, const QString &column) {
  auto rows = textColumns("c.column_name=" + QuoteText(column) +
                          (table.isEmpty() ? QString() : " and c.table_name=" + QuoteText(table)));
  qint64 chars = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const qint64 n = rows->Value("chars").toLongLong();
    if (chars != 0 && n != chars) return 0;
    chars = n;
  }
  return chars;
}

QString TooLongMessage(const QString &caption, qint64 maxChars) {
  return caption + " terlalu panjang: paling banyak " + QString::number(maxChars) + " karakter.";
}
