#include "schema/SchemaScripts.h"

#include "schema/SchemaUpgrade.h"

#include "data/LongWork.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "documents/KindLists.h"
#include "data/TypeUnit.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <iterator>

namespace {

const char *fileOf(NSchemaScript script) {
  switch (script) {
  case NSchemaScript::ssCreate: return "create.sql";
  case NSchemaScript::ssKeys: return "keys.sql";
  case NSchemaScript::ssVersions: return "versions.sql";
  case NSchemaScript::ssProcedures: return "procedures.sql";
  case NSchemaScript::ssStokSaldo: return "stok_saldo.sql";
  case NSchemaScript::ssVersiKatalog: return "versi_katalog.sql";
  case NSchemaScript::ssTruncateSeed: return "truncate_seed.sql";
  case NSchemaScript::ssRights: return "rights.sql";
  case NSchemaScript::ssLaporan: return "laporan.sql";
  case NSchemaScript::ssSampleMaster: return "sample_master.sql";
  case NSchemaScript::ssSampleTransaksi: return "sample_transaksi.sql";
  }
  return "";
}

// Scripts that fill tables run with the foreign-key checks off, as the truncate needs.
QString withoutForeignKeyChecks(const QString &script) {
  return "SET FOREIGN_KEY_CHECKS=0;\r\n" + script + "\r\nSET FOREIGN_KEY_CHECKS=1;";
}

const char *const StokSaldoTriggers[] = {"kartu_stok_saldo_ai", "kartu_stok_saldo_ad", "kartu_stok_saldo_au"};
// The balance's own triggers, which stamp its rows with the catalogue's change counter.
const char *const StokSaldoVersiTriggers[] = {"kartu_stok_saldo_versi_bi", "kartu_stok_saldo_versi_bu"};

// The triggers of versi_katalog.sql.
const char *const VersiKatalogTriggers[] = {
  "barang_versi_bi",        "barang_versi_bu",        "barang_versi_au",        "barang_versi_ad",
  "barang_harga_versi_bi",  "barang_harga_versi_bu",  "barang_harga_versi_au",  "barang_harga_versi_ad",
  "barang_satuan_versi_bi", "barang_satuan_versi_bu", "barang_satuan_versi_au", "barang_satuan_versi_ad"};

// The comment each routine of the procedure script carries in this version of it.
const char *const ProceduresVersion = "velmora prosedur 6";

QString quotedList(const auto &names) {
  QStringList quoted;
  for (const auto &name : names) quoted << QuoteText(QString(name));
  return quoted.join(',');
}

QString quotedName(const QString &name) { return '`' + QString(name).remove('`') + '`'; }

void run(TOvDB *db, const TScriptErrorReport &report, const QString &script, const QString &delimiter = ";") {
  TScriptRunner runner(db, report);
  runner.Delimiter = delimiter;
  try {
    runner.Run(script);
  } catch (const EDatabaseError &) {
    // The scripts switch the foreign-key checks off first; a script stopped halfway must not
    // leave the shared connection writing without them.
    try {
      db->Execute("SET FOREIGN_KEY_CHECKS=1");
    } catch (const EDatabaseError &) {
      // The connection itself is gone; the new session starts with the checks on.
    }
    throw;
  }
}

// The document kinds' tables emptied and their stock-card kinds seeded, from the table of kinds.
QString kindsTruncateSeed() {
  QString sql;
  for (const QString &table : KindTables()) sql += "TRUNCATE " + quotedName(table) + ";\r\n";
  QStringList rows;
  for (const TStockKindRow &row : StockKinds()) rows << QString("(%1,%2)").arg(row.id).arg(QuoteText(row.name));
  return sql + "INSERT INTO `jenistransaksi` (`id`, `jenistransaksi`) VALUES " + rows.join(",") + ";";
}

// The seed rows, the rights of the seeded levels and the numbering rows of every document kind.
void seed(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, withoutForeignKeyChecks(SchemaScript(NSchemaScript::ssTruncateSeed)));
  run(db, report, withoutForeignKeyChecks(kindsTruncateSeed()));
  // A database of an older version gets its stock balance here; the truncate of the stock card
  // fired no triggers.
  ApplyKeys(db, report);
  db->Execute("TRUNCATE `kartu_stok_saldo`");
  db->Execute("TRUNCATE `jual_harian`");
  db->Execute("TRUNCATE `jual_kasir`");
  db->Execute("TRUNCATE `stok_harian`");
  db->Execute("TRUNCATE `jual_bulanan`");
  db->Execute("TRUNCATE `stok_bulanan`");
  db->Execute("TRUNCATE `jual_ref`");
  db->Execute("TRUNCATE `jual_bayar`");
  for (const char *table : {"shift_jual", "shift_retur", "shift_kas", "shift_kasir"})
    db->Execute(QString("DELETE FROM `") + table + "`");
  run(db, report, SchemaScript(NSchemaScript::ssRights));
  InitTempNomor(db);
}

