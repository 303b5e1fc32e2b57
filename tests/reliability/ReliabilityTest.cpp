// Tills saving at once through a network that loses answers and a server that is killed and
// restarted. Every till rings its sales through TPosSale as the cashier screen does and reacts to
// what it is told as a cashier would; afterwards the database must agree with what each till said.
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/PosSale.h"
#include "schema/SchemaScripts.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr int Tills = 4;
constexpr int SalesPerTill = 50;
const char *const Database = "vt_reliability";
const char *const Items[] = {"A", "B", "C", "D", "E"};

// The fault proxy of tests/reliability in front of the server at serverPort.
class TFaultProxy {
public:
  TFaultProxy(int serverPort, const QString &statsFile, const QString &faults = {}) : m_port(FreeLoopbackPort()) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{VELMORA_TESTS_DIR "/reliability/fault_proxy.py", QString::number(m_port),
                     QString::number(serverPort), "20", statsFile};
    if (!faults.isEmpty()) args << faults;
    m_process.start("python3", args);
    m_ready = m_process.waitForReadyRead(10000);
  }
  ~TFaultProxy() {
    m_process.kill();
    m_process.waitForFinished();
  }
  bool Ready() const { return m_ready; }
  int Port() const { return m_port; }
private:
  int m_port;
  bool m_ready = false;
  QProcess m_process;
};

struct TOutcome {
  QString marker;     // in every line's name: which till's which sale
  int lines = 0;
  QString stored;     // the number the till reported, empty when it reported the sale not stored
};

// A cashier: rings SalesPerTill sales of one to three items. Told that a sale was not stored, every
// third sale is given up and the others are saved again; told that it is not known yet, F10 again.
void ringSales(int till, int port, const QString &folder, std::vector<TOutcome> &outcomes, QStringList &errors) {
  TOvDB db;
  db.ReadTimeout = 3;
  auto patiently = [&](auto step) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      try {
        return step();
      } catch (const EDatabaseError &e) {
        // The server is away (killed, restarting): the cashier tries again a moment later.
        if (clock.elapsed() > 60000) throw;
        QThread::msleep(200);
      }
    }
  };
  patiently([&] { db.ConnectTo("127.0.0.1", port, "root", "", Database); });
  TPosSale sale(&db, QDir(folder).filePath(QString("till%1.mdb").arg(till)));
  patiently([&] { sale.CreateTempTable(); });
  patiently([&] { sale.Reset(); });
  for (int n = 1; n <= SalesPerTill; ++n) {
    TOutcome outcome;
    outcome.marker = QString("T%1S%2/").arg(till).arg(n, 3, 10, QChar('0'));
    outcome.lines = 1 + (n + till) % 3;
    for (int k = 0; k < outcome.lines; ++k) {
      const QString item = Items[(n * 2 + till + k) % std::size(Items)];
      patiently([&] { sale.AddLine({item, outcome.marker + item, double(1 + k), 1, "Pcs", 1000, 0}); });
    }
    TPosHeader header;
    header.idkaryawan = 0;
    header.iduser = 1;
    header.tanggal = QDate(2026, 12, 13);
    for (int attempt = 1;; ++attempt) {
      try {
        outcome.stored = patiently([&] { return sale.Save(header); });
        break;
      } catch (const EOvError &e) {
        if (attempt > 20) {
          errors << outcome.marker + " gave up: " + e.message();
          break;
        }
        if (e.message() == TPosSale::NotStoredMessage && n % 3 == 0) break;  // given up: reported not stored
        QThread::msleep(e.message() == TPosSale::UnsureMessage ? 500 : 50);
      }
    }
    outcomes.push_back(outcome);
    patiently([&] { sale.Reset(); });
  }
}

qlonglong count(TOvDB &db, const QString &sql) { return db.GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }

}  // namespace

