// velmora-bench: times the program's own code paths against a shop database (see bench/README.md).
// Prints, per path, the median and 99th percentile in milliseconds, the database round trips per
// run, and the ratio of the median to one primary-key round trip measured in the same run.
#include "app/MenuUtamaUnit.h"
#include "app/OvApplication.h"
#include "bench/BenchPaths.h"
#include "bench/ShopGenerator.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "schema/SchemaScripts.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void say(const QString &line) {
  std::printf("%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

QString env(const char *name, const QString &def) {
  const QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? def : v;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  TOvApplication app(argc, argv);
  QTemporaryDir home;  // the user's folders: a benchmark leaves the user's own alone
  InitAppPathsIn(QCoreApplication::applicationDirPath(), home.path());
  OvDB = new TOvDB(&app);

  QCommandLineParser p;
  p.setApplicationDescription("Times Velmora's code paths against a shop database made by velmora-generate. "
                              "The password comes from VELMORA_DB_PASSWORD.");
  p.addHelpOption();
  p.addOption({"host", "Database server.", "host", "127.0.0.1"});
  p.addOption({"port", "Server port.", "port", "9393"});
  p.addOption({"user", "Database user.", "user", "root"});
  p.addOption({"database", "The shop database.", "name", "velmora_bench"});
  p.addOption({"runs", "Timed runs per path (default 200; 20 for the slower paths).", "n"});
  p.addOption({"paths", "Time only the paths whose names this regular expression finds (the primary-key round "
                        "trip is always timed).", "regex"});
  p.addOption({"smoke", "Generate a small shop on the test server (VELMORA_TEST_*) and run every path a few "
                        "times, asserting nothing about time."});
  p.process(app);

  TBenchSettings s;
  s.runs = p.isSet("runs") ? p.value("runs").toInt() : 0;
  s.paths = p.value("paths");
  TConnectionSettings c;
  if (p.isSet("smoke")) {
    c = {env("VELMORA_TEST_HOST", "127.0.0.1"), env("VELMORA_TEST_PORT", "9393").toInt(),
         env("VELMORA_TEST_USER", "root"), env("VELMORA_TEST_PASSWORD", "tupk418"), "vt_bench_smoke"};
    s.smoke = true;
  } else {
    c = {p.value("host"), p.value("port").toInt(), p.value("user"), qEnvironmentVariable("VELMORA_DB_PASSWORD"),
         p.value("database")};
  }
  int status = 0;
  try {
    if (s.smoke) {
      TGenerateOptions o;
      o.size.items = 400;
      o.size.stockRows = 6000;
      o.size.customers = 20;
      o.size.suppliers = 5;
      o.connection = c;
      o.replace = true;
      o.jobs = 1;
      GenerateShop(OvDB, o, [](const QString &) {});
    }
    OvDB->ConnectTo(c.host, c.port, c.user, c.password, c.database);
    // As the program does after connecting; on a database of an older version this counts the
    // stock balance once.
    QElapsedTimer keys;
    keys.start();
    ApplyKeys(OvDB);
    say(QString("Keys and stock balance checked in %1 ms").arg(keys.elapsed()));
    status = RunBenchmarks(s, say) ? 0 : 1;
  } catch (const std::exception &e) {
    const QString msg = DBErrorMessage(e);
    say("Gagal: " + (msg.isEmpty() ? QString::fromUtf8(e.what()) : msg));
    status = 1;
  }
  if (s.smoke) {
    try {
      OvDB->Execute("DROP DATABASE IF EXISTS `" + c.database + "`");
    } catch (const std::exception &) {
    }
  }
  delete OvDB;
  OvDB = nullptr;
  return status;
}
