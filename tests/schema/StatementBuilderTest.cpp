/*
 * Tests TOvSQL, a builder that turns a table name, a column list, rows of values, key columns and
 * where columns into INSERT, UPDATE or DELETE text. The helper sets the fields every statement
 * needs. Each test then adds rows with AddValues and compares the exact text, with its CR LF and
 * tab breaks. The tests cover the four insert modes, quoting and nulls, when long rows break, and
 * the empty string that comes back when a precondition fails.
 */
#include "data/OvSQL.h"

#include <gtest/gtest.h>

namespace {

// Sets the columns, the quoting and the insert mode, and returns the builder with no rows, keys or
// where columns.
TOvSQL builder(const QString &table, const QStringList &fields, bool quote,
               NInsertMode mode = NInsertMode::imInsert) {
  TOvSQL sql;
  sql.TableName = table;
  sql.SetFields(fields);
  sql.Quote = quote;
  sql.InsertMode = mode;
  return sql;
}

}  // namespace

TEST(StatementBuilder, InsertModes) {
  struct Case {
    NInsertMode mode;
    QString expected;
  };
  // The part every mode shares: the table, the column list and one quoted row.
  const QString head = " INTO t \r\n\t(kode, nama, qty)\r\n VALUES \r\n\t('A1', 'Gula', '2')";
  const Case cases[] = {
    {NInsertMode::imInsert, "INSERT" + head},
    {NInsertMode::imIgnore, "INSERT IGNORE" + head},
    {NInsertMode::imUpdate, "INSERT" + head + "\r\nON DUPLICATE KEY UPDATE \r\n\tnama=VALUES(nama), qty=VALUES(qty)"},
    {NInsertMode::imAdd, "INSERT" + head + "\r\nON DUPLICATE KEY UPDATE \r\n\tnama=nama+VALUES(nama), qty=qty+VALUES(qty)"},
  };
  for (const Case &c : cases) {
    TOvSQL sql = builder("t", {"kode", "nama", "qty"}, true, c.mode);
    sql.SetKeyFields({"kode"});
    sql.AddValues({"A1", "Gula", "2"});
    // The mode's number is printed with a failure, to show which case broke.
    EXPECT_EQ(sql.GetInsertSQL(), c.expected) << int(c.mode);
  }
}

TEST(StatementBuilder, InsertOrUpdateOfTwoRowsAsTheSettingsStoreWritesThem) {
  TOvSQL sql = builder("`setting`", {"nama", "nilai"}, true, NInsertMode::imUpdate);
  sql.SetKeyFields({"nama"});
  // AddValues returns the index of the new row: 0 for the first, 1 for the second.
  EXPECT_EQ(sql.AddValues({"company", "A"}), 0);
  EXPECT_EQ(sql.AddValues({"numeric", "B"}), 1);
  // Rows are joined by ", " and a CR LF tab, and nama is left out of the update part because it is
  // the key.
  EXPECT_EQ(sql.GetInsertSQL(),
            "INSERT INTO `setting` \r\n\t(nama, nilai)\r\n VALUES \r\n\t('company', 'A'), \r\n\t('numeric', 'B')"
            "\r\nON DUPLICATE KEY UPDATE \r\n\tnilai=VALUES(nilai)");
}

TEST(StatementBuilder, KeyColumnsMatchExactlyAndAllKeyColumnsLeaveNoUpdatePart) {
  TOvSQL sql = builder("t", {"a", "b"}, false, NInsertMode::imUpdate);
  sql.SetKeyFields({"a", "b"});
  sql.AddValues({"1", "2"});
  // With every column a key, nothing is left to update, so the clause is dropped.
  EXPECT_FALSE(sql.GetInsertSQL().contains("ON DUPLICATE"));
  // "A" matches neither column, so a and b are both updated again.
  sql.SetKeyFields({"A"});  // letter case matters
  EXPECT_TRUE(sql.GetInsertSQL().endsWith("a=VALUES(a), b=VALUES(b)"));
}

TEST(StatementBuilder, QuotingDoublesQuotesAndWritesOnlyTheNullMarkerBare) {
  // Text a user typed is always text, whatever it reads.
  TOvSQL sql = builder("t", {"a", "b", "c", "d", "e"}, true);
  sql.AddValues({"O'Brien", "NULL", "null", SqlNull, "nullable"});
  // A quote inside a value is doubled. Only SqlNull is written as a bare null; the texts "NULL"
  // and "null" are quoted like any other text.
  EXPECT_TRUE(sql.GetInsertSQL().endsWith("('O''Brien', 'NULL', 'null', null, 'nullable')"));

  sql.Quote = false;  // values go in as given
  // Even without quoting, SqlNull still comes out as null.
  EXPECT_TRUE(sql.GetInsertSQL().endsWith("(O'Brien, NULL, null, null, nullable)"));
}

TEST(StatementBuilder, LongRowsBreakAfterTheRunningLengthPassesFifty) {
  QStringList ten;
  // Each value is "v" plus the index padded to nine digits, for example v000000003: ten
  // characters.
  for (int i = 0; i < 12; ++i) ten << QString("v%1").arg(i, 9, 10, QChar('0'));  // ten characters each
  TOvSQL sql = builder("t", ten, true);
  sql.AddValues(ten);
  QStringList quoted;
  for (const QString &v : ten) quoted << "'" + v + "'";
  // After the sixth value the raw length is 60; quotes do not count.
  const QString row = "(" + quoted.mid(0, 6).join(", ") + ", \r\n\t" + quoted.mid(6).join(", ") + ")";
  EXPECT_TRUE(sql.GetInsertSQL().endsWith(row)) << sql.GetInsertSQL().toStdString();
  // Three breaks: the one before the column list, the one before the row, and the one inside the
  // row.
  EXPECT_EQ(sql.GetInsertSQL().count("\r\n\t"), 3);  // table, columns (never broken), the row

  // Every row starts its own count.
  sql.AddValues(ten);
  // The second row counts from zero again, so it breaks in the same place as the first.
  EXPECT_TRUE(sql.GetInsertSQL().endsWith(row + ", \r\n\t" + row));
}