// The card's triggers of the reports: the cost written with each row and the daily sales.
const char *const LaporanTriggers[] = {"kartu_stok_hpp_bi", "kartu_stok_harian_ai", "kartu_stok_harian_ad",
                                       "kartu_stok_harian_au"};
const char *const LaporanTables[] = {"laporan_filter", "jual_harian", "jual_kasir", "stok_harian", "jual_bulanan",
                                     "stok_bulanan"};

// The comment the daily figures' procedure carries in this version of laporan.sql.
const char *const LaporanVersion = "velmora laporan 3";

// True when the reports' part of the schema (laporan.sql) is in, in this version: its triggers, its
// tables and its procedure.
bool laporanInstalled(TOvDB *db) {
  return db->GetSQLValue("select (select count(*) from information_schema.triggers where trigger_schema=database() "
                         "and trigger_name in (" + quotedList(LaporanTriggers) + ")) + (select count(*) from "
                         "information_schema.tables where table_schema=database() and table_name in (" +
                         quotedList(LaporanTables) + ")) + (select count(*) from information_schema.routines where "
                         "routine_schema=database() and routine_name='sp_jual_harian' and routine_comment=" +
                         QuoteText(LaporanVersion) + ")",
                         NFieldKind::fkInteger).toLongLong() == qlonglong(std::size(LaporanTriggers) + std::size(LaporanTables) + 1);
}

void installLaporan(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, SchemaScript(NSchemaScript::ssLaporan), "$$");
  RebuildJualHarian(db);
  // Marked current only once the figures are counted: a count cut off (a lost connection, the
  // program closed) is begun again at the next connect.
  db->Execute(QString("ALTER PROCEDURE `sp_jual_harian` COMMENT ") + QuoteText(LaporanVersion));
}

// True when every procedure of the script is installed in its current version.
bool proceduresCurrent(TOvDB *db) {
  const QStringList routines = SchemaRoutines();
  const QVariant current = db->GetSQLValue(
    "select count(*) from information_schema.routines where routine_schema=database() "
    "and routine_name in (" + quotedList(routines) + ") and routine_comment=" + QuoteText(ProceduresVersion),
    NFieldKind::fkInteger);
  return current.toLongLong() == routines.size();
}

// True when the items' tables have the change counter's column (upgrade step 008 is applied).
bool hasVersiKatalog(TOvDB *db) {
  return db->GetSQLValue("select count(*) from information_schema.columns where table_schema=database() "
                         "and table_name='barang' and column_name='versi'", NFieldKind::fkInteger).toLongLong() != 0;
}

// True when the change counter's triggers are in, or the database has no counter yet.
bool versiKatalogInstalled(TOvDB *db) {
  return !hasVersiKatalog(db) ||
         db->GetSQLValue("select count(*) from information_schema.triggers where trigger_schema=database() "
                         "and trigger_name in (" + quotedList(VersiKatalogTriggers) + ")",
                         NFieldKind::fkInteger).toLongLong() == qlonglong(std::size(VersiKatalogTriggers));
}

// True when db's current database holds a stock card (is a database of this program).
bool holdsStockCard(TOvDB *db) {
  return db->GetSQLValue(
    "select count(*) from information_schema.tables where table_schema=database() and table_name='kartu_stok'",
    NFieldKind::fkInteger).toLongLong() != 0;
}

}  // namespace

QStringList SchemaRoutines() {
  return QStringList{"sp_kartu_stok_tambah"} + KindProcedures() + QStringList{"sp_kode", "fn_konversi", "fn_versi_data"};
}

QString SchemaScript(NSchemaScript script) {
  QFile file(QStringLiteral(":/schema/sql/") + fileOf(script));
  if (!file.open(QIODevice::ReadOnly)) RaiseError("Script " + file.fileName() + " tidak ditemukan");
  return QString::fromUtf8(file.readAll());
}

