#include "schema/SchemaScripts.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"

#include <QFile>

namespace {

const char *fileOf(NSchemaScript script) {
  switch (script) {
  case NSchemaScript::ssCreate: return "create.sql";
  case NSchemaScript::ssKeys: return "keys.sql";
  case NSchemaScript::ssProcedures: return "procedures.sql";
  case NSchemaScript::ssStokSaldo: return "stok_saldo.sql";
  case NSchemaScript::ssTruncateSeed: return "truncate_seed.sql";
  case NSchemaScript::ssRights: return "rights.sql";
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

// The seed rows, the rights of the seeded levels and the numbering rows of every document kind.
void seed(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, withoutForeignKeyChecks(SchemaScript(NSchemaScript::ssTruncateSeed)));
  // A database of an older version gets its stock balance here; the truncate of the stock card
  // fired no triggers.
  ApplyKeys(db, report);
  db->Execute("TRUNCATE `kartu_stok_saldo`");
  run(db, report, SchemaScript(NSchemaScript::ssRights));
  InitTempNomor(db);
}

// Older versions kept 32 digits of MD5 in `user`.`pwd`; a password hash needs about a hundred.
void widenPasswordColumn(TOvDB *db, const TScriptErrorReport &report) {
  const QVariant length = db->GetSQLValue(
    "select character_maximum_length from information_schema.columns where table_schema=database() "
    "and table_name='user' and column_name='pwd'", NFieldKind::fkInteger);
  if (!length.isNull() && length.toLongLong() < 255)
    run(db, report, "ALTER TABLE `user` MODIFY `pwd` varchar(255) DEFAULT NULL");
}

// The secondary indexes and the width of the password column; false (and nothing done) when db's
// current database holds no stock card.
bool applyKeysScript(TOvDB *db, const TScriptErrorReport &report) {
  const QVariant hasStockCard = db->GetSQLValue(
    "select count(*) from information_schema.tables where table_schema=database() and table_name='kartu_stok'",
    NFieldKind::fkInteger);
  if (hasStockCard.toLongLong() == 0) return false;
  run(db, report, SchemaScript(NSchemaScript::ssKeys));
  widenPasswordColumn(db, report);
  return true;
}

}  // namespace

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
  run(db, report, SchemaScript(NSchemaScript::ssProcedures), "$$");
  run(db, report, SchemaScript(NSchemaScript::ssStokSaldo), "$$");
  seed(db, report);
}

void EmptyDatabase(TOvDB *db, const TScriptErrorReport &report) { seed(db, report); }

void FillMasterSample(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, withoutForeignKeyChecks(SchemaScript(NSchemaScript::ssSampleMaster)));
}

void ApplyKeys(TOvDB *db, const TScriptErrorReport &report) {
  if (!applyKeysScript(db, report)) return;
  QStringList names;
  for (const char *name : StokSaldoTriggers) names << QuoteText(name);
  const QVariant triggers = db->GetSQLValue(
    "select count(*) from information_schema.triggers where trigger_schema=database() "
    "and event_object_table='kartu_stok' and trigger_name in (" + names.join(',') + ")",
    NFieldKind::fkInteger);
  if (triggers.toLongLong() != names.size()) InstallStokSaldo(db, report);
}

void PrepareRestoredDatabase(TOvDB *db, const TScriptErrorReport &report) {
  if (applyKeysScript(db, report)) InstallStokSaldo(db, report);
}

void InstallStokSaldo(TOvDB *db, const TScriptErrorReport &report) {
  run(db, report, SchemaScript(NSchemaScript::ssStokSaldo), "$$");
  // The locking read of the whole card makes writers that started earlier finish first and
  // holds back later ones until the count is in.
  TDbTransaction transaction(db);
  db->Execute("DELETE FROM kartu_stok_saldo");
  db->Execute("INSERT INTO kartu_stok_saldo (kodebarang, idgudang, stok) "
              "SELECT kodebarang, idgudang, COALESCE(SUM(stok_in-stok_out), 0) FROM kartu_stok "
              "GROUP BY kodebarang, idgudang LOCK IN SHARE MODE");
  transaction.Commit();
}

void DropStokSaldoTriggers(TOvDB *db) {
  for (const char *name : StokSaldoTriggers) db->Execute(QString("DROP TRIGGER IF EXISTS `%1`").arg(name));
}
