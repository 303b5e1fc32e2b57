/*
 * Reports what a restored schema lacks compared with a freshly made one, as Indonesian texts for
 * the user. Both schemas are read from information_schema with the same queries, and each kind of
 * object gives a sorted list of what only the fresh side has. Tables, columns, unique keys and
 * routines are checked first. The `tempnomor` rows and the row counts follow only when nothing
 * structural is missing, since a query on a missing table would fail. Objects found only in the
 * restored schema are never reported.
 */
#include "data/RestoreCheck.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

#include <QSet>

namespace {

// Doubles any backtick inside the name, so a`b becomes `a``b`.
QString backtick(const QString &name) { return '`' + QString(name).replace('`', "``") + '`'; }

// The first column of a query's rows, as a set.
QSet<QString> column(TOvDB &db, const QString &sql) {
  QSet<QString> values;
  for (const auto &row : db.Fetch(sql).rows) values.insert(row[0].toString());
  return values;
}

// The result is sorted because QSet order is not fixed, so the same differences always read the
// same.
QStringList missingFrom(const QSet<QString> &expected, const QSet<QString> &present, const QString &what) {
  QStringList missing;
  for (const QString &item : expected)
    if (!present.contains(item)) missing << what + " " + item;
  missing.sort();
  return missing;
}

}  // namespace

QStringList RestoredDifferences(TOvDB &db, const QString &restored, const QString &fresh,
                                const QHash<QString, qint64> *counts) {
  // The %1 in sqlOf takes the quoted schema name. The pair is (fresh, restored). Names are lowered
  // in every query, so a difference in letter case alone is never reported.
  auto both = [&](const QString &sqlOf) {
    return std::pair{column(db, QString(sqlOf).arg(QuoteText(fresh))), column(db, QString(sqlOf).arg(QuoteText(restored)))};
  };
  QStringList missing;
  const auto [freshTables, tables] =
      both("select lower(table_name) from information_schema.tables where table_schema=%1 and table_type='BASE TABLE'");
  missing << missingFrom(freshTables, tables, "tabel");
  const auto [freshColumns, columns] = both(
      "select concat(lower(table_name), '.', lower(column_name)) from information_schema.columns where table_schema=%1");
  missing << missingFrom(freshColumns, columns, "kolom");
  // A key is its table, its name and its columns in order.
  const auto [freshKeys, keys] = both(
      "select concat(lower(table_name), '.', lower(index_name), ' (', "
      "group_concat(lower(column_name) order by seq_in_index separator ', '), ')') "
      "from information_schema.statistics where table_schema=%1 and non_unique=0 group by table_name, index_name");
  missing << missingFrom(freshKeys, keys, "kunci unik");
  const auto [freshRoutines, routines] =
      both("select lower(routine_name) from information_schema.routines where routine_schema=%1");
  missing << missingFrom(freshRoutines, routines, "prosedur");
  if (!missing.isEmpty()) return missing;

  missing << missingFrom(column(db, "select tabel from " + backtick(fresh) + ".tempnomor"),
                         column(db, "select tabel from " + backtick(restored) + ".tempnomor"), "penomoran");
  if (!counts) return missing;
  QStringList tablesCounted = counts->keys();
  tablesCounted.sort();
  for (const QString &table : tablesCounted) {
    // `tables` holds lower-case names, hence toLower. A table missing from the restored schema
    // gets -1, which never equals a recorded count. For example, a count of {"Barang": 120} with
    // 118 rows restored reports "baris tabel Barang (118 dari 120)".
    const qint64 rows =
        tables.contains(table.toLower())
            ? db.GetSQLValue("select count(*) from " + backtick(restored) + "." + backtick(table), NFieldKind::fkInteger).toLongLong()
            : -1;
    if (rows != counts->value(table))
      missing << "baris tabel " + table + " (" + (rows < 0 ? QString("tidak ada") : QString::number(rows)) +
                 " dari " + QString::number(counts->value(table)) + ")";
  }
  return missing;
}