TEST(Reliability, TillsSavingThroughLostAnswersAndServerRestarts) {
  QTemporaryDir folder(QDir(qEnvironmentVariable("TEMP", QDir::tempPath())).filePath("reliability-XXXXXX"));
  ASSERT_TRUE(folder.isValid());
  TPrivateServer server({"--innodb-buffer-pool-size=64M"});
  ASSERT_TRUE(server.Ready()) << server.Problem().toStdString();
  ASSERT_TRUE(server.Start()) << server.Problem().toStdString();
  {
    TOvDB admin;
    admin.ConnectTo("127.0.0.1", server.Port(), "root", "", "");
    CreateDatabase(&admin, Database);
    admin.Execute("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    admin.Execute("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    for (const char *item : Items) {
      const QString k = QuoteText(item);
      admin.Execute("insert into barang (kodebarang, nama, idsatuan) values (" + k + ", " + k + ", 1)");
      admin.Execute("insert into barang_stok values (" + k + ", 1)");
      admin.Execute("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                    "jenistransaksi) values (" + k + ", 1, 1, 'BL0000001', now(), 100000, 2)");
    }
  }

  const QString stats = folder.filePath("faults.json");
  auto proxy = std::make_unique<TFaultProxy>(server.Port(), stats);
  ASSERT_TRUE(proxy->Ready()) << "the proxy did not start";
  const int proxyPort = proxy->Port();

  QElapsedTimer clock;
  clock.start();
  std::vector<std::vector<TOutcome>> outcomes(Tills);
  QStringList errors;
  QMutex mutex;
  std::vector<std::unique_ptr<QThread>> threads;
  for (int t = 0; t < Tills; ++t)
    threads.emplace_back(QThread::create([&, t] {
      QStringList mine;
      try {
        ringSales(t + 1, proxyPort, folder.path(), outcomes[std::size_t(t)], mine);
      } catch (const std::exception &e) {
        mine << QString("till %1: %2").arg(t + 1).arg(QString::fromUtf8(e.what()));
      }
      QMutexLocker lock(&mutex);
      errors << mine;
    }));
  for (auto &t : threads) t->start();
  // The server dies twice while the tills are busy, as in a power cut of the server's machine.
  int kills = 0;
  for (int wait : {3000, 6000}) {
    QThread::msleep(wait);
    if (std::all_of(threads.begin(), threads.end(), [](auto &t) { return t->isFinished(); })) break;
    server.Kill();
    ++kills;
    QThread::msleep(1000);
    EXPECT_TRUE(server.Start()) << server.Problem().toStdString();  // the tills are still to be waited for
  }
  for (auto &t : threads) t->wait();
  const double seconds = clock.elapsed() / 1000.0;
  proxy.reset();
  ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

  TOvDB check;
  check.ConnectTo("127.0.0.1", server.Port(), "root", "", Database);
  int stored = 0, notStored = 0, wrong = 0;
  for (const auto &till : outcomes)
    for (const TOutcome &o : till) {
      const TFetchedRows found = check.Fetch("select nonota, count(*) from jualdetail where namabarang like " +
                                             QuoteText(o.marker + "%") + " group by nonota");
      if (!o.stored.isEmpty()) {
        ++stored;
        const bool once = found.rows.size() == 1 && found.rows[0][0].toString() == o.stored &&
                          found.rows[0][1].toInt() == o.lines;
        EXPECT_TRUE(once) << o.marker.toStdString() << " reported stored as " << o.stored.toStdString() << ", found "
                          << found.rows.size() << " sale(s)";
        wrong += !once;
      } else {
        ++notStored;
        EXPECT_TRUE(found.rows.empty()) << o.marker.toStdString() << " reported not stored, found stored";
        wrong += !found.rows.empty();
      }
    }
  EXPECT_EQ(stored + notStored, Tills * SalesPerTill);
  // Nothing stored that no till reported, no sale without its lines or stock card, no line
  // without its sale, totals that add up.
  EXPECT_EQ(count(check, "select count(*) from jual"), stored);
  EXPECT_EQ(count(check, "select count(*) from jual j where not exists (select 1 from jualdetail d where d.nonota=j.nonota)"), 0);
  EXPECT_EQ(count(check, "select count(*) from jualdetail d where not exists (select 1 from jual j where j.nonota=d.nonota)"), 0);
  EXPECT_EQ(count(check, "select count(*) from kartu_stok where jenistransaksi=1"), count(check, "select count(*) from jualdetail"));
  EXPECT_EQ(count(check, "select count(*) from jual j where j.subtotal<>(select sum(qty*hargajual) from jualdetail d "
                         "where d.nonota=j.nonota)"), 0);
  // Numbers JP0000001 up to the counter, none twice, none missing.
  const qlonglong last = count(check, "select noakhir from tempnomor where tabel='PenjualanPOS'");
  EXPECT_EQ(last, stored);
  EXPECT_EQ(count(check, "select count(distinct nonota) from jual where nonota like 'JP%' and "
                         "cast(substr(nonota, 3) as unsigned) between 1 and " + QString::number(last)), last);
  EXPECT_EQ(StokSaldoMismatches(&check), 0);
  for (const char *item : Items)
    EXPECT_EQ(count(check, "select sum(stok_in-stok_out) from kartu_stok where kodebarang=" + QuoteText(item)),
              100000 - count(check, "select coalesce(sum(qty),0) from jualdetail where kodebarang=" + QuoteText(item)));

  QFile statsFile(stats);
  statsFile.open(QIODevice::ReadOnly);
  const QJsonObject faults = QJsonDocument::fromJson(statsFile.readAll()).object();
  const int proxyFaults = faults["commit_answer_withheld"].toInt() + faults["dropped_before_commit"].toInt() +
                          faults["commit_held"].toInt() + faults["dropped"].toInt();
  EXPECT_GT(faults["commit_answer_withheld"].toInt(), 0);
  EXPECT_EQ(kills, 2);
  printf("Reliability: %d tills, %d sales in %.1f s: %d reported stored, %d reported not stored.\n", Tills,
         Tills * SalesPerTill, seconds, stored, notStored);
  printf("Faults injected: %d by the proxy (COMMIT answer withheld %d, connection cut before COMMIT %d, COMMIT held "
         "5 s %d times of which forwarded late %d, connection cut at another statement %d), server killed %d times.\n",
         proxyFaults, faults["commit_answer_withheld"].toInt(), faults["dropped_before_commit"].toInt(),
         faults["commit_held"].toInt(), faults["commit_held_then_forwarded"].toInt(),
         faults["dropped"].toInt(), kills);
  printf("Wrong outcomes: %d\n", wrong);
  EXPECT_EQ(wrong, 0);
}

// One sale through the proxy meeting the faults given at its COMMITs, F10 pressed again after each
// report of a sale not stored: the till reports what the server did, and the sale is stored once.
TEST(Reliability, ASaleWhoseAnswerWasLostIsReportedTruthfully) {
  struct TCase {
    const char *faults;
    bool firstReportStored;  // what the first F10 reports
    bool settled;            // the F10 that stored it learnt so only after its answer was lost
  } const cases[] = {
    {"commit_answer_withheld", true, true},  // stored, the answer cut off: "Data telah disimpan."
    {"dropped_before_commit", false, false},  // nothing stored, F10 again stores it
    {"commit_held", true, true},              // the answer later than the till waits; the COMMIT arrives late
    {"dropped_before_commit,commit_answer_withheld", false, true},
  };
  const TTestServer s = TestServer();
  TOvDB admin;
  CreateTestDatabase(&admin);
  admin.Execute("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  admin.Execute("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  admin.Execute("insert into barang (kodebarang, nama, idsatuan) values ('A', 'Kopi', 1), ('B', 'Teh', 1)");
  QTemporaryDir folder;
  const QString opening = "insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                          "jenistransaksi) values ('A', 1, 1, 'BL0000001', now(), 100, 2), "
                          "('B', 1, 1, 'BL0000001', now(), 100, 2)";
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.faults);
    admin.Execute("delete from kartu_stok; delete from jualdetail; delete from jual; delete from jual_ref; "
                  "update tempnomor set noakhir=0; " + opening);
    TFaultProxy proxy(s.port, folder.filePath("faults.json"), c.faults);
    ASSERT_TRUE(proxy.Ready());
    TOvDB db;
    db.ReadTimeout = 2;
    db.ConnectTo("127.0.0.1", proxy.Port(), s.user, s.password, s.database);
    TPosSale sale(&db, folder.filePath(QString(c.faults) + ".mdb"));
    sale.CreateTempTable();
    sale.Reset();
    sale.AddLine({"A", "Kopi", 2, 1, "Pcs", 1000, 0});
    sale.AddLine({"B", "Teh", 1, 1, "Pcs", 500, 0});
    TPosHeader header;
    header.idkaryawan = 0;
    header.iduser = 1;
    header.tanggal = QDate(2026, 12, 13);
    QString nonota;
    bool firstStored = true;
    for (int f10 = 1; nonota.isEmpty() && f10 <= 3; ++f10) {
      try {
        nonota = sale.Save(header);
        EXPECT_EQ(sale.Settled, c.settled);
      } catch (const EOvError &e) {
        EXPECT_EQ(e.message(), TPosSale::NotStoredMessage);
        firstStored = false;
        EXPECT_EQ(count(admin, "select count(*) from jual"), 0);
        EXPECT_EQ(sale.LineCount(), 2);  // the lines are still on the till
        EXPECT_EQ(sale.SubTotal(), 2500);
      }
    }
    EXPECT_EQ(firstStored, c.firstReportStored);
    EXPECT_EQ(nonota, "JP0000001");
    EXPECT_EQ(count(admin, "select count(*) from jual"), 1);
    EXPECT_EQ(count(admin, "select count(*) from jualdetail where nonota='JP0000001'"), 2);
    EXPECT_EQ(count(admin, "select count(*) from kartu_stok where kodetransaksi='JP0000001'"), 2);
  }
}
