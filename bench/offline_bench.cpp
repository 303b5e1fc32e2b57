// offline-bench: selling without the server against shops made by the generator, at 10,000 and
// 50,000 items: the till's local copy of the catalogue (documents/TillCatalog.h: its full load, a
// lookup by code and by barcode, the refresh after one change on the server), a scan and an F10
// offline (the local store only), the sending of 500 sales queued offline, and how long the till
// takes to go offline when the network to the server is cut. Each shop is generated into a database
// of its own (dropped at the end). It connects to the server named by
// VELMORA_TEST_HOST/PORT/USER/PASSWORD (as the tests do); --items limits the run to one size.
#include "bench/ShopGenerator.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "documents/LocalStore.h"
#include "documents/NumberBlock.h"
#include "documents/OfflineQueue.h"
#include "documents/OfflineSend.h"
#include "documents/PosSale.h"
#include "documents/TillCatalog.h"
#include "documents/TillLink.h"
#include "tests/support/CutProxy.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Prints the median, 99th percentile and slowest of samples in microseconds.
void report(const char *name, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  std::printf("  %-40s median %9.1f us   p99 %9.1f us   slowest %9.1f us   (%d runs)\n", name, us[us.size() / 2],
              us[us.size() * 99 / 100], us.back(), int(us.size()));
  std::fflush(stdout);
}

// Times runs of run(i); prepare(i), when given, runs before each outside the timing.
void measure(const char *name, int runs, const std::function<void(int)> &run,
             const std::function<void(int)> &prepare = {}) {
  std::vector<double> us;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare(i);
    QElapsedTimer t;
    t.start();
    run(i);
    us.push_back(t.nsecsElapsed() / 1e3);
  }
  report(name, us);
}

TPosHeader cashSale(double total) {
  TPosHeader h;
  h.idkaryawan = 0;
  h.iduser = 1;
  h.tanggal = QDate::currentDate();
  h.payments = {{"Tunai", total, {}}};
  return h;
}

// The till selling offline from the local store, the queue sent when the server is back, and the
// switch to offline when the network is cut.
void benchSelling(const TConnectionSettings &server, const QString &database, const QString &folder,
                  const QStringList &codes, int items) {
  TOvDB db;
  db.ConnectTo(server.host, server.port, server.user, server.password, database);
  const QString store = folder + QString("/till_%1.db").arg(items);
  TTillCatalog catalogue(&db, store);
  catalogue.Refresh();
  TNumberBlock numbers(&db, store);
  numbers.Reserve(600);
  TOfflineQueue queue(store, TLocalStore::DatabaseKey(&db));
  TPosSale sale(&db, folder + QString("/pending_%1.mdb").arg(items));
  sale.CreateTempTable();
  sale.Reset();
  sale.SetOffline(&catalogue);
  auto scan = [&](int i) {
    const std::optional<TCatalogItem> item = catalogue.Find(codes[i % codes.size()]);
    sale.AddLine({item->kodebarang, item->nama, 1, item->satuan.idsatuan, item->satuan.satuan,
                  item->harga.toDouble(), 0, std::numeric_limits<double>::infinity()});
  };
  measure("scan offline (lookup and line kept)", 2000, scan, [&](int i) {
    if (i % 5 == 0) sale.Reset();
  });
  constexpr int Queued = 500;
  int k = 0;
  measure("F10 offline (3 lines, into the queue)", Queued, [&](int) { sale.SaveOffline(cashSale(sale.SubTotal()), queue, numbers); },
          [&](int) {
            sale.Reset();
            for (int j = 0; j < 3; ++j) scan(k++);
          });
  QElapsedTimer sent;
  sent.start();
  int count = 0;
  while (const auto queued = queue.Oldest()) {
    const TSentSale s = SendQueuedSale(&db, *queued, "BENCH");
    queue.MarkSent(queued->urut, s.storedAs);
    ++count;
  }
  std::printf("  %d sales queued offline sent in %.2f s (%.1f ms each)\n", count, sent.elapsed() / 1e3,
              double(sent.elapsed()) / std::max(count, 1));

  // The switch: a till with the link's own timing, its network black-holed in the middle of a sale.
  std::vector<double> switches;
  for (int run = 0; run < 5; ++run) {
    TCutProxy proxy(server.host, server.port);
    TOvDB till;
    till.ConnectTimeout = 2;
    till.ConnectTo("127.0.0.1", proxy.Port(), server.user, server.password, database);
    TPosSale tillSale(&till, folder + QString("/switch_%1_%2.mdb").arg(items).arg(run));
    tillSale.CreateTempTable();
    tillSale.Reset();
    TTillLink link(tillSale, &till, folder + QString("/switch_%1_%2.db").arg(items).arg(run), "BENCH");
    while (!link.Sync().State().catalogue || link.Sync().State().numbers == 0) QThread::msleep(50);
    QThread::msleep(300 * run);  // the cut falls at another point of the link's second
    proxy.Cut(TCutProxy::NCut::BlackHole);
    QElapsedTimer t;
    t.start();
    link.Either([&] { return GetBarang(codes[run], 1, 1, &till); }, [&] { return link.FindOffline(codes[run]); });
    switches.push_back(t.nsecsElapsed() / 1e3);
    proxy.Restore();
  }
  report("switch to offline when the network is cut", switches);
}

