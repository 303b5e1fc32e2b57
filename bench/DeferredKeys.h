#pragma once
// Secondary indexes and foreign keys of tables about to be bulk loaded: taken off before the load
// and put back afterwards exactly as they were, so that each index is built once from sorted data
// instead of row by row in random order.

#include <QString>
#include <QStringList>
#include <vector>

class TOvDB;

class TDeferredKeys {
public:
  // Reads the tables' definitions, then drops their foreign keys and secondary indexes.
  void Drop(TOvDB *db, const QStringList &tables);
  // Adds back every index and foreign key that Drop took off (the rows are not checked again).
  void Restore(TOvDB *db);
private:
  struct TTableKeys {
    QString table;
    QStringList keys, keyNames;                // "KEY `x` (...)" and "UNIQUE KEY ..." lines
    QStringList foreignKeys, foreignKeyNames;  // "CONSTRAINT `y` FOREIGN KEY ..." lines
  };
  std::vector<TTableKeys> m_tables;
};
