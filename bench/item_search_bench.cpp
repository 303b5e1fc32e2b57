// item-search-bench: times the item search against a shop made by velmora-generate: the direct
// read by barcode (with and without the till's warehouse and price level), opening the search
// window as the till's F1 does, and one keyword search in it. Prints the median and the slowest
// run in milliseconds. The password comes from VELMORA_DB_PASSWORD.
#include "app/OvApplication.h"
#include "data/AppPaths.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "framework/DataForm.h"
#include "master/CariBarangUnit.h"
#include "schema/SchemaScripts.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

void measure(const char *name, int runs, const std::function<void(int)> &prepare, const std::function<void(int)> &run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare(i);
    QElapsedTimer t;
    t.start();
    run(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-40s median %9.2f ms   slowest %9.2f ms   (%d runs)\n", name, ms[ms.size() / 2], ms.back(), runs);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  TOvApplication app(argc, argv);
  QTemporaryDir home;  // the user's folders: a benchmark leaves the user's own alone
  InitAppPathsIn(QCoreApplication::applicationDirPath(), home.path());
  OvDB = new TOvDB(&app);
  QCommandLineParser p;
  p.addOption({"host", "Database server.", "host", "127.0.0.1"});
  p.addOption({"port", "Server port.", "port", "9393"});
  p.addOption({"database", "The shop database.", "name", "velmora_bench"});
  p.process(app);
  OvDB->ConnectTo(p.value("host"), p.value("port").toInt(), "root", qEnvironmentVariable("VELMORA_DB_PASSWORD"),
                  p.value("database"));
  ApplyKeys(OvDB);  // as the program does after connecting

  const auto rows = OvDB->Fetch("select Barcode from barang order by kodebarang limit 200").rows;
  QStringList barcodes;
  for (const auto &r : rows) barcodes << r[0].toString();
  measure("GetBarang by barcode", 200, {}, [&](int i) { GetBarang(barcodes[i % barcodes.size()]); });
  measure("GetBarang by barcode, warehouse 1, level 1", 200, {},
          [&](int i) { GetBarang(barcodes[i % barcodes.size()], 1, 1); });

  std::unique_ptr<TfrmCariBarang> search;
  const QString till = BarangSearchSQL() + "\n and bs.idgudang=1 and idharga=1 having totalstok>0";
  measure("item search: open (till's F1)", 5, [&](int) { search.reset(new TfrmCariBarang(nullptr)); }, [&](int) {
    search->qryDaftar->SetSQL(till);
    RefreshData(search->qryDaftar, 2);
  });
  std::printf("  rows: %d\n", search->qryDaftar->RecordCount());
  measure("item search: open, unfiltered", 3, [&](int) { search.reset(new TfrmCariBarang(nullptr)); }, [&](int) {
    RefreshData(search->qryDaftar, 2);
  });
  std::printf("  rows: %d\n", search->qryDaftar->RecordCount());
  search->qryDaftar->SetSQL(till);
  RefreshData(search->qryDaftar, 2);
  const char *keys[] = {"g", "gu", "gul", "te", "8991"};
  auto *keyword = search->findChild<QLineEdit *>("edtKeyword");
  measure("item search: one keystroke", 20, [&](int i) { keyword->setText(keys[i % 5]); },
          [&](int) { search->tmrCariTimer(); });
  return 0;
}
