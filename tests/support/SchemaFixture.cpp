/*
 * Builds and inspects the test server's scratch database. CreateTestDatabase drops it and has
 * CreateDatabase rebuild it. StokSaldoMismatches checks kartu_stok_saldo against kartu_stok
 * totals, and DatabaseFingerprint turns a database into one comparable string.
 */
#include "tests/support/SchemaFixture.h"

#include "data/OvDBModule.h"
#include "schema/SchemaScripts.h"
#include "tests/support/TestSupport.h"

void CreateTestDatabase(TOvDB *db) {
  if (!db) db = OvDB;
  const TTestServer s = TestServer();
  // No database is chosen here, so the drop does not run inside the database it removes.
  db->ConnectTo(s.host, s.port, s.user, s.password, "");
  db->Execute("DROP DATABASE IF EXISTS `" + s.database + "`");
  CreateDatabase(db, s.database);
  ConnectToTestDatabase(db);
}

void ConnectToTestDatabase(TOvDB *db) {
  const TTestServer s = TestServer();
  db->ConnectTo(s.host, s.port, s.user, s.password, s.database);
}

long long StokSaldoMismatches(TOvDB *db) {
  if (!db) db = OvDB;
  const QString card = "select kodebarang, idgudang, coalesce(sum(stok_in-stok_out),0) s, max(nourut) n "
                       "from kartu_stok group by kodebarang, idgudang";
  // First count: card pairs whose saldo row is missing or differs in stock or nourut; second:
  // saldo rows with nonzero stock or nourut but no card rows. A card summing to 5 against a saldo
  // of 4 adds 1.
  return db->GetSQLValue("select (select count(*) from (" + card + ") c left join kartu_stok_saldo ss "
                         "on ss.kodebarang=c.kodebarang and ss.idgudang=c.idgudang "
                         "where ss.stok is null or ss.stok<>c.s or ss.nourut<>c.n)"
                         " + (select count(*) from kartu_stok_saldo ss where (ss.stok<>0 or ss.nourut<>0) and not exists (select 1 from "
                         "kartu_stok k where k.kodebarang=ss.kodebarang and k.idgudang=ss.idgudang))",
                         NFieldKind::fkInteger).toLongLong();
}

QString DatabaseFingerprint(const QString &database) {
  QStringList parts;
  for (const auto &row : OvDB->Fetch("select table_name from information_schema.tables where table_schema=" +
                                     QuoteText(database) + " order by table_name").rows) {
    const QString table = row[0].toString();
    // Each CHECKSUM TABLE row holds the table name, then the checksum in column 1; ordering by
    // name makes equal databases give equal strings.
    parts << table + "=" + OvDB->Fetch("checksum table `" + database + "`.`" + table + "`").rows.front()[1].toString();
  }
  for (const char *what : {"routine_name from information_schema.routines where routine_schema",
                           "trigger_name from information_schema.triggers where trigger_schema"})
    for (const auto &row : OvDB->Fetch(QString("select ") + what + "=" + QuoteText(database) + " order by 1").rows)
      parts << row[0].toString();
  return parts.join(';');
}