void benchShop(const TConnectionSettings &server, int items, const QString &folder) {
  std::printf("%d items\n", items);
  TGenerateOptions options;
  options.size.items = items;
  options.size.stockRows = items * 10LL;
  options.size.customers = 20;
  options.size.suppliers = 10;
  options.connection = server;
  options.connection.database = QString("vb_offline_%1").arg(items);
  options.replace = true;
  QElapsedTimer generated;
  generated.start();
  GenerateShop(OvDB, options, [](const QString &) {});
  std::printf("  shop generated in %.1f s\n", generated.elapsed() / 1e3);

  TOvDB reader;  // the catalogue reads through a connection of its own, as a till would
  reader.ConnectTo(server.host, server.port, server.user, server.password, options.connection.database);
  const QString file = folder + QString("/katalog_%1.db").arg(items);
  TTillCatalog catalog(&reader, file);
  QElapsedTimer full;
  full.start();
  const TCatalogRefresh loaded = catalog.Refresh();
  std::printf("  full load: %d items in %.0f ms, file %.1f MB (with its write-ahead log)\n", loaded.items,
              full.nsecsElapsed() / 1e6, (QFile(file).size() + QFile(file + "-wal").size()) / 1048576.0);

  QStringList codes, barcodes;
  for (const auto &r : OvDB->Fetch("select kodebarang, Barcode from barang order by rand(1) limit 1000").rows) {
    codes << r[0].toString();
    barcodes << r[1].toString();
  }
  measure("lookup by code (offline)", 5000, [&](int i) { catalog.Find(codes[i % codes.size()]); });
  measure("lookup by barcode (offline)", 5000, [&](int i) { catalog.Find(barcodes[i % barcodes.size()]); });
  measure("lookup of an unknown code (offline)", 2000, [&](int) { catalog.Find("TIDAKADA"); });
  measure("refresh, nothing changed", 50, [&](int) { catalog.Refresh(); });
  int brought = 0;
  measure("refresh after one price change", 50, [&](int) { brought += catalog.Refresh().items; }, [&](int i) {
    ExecSQL("update barang_harga set hargajual=hargajual+1 where idharga=1 and kodebarang=" +
            QuoteText(codes[i % codes.size()]));
  });
  std::printf("  (items brought over by those refreshes: %d)\n", brought);
  // The writer's side: what the change counter adds to a write of the catalogue.
  measure("price change on the server (with counter)", 200, [&](int i) {
    ExecSQL("update barang_harga set hargajual=hargajual+1 where idharga=1 and kodebarang=" +
            QuoteText(codes[i % codes.size()]));
  });
  benchSelling(server, options.connection.database, folder, codes, items);
  OvDB->Execute("DROP DATABASE `" + options.connection.database + "`");
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir home;  // the user's folders and the local store: a benchmark leaves the user's own alone
  InitAppPathsIn(QCoreApplication::applicationDirPath(), home.path());
  OvDB = new TOvDB(&app);
  QCommandLineParser p;
  p.addOption({"items", "Only this size of shop.", "n"});
  p.process(app);
  const TConnectionSettings server{qEnvironmentVariable("VELMORA_TEST_HOST", "127.0.0.1"),
                                   qEnvironmentVariable("VELMORA_TEST_PORT", "9393").toInt(),
                                   qEnvironmentVariable("VELMORA_TEST_USER", "root"),
                                   qEnvironmentVariable("VELMORA_TEST_PASSWORD"), {}};
  OvDB->ConnectTo(server.host, server.port, server.user, server.password, "");
  const std::vector<int> sizes = p.isSet("items") ? std::vector<int>{p.value("items").toInt()}
                                                  : std::vector<int>{10000, 50000};
  try {
    for (int items : sizes) benchShop(server, items, home.path());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", DBErrorMessage(e).isEmpty() ? e.what() : DBErrorMessage(e).toUtf8().constData());
    return 1;
  }
  return 0;
}