QStringList SplitScript(const QString &script, const QString &delimiter) {
  QStringList statements;
  QString current;
  bool hasCode = false;  // the piece holds more than blanks and comments
  auto finish = [&] {
    if (hasCode) statements << current.trimmed();
    current.clear();
    hasCode = false;
  };
  const int n = script.size();
  for (int i = 0; i < n;) {
    const QChar c = script[i];
    const QStringView rest = QStringView(script).mid(i);
    if (rest.startsWith(delimiter)) {
      finish();
      i += delimiter.size();
    } else if (rest.startsWith(u"/*")) {
      const int end = script.indexOf("*/", i + 2);
      const int stop = end < 0 ? n : end + 2;
      current += script.mid(i, stop - i);
      i = stop;
    } else if (rest.startsWith(u"-- ") || rest.startsWith(u"--\t") || c == '#') {
      int end = script.indexOf('\n', i);
      const int stop = end < 0 ? n : end;
      current += script.mid(i, stop - i);
      i = stop;
    } else if (c == '\'' || c == '"' || c == '`') {
      // A doubled quote inside a literal closes and reopens it, which this scan follows as is.
      int end = script.indexOf(c, i + 1);
      const int stop = end < 0 ? n : end + 1;
      current += script.mid(i, stop - i);
      hasCode = true;
      i = stop;
    } else {
      current += c;
      if (!c.isSpace()) hasCode = true;
      ++i;
    }
  }
  finish();
  return statements;
}

TScriptRunner::TScriptRunner(TOvDB *db, TScriptErrorReport report) : m_db(db), m_report(std::move(report)) {}

void TScriptRunner::Run(const QString &script) {
  for (const QString &statement : SplitScript(script, Delimiter)) {
    try {
      m_db->Execute(statement);
    } catch (const EDatabaseError &e) {
      if (m_report) m_report(e.message(), statement);
      throw;
    }
  }
}

void CreateDatabase(TOvDB *db, const QString &database, const TScriptErrorReport &report) {
  run(db, report,
      "CREATE DATABASE IF NOT EXISTS " + quotedName(database) +
        " CHARACTER SET 'utf8' COLLATE 'utf8_general_ci'; \r\nUSE " + quotedName(database) + " ;\r\n" +
        SchemaScript(NSchemaScript::ssCreate));
  run(db, report, SchemaScript(NSchemaScript::ssKeys));
  ApplyAllSteps(db, report);
  InstallProcedures(db, report);
  InstallVersiKatalog(db, report);
  run(db, report, SchemaScript(NSchemaScript::ssStokSaldo), "$$");
  installLaporan(db, report);
  seed(db, report);
}

void EmptyDatabase(TOvDB *db, const TScriptErrorReport &report) { seed(db, report); }

void FillMasterSample(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, withoutForeignKeyChecks(SchemaScript(NSchemaScript::ssSampleMaster)));
}

void ApplyKeys(TOvDB *db, const TScriptErrorReport &report) {
  if (!holdsStockCard(db)) return;
  UpgradeSchema(db, report);
  auto stokSaldoInstalled = [db] {
    const QVariant triggers = db->GetSQLValue(
      "select count(*) from information_schema.triggers where trigger_schema=database() "
      "and ((event_object_table='kartu_stok' and trigger_name in (" + quotedList(StokSaldoTriggers) + ")) or "
      "(event_object_table='kartu_stok_saldo' and trigger_name in (" + quotedList(StokSaldoVersiTriggers) + ")))",
      NFieldKind::fkInteger);
    // A balance table without the card's last line number or the change counter is of an older version.
    const QVariant columns = db->GetSQLValue(
      "select count(*) from information_schema.columns where table_schema=database() "
      "and table_name='kartu_stok_saldo' and column_name in ('nourut', 'versi')", NFieldKind::fkInteger);
    return triggers.toLongLong() == qlonglong(std::size(StokSaldoTriggers) + std::size(StokSaldoVersiTriggers)) &&
           columns.toLongLong() == 2;
  };
  if (stokSaldoInstalled() && proceduresCurrent(db) && laporanInstalled(db) && versiKatalogInstalled(db)) return;
  // Workstations connecting at the same moment upgrade one after the other; the later ones find
  // the work done.
  TUpgradeClaim claim(db, "prosedur");
  // The procedures first: the balance's triggers call the change counter's function.
  if (!proceduresCurrent(db)) InstallProcedures(db, report);
  if (!versiKatalogInstalled(db)) InstallVersiKatalog(db, report);
  if (!stokSaldoInstalled()) InstallStokSaldo(db, report);
  if (!laporanInstalled(db)) installLaporan(db, report);
}