TEST(StatementBuilder, UpdateStatements) {
  TOvSQL sql = builder("barang", {"nama", "hargapokok"}, true);
  sql.AddValues({"Kopi 'Luwak'", SqlNull});
  sql.SetWhereFields({"kodebarang", "idgudang"});
  sql.SetWhereValues({"B01", "1"});
  // SET entries are joined by commas and where conditions by AND. Where values are quoted too, and
  // the null in the SET list is bare.
  EXPECT_EQ(sql.GetUpdateSQL(),
            "UPDATE barang SET \r\n\tnama='Kopi ''Luwak''', hargapokok=null\r\nWHERE kodebarang='B01' AND idgudang='1'");

  sql.SetWhereFields({});
  sql.SetWhereValues({});
  // With no where columns, the statement has no WHERE clause and would change every row.
  EXPECT_EQ(sql.GetUpdateSQL(), "UPDATE barang SET \r\n\tnama='Kopi ''Luwak''', hargapokok=null");

  sql.Values[0] << "extra";
  // The row no longer has one value per column, so no statement is built.
  EXPECT_EQ(sql.GetUpdateSQL(), "");  // one more value than columns
}

TEST(StatementBuilder, DeleteStatements) {
  TOvSQL sql = builder("jual", {}, true);
  // With no where columns, the text deletes the whole table and still ends in CR LF, tab and a
  // space.
  EXPECT_EQ(sql.GetDeleteSQL(), "DELETE FROM jual \r\n\t ");  // the whole table
  sql.SetWhereFields({"nonota"});
  sql.SetWhereValues({"JL0000001"});
  EXPECT_EQ(sql.GetDeleteSQL(), "DELETE FROM jual \r\nWHERE nonota='JL0000001'\r\n\t ");
  sql.SetWhereValues({"JL0000001", "x"});
  // Two where values for one where column give no statement.
  EXPECT_EQ(sql.GetDeleteSQL(), "");
}

TEST(StatementBuilder, WhereLineBreakComesAfterTheSeparatorForUpdateAndBeforeItForDelete) {
  // Each condition with a 30-character value is long enough that the line breaks before f3 in both
  // statements.
  const QString v(30, QChar('x'));
  TOvSQL sql = builder("t", {"a"}, false);
  sql.AddValues({"1"});
  sql.SetWhereFields({"f1", "f2", "f3"});
  sql.SetWhereValues({v, v, v});
  // UPDATE puts the break after " AND ".
  EXPECT_TRUE(sql.GetUpdateSQL().endsWith("f2=" + v + " AND \r\n\tf3=" + v));
  // DELETE puts it before " AND", and the text still ends in CR LF, tab and a space.
  EXPECT_TRUE(sql.GetDeleteSQL().endsWith("f2=" + v + "\r\n\t AND f3=" + v + "\r\n\t "));
}

TEST(StatementBuilder, PreconditionsGiveEmptyStatements) {
  // A table name that is only spaces counts as none, so all three statements are empty.
  TOvSQL sql = builder("  ", {"a"}, false);
  sql.AddValues({"1"});
  EXPECT_EQ(sql.GetInsertSQL(), "");
  EXPECT_EQ(sql.GetUpdateSQL(), "");
  EXPECT_EQ(sql.GetDeleteSQL(), "");

  sql.TableName = "t";
  // ClearValues drops the rows and keeps the columns and the table.
  sql.ClearValues();
  EXPECT_EQ(sql.GetInsertSQL(), "");  // no rows
  EXPECT_EQ(sql.GetUpdateSQL(), "");
  sql.AddValues({"1"});
  // A row with no columns still gives no INSERT.
  sql.SetFields({});
  EXPECT_EQ(sql.GetInsertSQL(), "");  // no columns
}

TEST(StatementBuilder, RowsAreDeletedAndEverythingCleared) {
  TOvSQL sql = builder("t", {"a"}, true, NInsertMode::imAdd);
  sql.AddValues({"1"});
  sql.AddValues({"2"});
  sql.AddValues({"3"});
  // Removes the row at index 1. The rows after it move up, so "3" is now at index 1.
  sql.DeleteValues(1);
  EXPECT_EQ(sql.ValueCount(), 2);
  EXPECT_EQ(sql.Values[1], QStringList{"3"});

  sql.SetWhereFields({"a"});
  sql.SetWhereValues({"1"});
  // Clear also resets Quote to false and the mode to imInsert, not only the lists.
  sql.Clear();
  EXPECT_TRUE(sql.TableName.isEmpty() && sql.Fields.isEmpty() && sql.WhereFields.isEmpty() &&
              sql.WhereValues.isEmpty() && sql.KeyFields.isEmpty());
  EXPECT_EQ(sql.ValueCount(), 0);
  EXPECT_FALSE(sql.Quote);
  EXPECT_EQ(sql.InsertMode, NInsertMode::imInsert);
}
