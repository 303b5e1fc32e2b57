// Three tills sell through networks that are cut at random and a server that is killed and started
// again once, each going offline and back on its own, as the cashier screen does through TTillLink.
// Afterwards every receipt a till printed is on the server exactly once, with its number, lines,
// prices, payment and shift; every number of every block is a sale or recorded unused; the stock
// balance equals its card.

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/TillLink.h"
#include "schema/SchemaScripts.h"
#include "tests/support/CutProxy.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr int Tills = 3;
constexpr int SalesPerTill = 100;
constexpr int Items = 5;
const char *const Database = "vt_offline_chaos";

QString code(int item) { return QString(QChar('A' + item)); }
QString barcode(int item) { return QString("899000%1").arg(item + 1); }

struct TPrintedLine {
  QString kode;
  double qty = 0, harga = 0;
};

// What a till's receipt said.
struct TReceiptPrinted {
  QString nonota;
  bool offline = false;
  double total = 0;
  QVector<TPrintedLine> lines;
};

struct TTillRun {
  int shift = 0;
  QVector<TReceiptPrinted> receipts;
  QStringList errors;
  int offlineSales = 0;
};

// A cashier at one till: SalesPerTill sales of one to three items, scanned by code or barcode,
// paid in cash; F10 again when told the sale was not stored. The till goes offline and back by
// itself.
void ringSales(int till, int port, const QString &folder, TTillRun &run) {
  TOvDB db;
  db.ConnectTimeout = 2;
  for (QElapsedTimer clock;;) {
    try {
      db.ConnectTo("127.0.0.1", port, "root", "", Database);
      break;
    } catch (const EDatabaseError &) {
      if (!clock.isValid()) clock.start();
      if (clock.elapsed() > 30000) throw;
      QThread::msleep(200);
    }
  }
  const QString store = QDir(folder).filePath(QString("till%1").arg(till));
  QDir().mkpath(store);
  TPosSale sale(&db, QDir(store).filePath("temppending.mdb"));
  sale.CreateTempTable();
  sale.Reset();
  TTillLink link(sale, &db, QDir(store).filePath("kasiroffline.db"), QString("KASIR-%1").arg(till));
  for (QElapsedTimer clock; !link.Sync().State().catalogue || link.Sync().State().numbers == 0;) {
    if (!clock.isValid()) clock.start();
    if (clock.elapsed() > 30000) throw std::runtime_error("the till's copies were not made");
    QThread::msleep(100);
  }
  QRandomGenerator random(quint32(till * 7919));
  for (int n = 0; n < SalesPerTill; ++n) {
    TReceiptPrinted receipt;
    const int count = 1 + random.bounded(3);
    const int first = random.bounded(Items);
    for (int k = 0; k < count; ++k) {
      const int item = (first + k) % Items;
      const QString scanned = random.bounded(2) ? barcode(item) : code(item);
      const TDataBarang d = link.Either([&] { return GetBarang(scanned, 1, 1, &db); },
                                        [&] { return link.FindOffline(scanned); });
      if (d.kodebarang != code(item)) throw std::runtime_error(("scan of " + scanned + " found " + d.kodebarang).toStdString());
      const double qty = 1 + random.bounded(3);
      const TPosLine line{d.kodebarang, d.nama, qty, d.idsatuan, d.satuan, d.hargajual, 0, d.totalstok};
      const auto add = [&] { return sale.AddLine(line); };
      link.Either(add, add);
      receipt.lines << TPrintedLine{d.kodebarang, qty, d.hargajual};
      receipt.total += qty * d.hargajual;
    }
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 1;
    h.idshift = run.shift;
    h.payments = {{"Tunai", receipt.total, {}}};
    for (int attempt = 1;; ++attempt) {
      try {
        receipt.nonota = link.Save(h, &receipt.offline);
        break;
      } catch (const EOvError &e) {
        // "Not stored": F10 again, as the message asks.
        if (attempt > 50) throw;
        QThread::msleep(200);
      }
    }
    run.offlineSales += receipt.offline;
    run.receipts << receipt;
    const auto reset = [&] { sale.Reset(); };
    link.Either(reset, reset);
    QThread::msleep(150 + random.bounded(150));
  }
  // Closing at the end of the day with the server answering: the sales still queued are sent and the
  // numbers no sale used are given back as the till goes (closed offline, it keeps them for later).
  QElapsedTimer closing;
  closing.start();
  while (!(link.Sync().State().up && link.Sync().WaitSent(1000))) {
    if (closing.elapsed() > 90000) {
      run.errors << QString("till %1: %2 sales never sent").arg(till).arg(link.Sync().State().waiting);
      return;
    }
    QThread::msleep(200);
  }
}