void PrepareRestoredDatabase(TOvDB *db, const TScriptErrorReport &report) {
  if (!holdsStockCard(db)) return;
  UpgradeSchema(db, report);
  InstallProcedures(db, report);
  InstallVersiKatalog(db, report);
  InstallStokSaldo(db, report);
  installLaporan(db, report);
}

void InstallProcedures(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, SchemaScript(NSchemaScript::ssProcedures), "$$");
}

void InstallVersiKatalog(TOvDB *db, const TScriptErrorReport &report) {
  if (hasVersiKatalog(db)) run(db, report, SchemaScript(NSchemaScript::ssVersiKatalog), "$$");
}

void InstallStokSaldo(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, SchemaScript(NSchemaScript::ssStokSaldo), "$$");
  // The locking read of the whole card makes writers that started earlier finish first and
  // holds back later ones until the count is in.
  TDbTransaction transaction(db);
  db->Execute("DELETE FROM kartu_stok_saldo");
  db->Execute("INSERT INTO kartu_stok_saldo (kodebarang, idgudang, stok, nourut) "
              "SELECT kodebarang, idgudang, COALESCE(SUM(stok_in-stok_out), 0), MAX(nourut) FROM kartu_stok "
              "GROUP BY kodebarang, idgudang LOCK IN SHARE MODE");
  transaction.Commit();
  // The server's row count of the table may still be that of the empty table it was: a sale's lock
  // on its items' balance rows would then read the whole table instead of its rows by key. The
  // count is only a guide to the server's plans, so an account that may not take it goes on without.
  try {
    db->Execute("ANALYZE TABLE kartu_stok_saldo");
  } catch (const EDatabaseError &) {
  }
}

void DropStokSaldoTriggers(TOvDB *db) {
  for (const char *name : StokSaldoTriggers) db->Execute(QString("DROP TRIGGER IF EXISTS `%1`").arg(name));
  // The cost written with each new row and the daily sales too: a bulk load brings its own cost,
  // and the daily sales are counted once after it (ApplyKeys).
  for (const char *name : LaporanTriggers) db->Execute(QString("DROP TRIGGER IF EXISTS `%1`").arg(name));
}

