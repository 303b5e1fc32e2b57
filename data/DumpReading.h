#pragma once
// Reading a database dump (mysqldump's output) without running it: the rows it holds per table, and
// whether it stays inside the database it is loaded into.

#include <QHash>
#include <QString>
#include <QStringList>

// Rows per table of the dump's INSERT lines (one statement per line, several rows each, as mysqldump
// writes them). Raises EOvError when the file cannot be read.
QHash<QString, qint64> CountDumpRows(const QString &dumpFile);

// The counts as the archive keeps them ("table<TAB>rows" per line) and back; ReadRowCounts raises
// EOvError on a line that is not one.
QByteArray WriteRowCounts(const QHash<QString, qint64> &counts);
QHash<QString, qint64> ReadRowCounts(const QByteArray &text);

// Raises EOvError, naming the statement, when the dump could reach past the database it is loaded
// into: a client command (a backslash command, "use", "system", "source", ...), a statement other
// than those a dump of tables, routines and triggers is made of, a name qualified by one of
// otherDatabases, or dynamic SQL (PREPARE/EXECUTE). Used where the load cannot run under an account
// confined to the scratch database.
void CheckDumpStaysInside(const QString &dumpFile, const QStringList &otherDatabases);
