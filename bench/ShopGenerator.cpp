/*
 * Fills a database with a generated shop, driven from the command line. RunGenerator parses the
 * options into a TGenerateOptions and passes them to GenerateShop. GenerateShop connects without a
 * database, creates or drops one as the flags ask, checks that it is empty and builds the shop in
 * memory. It then takes the indexes and stock-balance triggers off, loads the chunks through
 * RunLoad, and restores the keys, runs ApplyKeys and advances the document counters. Messages go
 * out through print; the exit code is 0 on success, 1 when generation fails and 2 for bad
 * arguments.
 */
#include "bench/ShopGenerator.h"

#include "bench/DeferredKeys.h"
#include "bench/ShopRows.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "schema/SchemaScripts.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

namespace {

// Backquotes inside the name are removed, not doubled, so the result is a single quoted
// identifier.
QString quotedName(const QString &name) { return '`' + QString(name).remove('`') + '`'; }

qlonglong count(TOvDB *db, const QString &sql) { return db->GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

// The database must be one the program created (seed rows present) and hold no shop yet: the
// generated rows take fixed keys.
void checkEmpty(TOvDB *db) {
  if (count(db, "select count(*) from user where iduser in (1,2)") != 2 ||
      count(db, "select count(*) from pelanggan where idpelanggan=1") != 1)
    RaiseError("The database lacks the seeded users or the walk-in customer: create it with --create.");
  for (const char *table : {"barang", "gudang", "satuan", "kategori", "supplier", "karyawan", "jabatan", "jual",
                            "beli", "kartu_stok"})
    if (count(db, QString("select count(*) from `%1`").arg(table)) > 0)
      RaiseError(QString("The database already holds data (table %1): use an empty one, or --replace.").arg(table));
  // Customers are counted apart from the other tables because the walk-in customer already sits
  // there, so exactly one row is allowed.
  if (count(db, "select count(*) from pelanggan") > 1)
    RaiseError("The database already holds customers: use an empty one, or --replace.");
}

// The tables that receive many rows.
const QStringList BulkTables = {"barang", "barang_harga", "barang_satuan", "barang_stok", "beli", "belidetail",
                                "jual", "jualdetail", "kartu_stok"};

// The C locale groups digits with commas, which become dots: 5000000 gives 5.000.000.
QString thousands(qint64 n) { return QLocale::c().toString(n).replace(',', '.'); }

QString progressLine(const TLoadProgress &p) {
  // An empty load counts as complete. For example, 250000 of 1000000 rows after 5 s gives "[
  // 25.0%] 250.000 of 1.000.000 rows, 50.000 rows/s".
  const double percent = p.total ? 100.0 * double(p.loaded) / double(p.total) : 100.0;
  const double rate = p.seconds > 0 ? double(p.loaded) / p.seconds : 0;
  QString line = QString("[%1%] %2 of %3 rows, %4 rows/s")
                   .arg(percent, 5, 'f', 1)
                   .arg(thousands(p.loaded), thousands(p.total), thousands(qint64(rate)));
  // The final report passes an empty table name, so it prints no table.
  if (p.table && *p.table) line += QString(" (%1)").arg(p.table);
  return line;
}

}  // namespace

TShop GenerateShop(TOvDB *db, const TGenerateOptions &o, const TGeneratorOutput &out) {
  auto say = [&](const QString &line) {
    if (out) out(line);
  };
  const TConnectionSettings &c = o.connection;
  // An empty text means the sizes are acceptable.
  const std::string sizeProblem = CheckShopSize(o.size);
  if (!sizeProblem.empty()) RaiseError(QString::fromStdString(sizeProblem));
  QElapsedTimer clock;
  clock.start();

  // Connects without a database first, since the target may not exist yet or may be dropped below.
  db->ConnectTo(c.host, c.port, c.user, c.password, "");
  // After the drop the existence check below finds nothing, so the --replace path continues as a
  // plain creation.
  if (o.replace) db->Execute("DROP DATABASE IF EXISTS " + quotedName(c.database));
  const bool exists = count(db, "select count(*) from information_schema.schemata where schema_name=" +
                                  QuoteText(c.database)) > 0;
  if (o.create && exists)
    RaiseError("Database " + c.database + " already exists: leave out --create to fill it, or use --replace.");
  if (!o.create && !o.replace && !exists)
    RaiseError("Database " + c.database + " does not exist: add --create.");
  if (o.create || o.replace) {
    say("Creating database " + c.database);
    CreateDatabase(db, c.database);
  }
  // Reconnects with the target database selected, which every later statement needs.
  db->ConnectTo(c.host, c.port, c.user, c.password, c.database);
  checkEmpty(db);
  InitTempNomor(db);

  QElapsedTimer phase;
  phase.start();
  say(QString("Building the shop: %1 items, %2 stock-card rows, seed %3")
        .arg(thousands(o.size.items), thousands(o.size.stockRows))
        .arg(o.size.seed));
  TShop shop = BuildShop(o.size);
  // Each kind's counter is read before the chunks are built. After the load it is set to this base
  // plus the number of documents of that kind.
  for (int k = 0; k < DocKindCount; ++k)
    shop.numberBase[std::size_t(k)] = count(db, QString("select coalesce(noakhir,0) from tempnomor where idnomor=%1")
                                                  .arg(NumberingKind(NDocKind(k))));
  const TStockCardIndex card = IndexStockCard(shop);
  const std::vector<TLoadChunk> chunks = ShopLoadChunks(shop, card);
  say(QString("Built in %1 s: %2 purchases, %3 sales invoices, %4 POS sales, %5 to %6")
        .arg(phase.restart() / 1000.0, 0, 'f', 1)
        .arg(thousands(qint64(shop.byKind[int(NDocKind::dkBeli)].size())),
             thousands(qint64(shop.byKind[int(NDocKind::dkJual)].size())),
             thousands(qint64(shop.byKind[int(NDocKind::dkPOS)].size())),
             shop.firstDay.toString("yyyy-MM-dd"), shop.size.until.toString("yyyy-MM-dd")));

  // Secondary indexes are built once after the load instead of row by row during it.
  TDeferredKeys keys;
  keys.Drop(db, BulkTables);
  // The stock balance is counted once after the load (ApplyKeys) instead of row by row.
  DropStokSaldoTriggers(db);
  say(QString("Loading with %1 connections").arg(o.jobs));
  try {
    RunLoad(chunks, c, o.jobs, [&](const TLoadProgress &p) { say(progressLine(p)); });
  } catch (...) {
    // Leave the tables with their keys, whatever else went wrong.
    try {
      // Errors while restoring are swallowed, so the exception from the load is the one that
      // reaches the caller.
      keys.Restore(db);
    } catch (...) {
    }
    throw;
  }

  say(QString("Loaded in %1 s; building indexes").arg(phase.restart() / 1000.0, 0, 'f', 1));
  keys.Restore(db);
  // Runs after Restore, with the indexes back in place.
  ApplyKeys(db);
  // The next document of each kind draws the number after the generated ones.
  for (int k = 0; k < DocKindCount; ++k)
    db->Execute(QString("update tempnomor set noakhir=%1 where idnomor=%2")
                  .arg(shop.numberBase[std::size_t(k)] + qint64(shop.byKind[std::size_t(k)].size()))
                  .arg(NumberingKind(NDocKind(k))));
  // Refreshes the index statistics of the tables that just grew, so the server's plans fit their
  // new sizes.
  db->Execute("ANALYZE TABLE " + BulkTables.join(", "));
  say(QString("Indexes built in %1 s").arg(phase.restart() / 1000.0, 0, 'f', 1));
  say(QString("Done in %1 s: database %2 on %3:%4")
        .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
        .arg(c.database, c.host)
        .arg(c.port));
  return shop;
}

namespace {

void print(FILE *stream, const QString &text) {
  // Flushing after each line keeps progress visible when the output is piped.
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stream);
}

QString errorText(const std::exception &e) {
  // Database errors are checked first so that their server code is shown; any other exception
  // falls back to what().
  if (auto *db = dynamic_cast<const EDatabaseError *>(&e))
    return db->message() + " (code " + QString::number(db->code()) + ")";
  if (auto *ov = dynamic_cast<const EOvError *>(&e)) return ov->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

int RunGenerator(const QStringList &arguments) {
  QCommandLineParser p;
  p.setApplicationDescription(
    "Fills a Velmora database with a generated shop: items, warehouses, customers, suppliers and a year of "
    "purchases, sales invoices and POS sales with their stock card. The password is read from the environment "
    "variable VELMORA_DB_PASSWORD.");
  p.addHelpOption();
  p.addOption({"host", "Database server (default 127.0.0.1).", "host", "127.0.0.1"});
  p.addOption({"port", "Server port (default 9393).", "port", "9393"});
  p.addOption({"user", "Database user (default root).", "user", "root"});
  p.addOption({"database", "Database name (default velmora_bench).", "name", "velmora_bench"});
  p.addOption({"create", "Create the database first (it must not exist yet)."});
  p.addOption({"replace", "Drop the database when it exists, then create it."});
  p.addOption({"demo", "A small shop to try the program with: 300 items, 25 customers, 8 suppliers."});
  p.addOption({"items", "Number of items (default 50000).", "n"});
  p.addOption({"stock-rows", "Rows of the stock card (default 5000000).", "n"});
  p.addOption({"customers", "Number of customers besides the walk-in customer (default 200).", "n"});
  p.addOption({"suppliers", "Number of suppliers (default 50).", "n"});
  p.addOption({"seed", "Seed of the generator (default 1): the same seed gives the same shop.", "n", "1"});
  p.addOption({"until", "Last day of the history, yyyy-mm-dd (default today).", "date"});
  p.addOption({"jobs", "Loading connections (default 2).", "n", "2"});
  // Parse errors, stray arguments and bad values below all return 2.
  if (!p.parse(arguments)) {
    print(stderr, p.errorText());
    return 2;
  }
  if (p.isSet("help")) {
    print(stdout, p.helpText());
    return 0;
  }
  if (!p.positionalArguments().isEmpty()) {
    print(stderr, "Unexpected argument: " + p.positionalArguments().first());
    return 2;
  }

  TGenerateOptions o;
  // --demo sets every size first, so --items and the other size options given with it override
  // single fields.
  if (p.isSet("demo")) o.size = DemoShopSize();
  bool ok = true;
  // An absent option keeps its default. A negative or non-numeric value prints a message and
  // clears ok, and every option is checked before returning, so each bad one is reported.
  auto number = [&](const char *name, auto &target) {
    if (!p.isSet(name)) return;
    bool good = false;
    const qlonglong v = p.value(name).toLongLong(&good);
    if (!good || v < 0) {
      print(stderr, QString("--%1 needs a whole number").arg(name));
      ok = false;
      return;
    }
    // The value is cast to the field's type after integer promotion, so one lambda serves both int
    // and 64-bit fields.
    target = decltype(+target)(v);
  };
  number("items", o.size.items);
  number("stock-rows", o.size.stockRows);
  number("customers", o.size.customers);
  number("suppliers", o.size.suppliers);
  number("jobs", o.jobs);
  bool seedOk = false;
  // --seed always has a value, its default of 1, so it is parsed without an isSet check.
  o.size.seed = p.value("seed").toULongLong(&seedOk);
  if (!seedOk) {
    print(stderr, "--seed needs a whole number");
    ok = false;
  }
  if (p.isSet("until")) {
    o.size.until = QDate::fromString(p.value("until"), "yyyy-MM-dd");
    if (!o.size.until.isValid()) {
      print(stderr, "--until needs a date as yyyy-mm-dd");
      ok = false;
    }
  }
  // A --jobs value outside 1 to 16 is brought into range rather than refused: 0 becomes 1 and 40
  // becomes 16.
  o.jobs = std::clamp(o.jobs, 1, 16);
  if (!ok) return 2;
  o.connection = {p.value("host"), p.value("port").toInt(), p.value("user"),
                  qEnvironmentVariable("VELMORA_DB_PASSWORD"), p.value("database")};
  o.create = p.isSet("create");
  o.replace = p.isSet("replace");

  try {
    TOvDB db;
    // Building the keys of a large shop is one statement per table that runs for many minutes.
    db.ReadTimeout = 24 * 3600;
    GenerateShop(&db, o, [](const QString &line) { print(stdout, line); });
    if (p.isSet("demo"))
      print(stdout, "Log in as kasir (empty password) to ring up sales at the POS screen; admin sees everything.");
  } catch (const std::exception &e) {
    print(stderr, "Failed: " + errorText(e));
    return 1;
  }
  return 0;
}
