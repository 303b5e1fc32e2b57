#pragma once
// How long a text may be where a table keeps it, and the message when a text is longer.

#include "data/FieldDef.h"

#include <QHash>
#include <QString>

// The characters a text column of a result holds (0 for other columns). The server counts its
// length in bytes of the session's character set, utf8 at three bytes a character.
qint64 TextColumnChars(const TFieldDef &field);
// The characters each text column of table holds in the database in use, by lower-case column name.
QHash<QString, qint64> TextColumnLimits(const QString &table);
// The characters column holds in table; with no table, in every table that has such a text column
// when they agree. 0 when there is no such text column or the tables differ. Raises EDatabaseError.
qint64 TextColumnLimit(const QString &table, const QString &column);
// A text refused as longer than its column holds, named as the user knows the field:
// "Nama Barang terlalu panjang: paling banyak 50 karakter."
QString TooLongMessage(const QString &caption, qint64 maxChars);
