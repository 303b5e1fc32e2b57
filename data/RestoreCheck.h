#pragma once
// The check of a restored database before it replaces the live one.

#include <QHash>
#include <QString>
#include <QStringList>

class TOvDB;

// What the restored database lacks against a fresh one made by this version (fresh): its tables,
// their columns, the primary and unique keys, the procedures and functions, and the numbering rows
// of `tempnomor`; then, when counts is given (the rows per table a backup recorded), every table
// whose rows differ. Each item in the user's words; empty when nothing is missing.
QStringList RestoredDifferences(TOvDB &db, const QString &restored, const QString &fresh,
                                const QHash<QString, qint64> *counts);
