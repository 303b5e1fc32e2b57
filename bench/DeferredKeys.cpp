/*
 * Takes the secondary indexes and foreign keys off tables and adds them back later, working from
 * the lines of each table's SHOW CREATE TABLE output. Drop keeps each table's key and constraint
 * lines and their quoted names in m_tables, then drops the foreign keys before the indexes.
 * Restore replays the saved lines with indexes first and then empties m_tables, so it works only
 * with what an earlier Drop stored.
 */
#include "bench/DeferredKeys.h"

#include "data/OvDBModule.h"

namespace {

QString nameIn(const QString &line) {
  // Returns the first backquoted name with its backquotes: "KEY `ix_a` (`a`)" gives "`ix_a`".
  const int a = line.indexOf('`');
  return line.mid(a, line.indexOf('`', a + 1) - a + 1);
}

}  // namespace

void TDeferredKeys::Drop(TOvDB *db, const QStringList &tables) {
  for (const QString &table : tables) {
    TTableKeys keys;
    keys.table = '`' + table + '`';
    const TFetchedRows create = db->Fetch("SHOW CREATE TABLE " + keys.table);
    const QString definition = create.rows.empty() ? QString() : create.rows.front().value(1).toString();
    for (QString line : definition.split('\n')) {
      line = line.trimmed();
      // The comma that separates definitions is cut so that the line can follow ADD.
      if (line.endsWith(',')) line.chop(1);
      if (line.startsWith("KEY ") || line.startsWith("UNIQUE KEY ")) {
        keys.keys << line;
        keys.keyNames << nameIn(line);
      } else if (line.startsWith("CONSTRAINT ") && line.contains("FOREIGN KEY")) {
        keys.foreignKeys << line;
        keys.foreignKeyNames << nameIn(line);
      }
    }
    QStringList drops;
    // Foreign keys are dropped first, because an index that a foreign key relies on cannot be
    // dropped while that key exists.
    for (const QString &name : keys.foreignKeyNames) drops << "DROP FOREIGN KEY " + name;
    if (!drops.isEmpty()) db->Execute("ALTER TABLE " + keys.table + " " + drops.join(", "));
    drops.clear();
    for (const QString &name : keys.keyNames) drops << "DROP KEY " + name;
    if (!drops.isEmpty()) db->Execute("ALTER TABLE " + keys.table + " " + drops.join(", "));
    m_tables.push_back(keys);
  }
}

void TDeferredKeys::Restore(TOvDB *db) {
  // The loaded rows refer to rows that exist; checking them again would only take time.
  db->Execute("SET SESSION foreign_key_checks=0");
  for (const TTableKeys &keys : m_tables) {
    QStringList adds;
    // Indexes are added before the foreign keys, so each key finds the index it needs.
    for (const QString &key : keys.keys) adds << "ADD " + key;
    if (!adds.isEmpty()) db->Execute("ALTER TABLE " + keys.table + " " + adds.join(", "));
    adds.clear();
    for (const QString &fk : keys.foreignKeys) adds << "ADD " + fk;
    if (!adds.isEmpty()) db->Execute("ALTER TABLE " + keys.table + " " + adds.join(", "));
  }
  db->Execute("SET SESSION foreign_key_checks=1");
  m_tables.clear();
}