qlonglong count(TOvDB &db, const QString &sql) { return db.GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

}  // namespace

TEST(OfflineChaos, EveryReceiptPrintedIsOnTheServerOnceThroughCutsAndAKilledServer) {
  QTemporaryDir folder(QDir(qEnvironmentVariable("TEMP", QDir::tempPath())).filePath("offline-chaos-XXXXXX"));
  ASSERT_TRUE(folder.isValid());
  TPrivateServer server({"--innodb-buffer-pool-size=64M"});
  ASSERT_TRUE(server.Ready()) << server.Problem().toStdString();
  ASSERT_TRUE(server.Start()) << server.Problem().toStdString();
  TTillRun runs[Tills];
  TOvDB admin;
  admin.ConnectTo("127.0.0.1", server.Port(), "root", "", "");
  CreateDatabase(&admin, Database);
  admin.Execute("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  admin.Execute("insert ignore into gudang (idgudang, asalgudang) values (1, 'Toko')");
  for (int i = 0; i < Items; ++i) {
    const QString k = QuoteText(code(i));
    admin.Execute("insert into barang (kodebarang, Barcode, nama, tipe, idsatuan) values (" + k + ", " +
                  QuoteText(barcode(i)) + ", " + QuoteText("Barang " + code(i)) + ", 'Barang', 1)");
    admin.Execute("insert into barang_stok values (" + k + ", 1)");
    admin.Execute("insert into barang_harga (kodebarang, idharga, hargajual, idsatuan) values (" + k + ", 1, " +
                  QString::number(1000 * (i + 1)) + ", 1)");
    admin.Execute("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                  "jenistransaksi) values (" + k + ", 1, 1, 'BL0000001', now(), 100000, 2)");
  }
  for (int t = 0; t < Tills; ++t) {
    admin.Execute(QString("insert into shift_kasir (komputer, terbuka, iduser, dibuka) values ('KASIR-%1', 'KASIR-%1', "
                          "1, now())").arg(t + 1));
    runs[t].shift = int(count(admin, "select max(idshift) from shift_kasir"));
  }
  admin.Disconnect();

  std::vector<std::unique_ptr<TCutProxy>> proxies;
  for (int t = 0; t < Tills; ++t) proxies.push_back(std::make_unique<TCutProxy>("127.0.0.1", server.Port()));
  QElapsedTimer clock;
  clock.start();
  std::vector<std::unique_ptr<QThread>> threads;
  for (int t = 0; t < Tills; ++t)
    threads.emplace_back(QThread::create([&, t] {
      try {
        ringSales(t + 1, proxies[std::size_t(t)]->Port(), folder.path(), runs[t]);
      } catch (const std::exception &e) {
        runs[t].errors << QString("till %1: %2").arg(t + 1).arg(QString::fromUtf8(e.what()));
      }
    }));
  for (auto &t : threads) t->start();
  auto finished = [&] { return std::all_of(threads.begin(), threads.end(), [](auto &t) { return t->isFinished(); }); };
  auto pause = [&](int ms) {
    for (QElapsedTimer waited; !finished();) {
      if (!waited.isValid()) waited.start();
      if (waited.elapsed() >= ms) break;
      QThread::msleep(50);
    }
  };

  // The network of each till is cut at random for 5 to 12 s, the server is killed once between, and
  // a price changes on the server while the first till cannot see it.
  QRandomGenerator random(20261213);
  int cuts = 0, kills = 0;
  for (int round = 0; round < 4 && !finished(); ++round) {
    pause(1500 + random.bounded(2000));
    const int till = random.bounded(Tills);
    proxies[std::size_t(till)]->Cut(random.bounded(2) ? TCutProxy::NCut::BlackHole : TCutProxy::NCut::Refuse);
    ++cuts;
    if (round == 1) {
      TOvDB direct;
      direct.ConnectTo("127.0.0.1", server.Port(), "root", "", Database);
      direct.Execute("update barang_harga set hargajual=hargajual+500 where kodebarang='A'");
    }
    pause(5000 + random.bounded(7000));
    proxies[std::size_t(till)]->Restore();
    if (round == 2) {
      server.Kill();
      ++kills;
      pause(3000);
      EXPECT_TRUE(server.Start()) << server.Problem().toStdString();
    }
  }
  for (auto &t : threads) t->wait();
  const double seconds = clock.elapsed() / 1000.0;
  QStringList errors;
  for (const TTillRun &run : runs) errors << run.errors;
  ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

  TOvDB check;
  check.ConnectTo("127.0.0.1", server.Port(), "root", "", Database);
  int printed = 0, offline = 0, wrong = 0;
  QStringList stored;
  for (const TTillRun &run : runs) {
    offline += run.offlineSales;
    for (const TReceiptPrinted &r : run.receipts) {
      ++printed;
      // A save begun online that went through before the connection died keeps the sale under its
      // own number; the receipt printed offline then names it.
      const QVariant other = check.GetSQLValue("select tersimpan_sebagai from jual_offline where nonota=" + QuoteText(r.nonota));
      const QString nonota = other.isNull() ? r.nonota : other.toString();
      stored << nonota;
      const QString n = QuoteText(nonota);
      const TFetchedRows lines = check.Fetch("select kodebarang, qty, hargajual from jualdetail where nonota=" + n + " order by nourut");
      bool same = lines.rows.size() == std::size_t(r.lines.size());
      for (std::size_t i = 0; same && i < lines.rows.size(); ++i)
        same = lines.rows[i][0].toString() == r.lines[int(i)].kode && lines.rows[i][1].toDouble() == r.lines[int(i)].qty &&
               lines.rows[i][2].toDouble() == r.lines[int(i)].harga;
      same = same && count(check, "select count(*) from jual where nonota=" + n) == 1 &&
             count(check, "select count(*) from jual_bayar where nonota=" + n + " and jumlah=" + FloatToText(r.total)) == 1 &&
             count(check, "select idshift from shift_jual where nonota=" + n) == run.shift;
      EXPECT_TRUE(same) << r.nonota.toStdString() << (r.offline ? " (offline)" : "") << " stored as " << nonota.toStdString()
                        << " differs from its receipt";
      wrong += !same;
    }
  }
  // No sale that no receipt names, and no receipt naming a sale twice.
  EXPECT_EQ(count(check, "select count(*) from jual"), stored.size());
  EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size());
  // Every number of every block: a sale or recorded unused, never both.
  int numbers = 0, unexplained = 0;
  for (const auto &block : check.Fetch("select prefix, awal, akhir, idblok, dipesan, dikembalikan from nomor_blok").rows) {
    int missing = 0;
    for (int n = block[1].toInt(); n <= block[2].toInt(); ++n, ++numbers) {
      const QString nomor = QuoteText(block[0].toString() + QString::number(10000000 + n).right(7));
      missing += count(check, "select count(*) from jual where nonota=" + nomor) +
                 count(check, "select count(*) from nomor_tidak_terpakai where nomor=" + nomor) != 1;
    }
    EXPECT_EQ(missing, 0) << "block " << block[3].toInt() << " (" << block[1].toInt() << "-" << block[2].toInt()
                          << ", drawn " << block[4].toString().toStdString() << ", given back "
                          << block[5].toString().toStdString() << "): " << missing << " numbers unexplained";
    unexplained += missing;
  }
  if (unexplained > 0)
    for (int t = 1; t <= Tills; ++t) {
      QSqlDatabase local = QSqlDatabase::addDatabase("QSQLITE", QString("chaos%1").arg(t));
      local.setDatabaseName(QDir(folder.path()).filePath(QString("till%1/kasiroffline.db").arg(t)));
      local.open();
      QSqlQuery q(local);
      q.exec("select 'blok', kunci, idblok, berikut, akhir, ditutup from nomor_blok union all "
             "select 'pesan', kunci, token, ukuran, null, null from nomor_pesan");
      while (q.next())
        printf("till %d: %s %s %s %s %s %s\n", t, qPrintable(q.value(0).toString()), qPrintable(q.value(1).toString()),
               qPrintable(q.value(2).toString()), qPrintable(q.value(3).toString()), qPrintable(q.value(4).toString()),
               qPrintable(q.value(5).toString()));
    }
  EXPECT_EQ(StokSaldoMismatches(&check), 0);
  for (int i = 0; i < Items; ++i)
    EXPECT_EQ(count(check, "select sum(stok_in-stok_out) from kartu_stok where kodebarang=" + QuoteText(code(i))),
              100000 - count(check, "select coalesce(sum(qty),0) from jualdetail where kodebarang=" + QuoteText(code(i))));
  printf("Offline chaos: %d tills, %d receipts in %.1f s, %d of them rung up offline; %d network cuts, %d server "
         "kill; %d block numbers checked, %d unexplained.\nWrong outcomes: %d\n",
         Tills, printed, seconds, offline, cuts, kills, numbers, unexplained, wrong);
  EXPECT_EQ(printed, Tills * SalesPerTill);
  EXPECT_GT(offline, 0);
  EXPECT_EQ(wrong, 0);
}