namespace {

void countDailyFigures(TOvDB *db) {
  // The same figures the card's triggers add row by row (sp_jual_harian), for the whole card at
  // once; the locking read holds back writers of the card until the sums are in.
  const QString lineNet = "jd.qty*(jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)";
  const QString noteShare = "(j.diskpersen/100+coalesce(j.disknilai/nullif(j.subtotal,0),0))";
  TDbTransaction transaction(db);
  db->Execute("DELETE FROM jual_harian");
  db->Execute("INSERT INTO jual_harian (tanggal, kodebarang, idgudang, qty, bruto, diskbaris, disknota, hpp) "
              "SELECT date(k.tanggal), k.kodebarang, k.idgudang, sum(k.stok_out), sum(jd.qty*jd.hargajual), "
              "sum(jd.qty*(jd.hargajual*jd.diskpersen/100+jd.disknilai)), sum(" + lineNet + "*" + noteShare + "), "
              "sum(k.stok_out*coalesce(k.hpp, b.hargapokok, 0)) "
              "FROM kartu_stok k JOIN jual j ON j.nonota=k.kodetransaksi "
              "JOIN jualdetail jd ON jd.nonota=j.nonota AND jd.kodebarang=k.kodebarang "
              "JOIN barang b ON b.kodebarang=k.kodebarang WHERE k.jenistransaksi=1 "
              "GROUP BY date(k.tanggal), k.idgudang, k.kodebarang LOCK IN SHARE MODE");
  db->Execute("INSERT INTO jual_harian (tanggal, kodebarang, idgudang, qtyretur, retur, hppretur) "
              "SELECT * FROM (SELECT date(k.tanggal) tanggal, k.kodebarang, k.idgudang, sum(k.stok_in) qtyretur, "
              "sum(coalesce(k.stok_in*" + lineNet + "*(1-" + noteShare + ")/nullif(ks.stok_out,0), 0)) retur, "
              "sum(k.stok_in*coalesce(ks.hpp, b.hargapokok, 0)) hppretur "
              "FROM kartu_stok k JOIN returjual r ON r.noreturjual=k.kodetransaksi JOIN jual j ON j.nonota=r.nonota "
              "JOIN jualdetail jd ON jd.nonota=r.nonota AND jd.kodebarang=k.kodebarang "
              "JOIN barang b ON b.kodebarang=k.kodebarang "
              "LEFT JOIN kartu_stok ks ON ks.kodetransaksi=r.nonota AND ks.kodebarang=k.kodebarang AND ks.jenistransaksi=1 "
              "WHERE k.jenistransaksi=6 GROUP BY date(k.tanggal), k.idgudang, k.kodebarang LOCK IN SHARE MODE) x "
              "ON DUPLICATE KEY UPDATE qtyretur=VALUES(qtyretur), retur=VALUES(retur), hppretur=VALUES(hppretur)");
  db->Execute("DELETE FROM stok_harian");
  // The cost of a day: that of its first row as booked (nourut counts the bookings).
  db->Execute("INSERT INTO stok_harian (tanggal, idgudang, kodebarang, gerak, hpp) SELECT date(tanggal), idgudang, kodebarang, "
              "sum(coalesce(stok_in,0)-coalesce(stok_out,0)), nullif(substring_index(min(concat(lpad(nourut,11,'0'), ' ', "
              "coalesce(hpp,''))), ' ', -1), '') FROM kartu_stok GROUP BY date(tanggal), idgudang, kodebarang LOCK IN SHARE MODE");
  // The months are the days summed; a month's cost is that of its first day, as the triggers keep it.
  const QString month = "date_format(tanggal, '%Y-%m-01')";
  db->Execute("DELETE FROM jual_bulanan");
  db->Execute("INSERT INTO jual_bulanan (bulan, idgudang, kodebarang, qty, bruto, diskbaris, disknota, hpp, qtyretur, retur, "
              "hppretur) SELECT " + month + ", idgudang, kodebarang, sum(qty), sum(bruto), sum(diskbaris), sum(disknota), "
              "sum(hpp), sum(qtyretur), sum(retur), sum(hppretur) FROM jual_harian GROUP BY " + month + ", idgudang, kodebarang");
  db->Execute("DELETE FROM stok_bulanan");
  db->Execute("INSERT INTO stok_bulanan (bulan, idgudang, kodebarang, gerak, hari, hpp) SELECT " + month + ", idgudang, "
              "kodebarang, sum(gerak), min(tanggal), cast(nullif(substring_index(min(concat(tanggal, ' ', coalesce(hpp,''))), "
              "' ', -1), '') as decimal(19,4)) FROM stok_harian GROUP BY " + month + ", idgudang, kodebarang");
  // Per day, hour, warehouse, user and document, from the daily figures' own rows of the card: a
  // sale's card rows share its booking time and user, so each sale is one row counted once.
  db->Execute("DELETE FROM jual_kasir");
  db->Execute("INSERT INTO jual_kasir (tanggal, idgudang, iduser, jam, nomor, jumlah, netto, diskon, bruto, diskbaris, hpp) "
              "SELECT date(k.tanggal), k.idgudang, coalesce(k.iduser,0), hour(k.tanggal), k.kodetransaksi, 1, "
              "sum(jd.qty*jd.hargajual-jd.qty*(jd.hargajual*jd.diskpersen/100+jd.disknilai)-" + lineNet + "*" + noteShare + "), "
              "sum(jd.qty*(jd.hargajual*jd.diskpersen/100+jd.disknilai)+" + lineNet + "*" + noteShare + "), "
              "sum(jd.qty*jd.hargajual), sum(jd.qty*(jd.hargajual*jd.diskpersen/100+jd.disknilai)), "
              "sum(k.stok_out*coalesce(k.hpp, b.hargapokok, 0)) "
              "FROM kartu_stok k JOIN jual j ON j.nonota=k.kodetransaksi "
              "JOIN jualdetail jd ON jd.nonota=j.nonota AND jd.kodebarang=k.kodebarang "
              "JOIN barang b ON b.kodebarang=k.kodebarang WHERE k.jenistransaksi=1 "
              "GROUP BY date(k.tanggal), k.idgudang, coalesce(k.iduser,0), hour(k.tanggal), k.kodetransaksi LOCK IN SHARE MODE");
  db->Execute("INSERT INTO jual_kasir (tanggal, idgudang, iduser, jam, nomor, retur, hpp) "
              "SELECT * FROM (SELECT date(k.tanggal) tanggal, k.idgudang, coalesce(k.iduser,0) iduser, hour(k.tanggal) jam, "
              "k.kodetransaksi nomor, "
              "sum(coalesce(k.stok_in*" + lineNet + "*(1-" + noteShare + ")/nullif(ks.stok_out,0), 0)) retur, "
              "-sum(k.stok_in*coalesce(ks.hpp, b.hargapokok, 0)) hpp "
              "FROM kartu_stok k JOIN returjual r ON r.noreturjual=k.kodetransaksi JOIN jual j ON j.nonota=r.nonota "
              "JOIN jualdetail jd ON jd.nonota=r.nonota AND jd.kodebarang=k.kodebarang "
              "JOIN barang b ON b.kodebarang=k.kodebarang "
              "LEFT JOIN kartu_stok ks ON ks.kodetransaksi=r.nonota AND ks.kodebarang=k.kodebarang AND ks.jenistransaksi=1 "
              "WHERE k.jenistransaksi=6 GROUP BY date(k.tanggal), k.idgudang, coalesce(k.iduser,0), hour(k.tanggal), k.kodetransaksi "
              "LOCK IN SHARE MODE) x ON DUPLICATE KEY UPDATE retur=VALUES(retur), hpp=VALUES(hpp)");
  transaction.Commit();
}

}  // namespace

