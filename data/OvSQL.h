#pragma once
// The statement builder: INSERT, UPDATE and DELETE statements as text from a table name, column
// lists and values given as text, and the table statement routines that build and run them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TOvDB;

// Stands for SQL NULL among the values of a quoted statement. It holds a NUL character, so no text a
// user types equals it: a name or note that reads "null" is stored as that word.
extern const QString SqlNull;
// A key value for a quoted statement: SqlNull when the key is empty.
QString KeyValue(const QVariant &key);
// A key as a bare SQL literal for statements written by hand: null when the key is empty.
QString KeyLiteral(const QVariant &key);

// What INSERT does with a duplicate key.
enum class NInsertMode {
  imInsert = 0,  // plain INSERT
  imIgnore = 1,  // INSERT IGNORE
  imUpdate = 2,  // ON DUPLICATE KEY UPDATE c=VALUES(c) for each non-key column
  imAdd = 3      // ON DUPLICATE KEY UPDATE c=c+VALUES(c) for each non-key column
};

class TOvSQL {
public:
  QString TableName;           // written as given; callers add backticks where they want them
  QStringList Fields;          // columns of INSERT and of the SET part of UPDATE
  QList<QStringList> Values;   // value rows; UPDATE uses row 0 only
  QStringList KeyFields;       // columns left out of the ON DUPLICATE KEY UPDATE part
  QStringList WhereFields;
  QStringList WhereValues;
  bool Quote = false;          // true: values become quoted literals, except SqlNull
  NInsertMode InsertMode = NInsertMode::imInsert;

  void Clear();
  void SetFields(const QStringList &fields) { Fields = fields; }
  void SetKeyFields(const QStringList &fields) { KeyFields = fields; }
  void SetWhereFields(const QStringList &fields) { WhereFields = fields; }
  void SetWhereValues(const QStringList &values) { WhereValues = values; }
  // Appends a value row; returns its index.
  int AddValues(const QStringList &values);
  // Removes row index (which must exist); later rows move down.
  void DeleteValues(int index);
  void ClearValues();
  int ValueCount() const { return Values.size(); }

  // Each returns the statement, or an empty text when its preconditions fail.
  QString GetInsertSQL() const;
  QString GetUpdateSQL() const;
  QString GetDeleteSQL() const;

private:
  QString valueText(const QString &value) const;
  // The WHERE part with its leading line break, empty without where columns.
  QString wherePart(bool breakFirst) const;
};

// The table statement routines. Each builds one statement and runs it on db, or on the shared
// connection (ExecSQL) when db is null. Errors of the statement propagate.
bool InsertData(const QString &table, const QStringList &fields, const QStringList &values,
                bool quote, TOvDB *db = nullptr);
bool UpdateData(const QString &table, const QStringList &fields, const QStringList &values,
                const QStringList &whereFields, const QStringList &whereValues, bool quote,
                TOvDB *db = nullptr);
bool DeleteData(const QString &table, const QStringList &whereFields,
                const QStringList &whereValues, bool quote, TOvDB *db = nullptr);
