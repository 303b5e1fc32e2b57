#pragma once
// The lines of a document being edited, kept in a temporary table of the connection until the
// document is saved: private to the workstation, one row per line, a key column that names the line,
// and at most one blank line (empty code) at the end for the next item.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TOvDB;

class TLineTable {
public:
  // columns: the column definitions of "create temporary table" (with the primary key);
  // blankLine: the column list and values of an empty line, "(kodebarang) values ('')".
  TLineTable(QString name, QString keyColumn, QString columns, QString blankLine, TOvDB *db = nullptr);

  const QString &Name() const { return m_name; }
  const QString &KeyColumn() const { return m_key; }
  TOvDB *Connection() const { return m_db; }

  // Creates the table when the connection has none; lines already there stay.
  void Create();
  // Creates the table anew with this definition (one of this name made by an older version may have
  // another shape); any lines it held are dropped.
  void Recreate();
  void Clear();
  // Reads the lines now and gives what puts them back into a new session of the connection, for a
  // save that must replace a spoiled one (SaveDocument).
  std::function<void()> Carry();
  // Adds the blank line unless there is one.
  void EnsureBlankLine();
  // What a grid shows: every line, the blank one last.
  QString SelectSQL() const;

  QVariant Value(const QVariant &key, const QString &field) const;
  void Update(const QVariant &key, const QStringList &fields, const QVariantList &values);
  void Delete(const QVariant &key);
  // Lines with an item (a code), and those that also meet condition when one is given.
  int Count(const QString &condition = {}) const;
  double Sum(const QString &expression) const;
  // " where <key>=<literal>"
  QString Where(const QVariant &key) const;

private:
  QString m_name, m_key, m_columns, m_blankLine;
  TOvDB *m_db;
};