void RebuildJualHarian(TOvDB *shared) {
  // On a big shop this takes minutes, longer than a connection waits for an answer before it takes
  // the server for gone: a connection of its own waits as long as it takes, on a thread of its own
  // while the screen says what is being done.
  const std::unique_ptr<TOvDB> own = shared->Alongside(24 * 3600);
  RunLongWork("Menghitung ulang angka laporan dari kartu stok.\r\nPada toko besar ini memakan beberapa menit; "
              "jangan tutup program.", [&] { countDailyFigures(own.get()); });
}

QStringList ProgramTables() {
  static const QRegularExpression table(R"(CREATE TABLE `(\w+)`)", QRegularExpression::CaseInsensitiveOption);
  QStringList tables;
  for (auto m = table.globalMatch(SchemaScript(NSchemaScript::ssCreate)); m.hasNext();) tables << m.next().captured(1);
  return tables;
}

QStringList MissingProgramParts(TOvDB *db, const QString &database) {
  QStringList missing;
  const QString schema = QuoteText(database);
  const TFetchedRows present =
      db->Fetch("select table_name from information_schema.tables where table_schema=" + schema);
  QSet<QString> tables;
  for (const auto &row : present.rows) tables.insert(row[0].toString().toLower());
  for (const QString &t : ProgramTables())
    if (!tables.contains(t.toLower())) missing << "tabel " + t;
  const TFetchedRows routines = db->Fetch(
      "select routine_name from information_schema.routines where routine_schema=" + schema);
  QSet<QString> names;
  for (const auto &row : routines.rows) names.insert(row[0].toString().toLower());
  QStringList procedures = KindProcedures();
  procedures.sort();
  for (const QString &p : procedures << "sp_kode")
    if (!names.contains(p)) missing << "prosedur " + p;
  if (!missing.isEmpty()) return missing;
  const QString in = "`" + QString(database).remove('`') + "`.";
  if (db->GetSQLValue("select count(*) from " + in + "user_hakakses", NFieldKind::fkInteger).toLongLong() == 0)
    missing << "hak akses pengguna";
  // Six kinds were numbered before the till had its own numbering; the program adds the seventh.
  if (db->GetSQLValue("select count(*) from " + in + "tempnomor", NFieldKind::fkInteger).toLongLong() < 6)
    missing << "penomoran dokumen";
  return missing;
}

TRestoreSchema RestoreSchema() {
  return {MissingProgramParts, [](TOvDB *db) { ApplyKeys(db); }, [](TOvDB *db, const QString &restored, const QString &fresh) {
            // The tables, columns and keys a connect adds to a database of an older version (the
            // stock balance's table with its triggers, which the swap drops again; its rows are
            // counted once the restored tables are in place).
            db->Execute("USE " + quotedName(restored));
            if (holdsStockCard(db)) {
              // A backup of a newer program's database is refused as the connect refuses it; an older
              // one gets the steps it lacks (each may run again), without the backup an upgrade takes.
              const int version = DatabaseVersion(db);
              if (version > SchemaVersion())
                RaiseError(QString("Program ini versi %1 lebih lama dari database versi %2; perbarui program di komputer ini")
                             .arg(SchemaVersion()).arg(version));
              ApplyAllSteps(db);
              run(db, {}, SchemaScript(NSchemaScript::ssStokSaldo), "$$");
              installLaporan(db, {});
            }
            CreateDatabase(db, fresh);
          }};
}
