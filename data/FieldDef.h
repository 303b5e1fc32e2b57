#pragma once
// What a data set knows of a result column.

#include <QString>

enum class NFieldKind { fkString, fkInteger, fkBoolean, fkFloat, fkDateTime, fkDate, fkTime, fkBlob, fkVariant };

struct TFieldDef {
  QString name;       // the column's label in the result (alias)
  QString orgName;    // the column of its table
  QString table;      // alias of its table in the query
  QString orgTable;   // the table it comes from; empty for computed columns
  NFieldKind kind = NFieldKind::fkString;
  bool primaryKey = false;
  bool autoIncrement = false;
  bool notNull = false;
  bool isUnsigned = false;
  int decimals = 0;
  qint64 length = 0;
};
