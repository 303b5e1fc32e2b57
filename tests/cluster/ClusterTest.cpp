// Tills on the three servers of a local cluster (scripts/cluster.sh) sell the same items at once; one
// server is killed mid-run and later rejoins. Every sale a till reported stored must be stored exactly
// once on every server, with its stock card numbered without gaps and the kept balance equal to the
// card; the tills of the killed server carry on against another one.
#include "documents/DocumentSave.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/PosSale.h"
#include "schema/SchemaScripts.h"
#include "tests/support/SchemaFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <errmsg.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <mysqld_error.h>

namespace {

const QString Password = "tupk418";
const QString Database = "vt_cluster";
// The Galera provider; VELMORA_GALERA_PROVIDER (also read by the script) names another one.
QString provider() {
  const QString other = qEnvironmentVariable("VELMORA_GALERA_PROVIDER");
  return other.isEmpty() ? QString("/usr/lib/galera/libgalera_smm.so") : other;
}
constexpr int Items = 4;             // few items, so that the tills keep meeting on the same rows
constexpr double Price = 1e7;        // each sale's note discount (its tag) stays below its total
constexpr int TillsPerServer = 2;
constexpr int KilledServer = 2;      // 1-based, as the script counts

// Runs the cluster script; the exit code, and its output in *out.
int cluster(const QStringList &args, QString *out = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("bash", QStringList{VELMORA_CLUSTER_SCRIPT} + args);
  if (!p.waitForFinished(120000)) {
    p.kill();
    return -1;
  }
  if (out) *out = QString::fromUtf8(p.readAll()).trimmed();
  return p.exitCode();
}

bool lostConnection(unsigned code) { return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST; }

// One sale a till tried: its tag (the note discount, unique to the attempt), the number the save
// returned (empty when the answer was lost) and its lines.
struct TAttempt {
  int tag = 0;
  QString nonota;
  QVector<QPair<QString, int>> lines;
};

struct TTillResult {
  QVector<TAttempt> stored;     // reported stored
  QVector<TAttempt> unknown;    // the connection went while the save was committing
  QVector<TAttempt> notStored;  // reported not stored: after a lost answer, or given up after retries
  int refused = 0;              // given up after the save's retries (the cashier tries again)
  int failovers = 0;
  QStringList errors;           // anything else: a wrong outcome
};

class Cluster : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!QFile::exists(provider())) {
      s_skip = QString("galera-4 is not installed (%1 missing): the cluster test is skipped").arg(provider());
      return;
    }
    // The servers run as the database account when started by root: the folder must be reachable.
    const QString base = QFileInfo("/dev/shm").isWritable() ? "/dev/shm" : QDir::tempPath();
    s_dir = std::make_unique<QTemporaryDir>(base + "/velmora-cluster.XXXXXX");
    QFile::setPermissions(s_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QString out;
    const int code = cluster({"start", s_dir->path(), Password}, &out);
    if (code == 3) {
      s_skip = "galera cannot be used here: " + out;
      return;
    }
    if (code != 0) {
      s_failure = "the cluster did not start: " + out;
      return;
    }
    cluster({"ports", s_dir->path()}, &out);
    for (const QString &p : out.split(',')) s_ports << p.toInt();
  }

  static void TearDownTestSuite() {
    if (s_dir) cluster({"stop", s_dir->path()});
    s_dir.reset();
  }

  void SetUp() override {
    if (!s_skip.isEmpty()) GTEST_SKIP() << s_skip.toStdString();
    ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
    ASSERT_EQ(s_ports.size(), 3);
  }

  // A connection to server n (0-based) with the others as its fallbacks, in cluster order.
  static void connect(TOvDB &db, int n, const QString &database) {
    db.OtherServers.clear();
    for (int i = 1; i < s_ports.size(); ++i)
      db.OtherServers << "127.0.0.1:" + QString::number(s_ports[(n + i) % s_ports.size()]);
    db.ConnectTo("127.0.0.1", s_ports[n], "root", Password, database);
  }

  // Cluster-wide conflicts resolved so far: certification failures and transactions aborted by
  // another server's commit, summed over the servers answering.
  static qlonglong conflicts(int server) {
    TOvDB db;
    connect(db, server, "");
    db.OtherServers.clear();
    const TFetchedRows r = db.Fetch("show global status where variable_name in "
                                    "('wsrep_local_cert_failures', 'wsrep_local_bf_aborts')");
    qlonglong sum = 0;
    for (const auto &row : r.rows) sum += row[1].toLongLong();
    return sum;
  }

  static std::unique_ptr<QTemporaryDir> s_dir;
  static QVector<int> s_ports;
  static QString s_skip, s_failure;
};

std::unique_ptr<QTemporaryDir> Cluster::s_dir;
QVector<int> Cluster::s_ports;
QString Cluster::s_skip, Cluster::s_failure;

// One till: sells until stop, failing over to another server when its own goes.
void runTill(int till, int server, const QVector<int> &ports, const QString &localFolder, std::atomic<bool> &stop,
             std::atomic<bool> &killed, TTillResult &result, std::atomic<int> &storedAfterKill) {
  TOvDB db;
  for (int i = 1; i < ports.size(); ++i)
    db.OtherServers << "127.0.0.1:" + QString::number(ports[(server + i) % ports.size()]);
  try {
    db.ConnectTo("127.0.0.1", ports[server], "root", Password, Database);
  } catch (const EDatabaseError &e) {
    result.errors << "connect: " + e.message();
    return;
  }
  // Each till keeps its sale in progress in a file of its own, as each workstation does.
  TPosSale sale(&db, QDir(localFolder).filePath(QString("till%1.mdb").arg(till)));
  sale.CreateTempTable();
  QRandomGenerator random(quint32(till * 7919 + 1));
  int seq = 0;
  while (!stop) {
    TAttempt a;
    a.tag = till * 10000 + ++seq;
    bool saving = false;
    try {
      sale.Reset();
      const int lines = 1 + random.bounded(2);
      for (int l = 0; l < lines; ++l) {
        const QString kode = QString("I%1").arg(random.bounded(Items) + 1);
        const int qty = 1 + random.bounded(3);
        if (sale.AddLine({kode, kode, double(qty), 1, "Pcs", Price, 0})) {
          for (auto &line : a.lines)
            if (line.first == kode) line.second += qty;
        } else {
          a.lines.push_back({kode, qty});
        }
      }
      TPosHeader h;
      h.idkaryawan = 0;
      h.iduser = 1;
      h.tanggal = db.ServerTime.date();
      h.diskonNota = a.tag;
      saving = true;
      const QString before = db.ServerInUse();
      a.nonota = sale.Save(h);
      if (db.ServerInUse() != before) ++result.failovers;  // the save moved to another server itself
      result.stored.push_back(a);
      if (killed && server == KilledServer - 1) ++storedAfterKill;
    } catch (const EDatabaseError &e) {
      if (lostConnection(e.code())) {
        // The sale may or may not have been committed: its tag tells afterwards.
        if (saving) result.unknown.push_back(a);
        ++result.failovers;
        while (!stop) {
          try {
            db.Reconnect();
            sale.CreateTempTable();  // the lines' table went with the old session
            break;
          } catch (const EDatabaseError &) {
            QThread::msleep(100);
          }
        }
      } else if (e.code() == ER_LOCK_DEADLOCK || e.code() == ER_LOCK_WAIT_TIMEOUT) {
        ++result.refused;
      } else {
        result.errors << QString("%1: %2").arg(e.code()).arg(e.message());
      }
    } catch (const EOvError &e) {
      // The till's own answers after a lost connection or a save that kept meeting other servers'
      // commits; anything else is a wrong outcome.
      if (e.message() == TPosSale::NotStoredMessage || e.message() == SaveBusyMessage) {
        if (saving) result.notStored.push_back(a);
        if (e.message() == SaveBusyMessage) ++result.refused;
      } else if (e.message() == TPosSale::UnsureMessage) {
        if (saving) result.unknown.push_back(a);
      } else {
        result.errors << e.message();
      }
    }
  }
}

TEST_F(Cluster, TillsOnEveryServerSellWhileOneServerDiesAndRejoins) {
  QElapsedTimer clock;
  clock.start();
  {
    TOvDB admin;
    connect(admin, 0, "");
    admin.Execute("DROP DATABASE IF EXISTS `" + Database + "`");
    CreateDatabase(&admin, Database);
    admin.Execute("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    admin.Execute("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    for (int i = 1; i <= Items; ++i) {
      admin.Execute(QString("insert into barang (kodebarang, nama, idsatuan) values ('I%1', 'Barang %1', 1)").arg(i));
      admin.Execute(QString("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                            "jenistransaksi) values ('I%1', 1, 1, 'AWAL', now(), 1000000, 2)").arg(i));
    }
  }
  // The other servers apply the new database after the first one has answered: every server holds
  // the whole schema before the first sale, as this test is about selling, not about an upgrade
  // that races the tills.
  for (int n = 0; n < s_ports.size(); ++n) {
    TOvDB db;
    connect(db, n, "");
    db.OtherServers.clear();
    db.Execute("SET SESSION wsrep_sync_wait=15");
    ASSERT_EQ(db.GetSQLValue("select count(*) from `" + Database + "`.kartu_stok", NFieldKind::fkInteger).toInt(), Items)
      << "server " << n + 1;
  }

  const int tills = TillsPerServer * s_ports.size();
  QTemporaryDir tillFiles;
  const QString localFolder = tillFiles.path();
  std::atomic<bool> stop{false}, killed{false};
  QVector<TTillResult> results(tills);
  std::vector<std::atomic<int>> afterKill(tills);  // sales stored by a till that started on the killed server
  QVector<QThread *> threads;
  for (int t = 0; t < tills; ++t) {
    const int server = t % s_ports.size();
    TTillResult *result = &results[t];
    const QVector<int> ports = s_ports;
    QThread *thread = QThread::create([=, &stop, &killed, &afterKill] {
      runTill(t + 1, server, ports, localFolder, stop, killed, *result, afterKill[t]);
    });
    thread->start();
    threads << thread;
  }

  QThread::sleep(6);
  const qlonglong conflictsOfKilled = conflicts(KilledServer - 1);
  ASSERT_EQ(cluster({"kill", s_dir->path(), QString::number(KilledServer)}), 0);
  killed = true;
  QThread::sleep(8);
  QString out;
  const int rejoined = cluster({"rejoin", s_dir->path(), QString::number(KilledServer), Password}, &out);
  QThread::sleep(3);
  // The tills of the killed server move to another one at their own pace: on a loaded machine a
  // reconnect takes its full timeouts. They get until each has stored a sale since (a minute at most).
  auto carriedOn = [&] {
    for (int t = KilledServer - 1; t < tills; t += s_ports.size())
      if (afterKill[t] == 0) return false;
    return true;
  };
  QElapsedTimer waited;
  waited.start();
  while (!carriedOn() && waited.elapsed() < 60000) QThread::msleep(200);
  stop = true;
  for (QThread *thread : threads) {
    thread->wait();
    delete thread;
  }
  ASSERT_EQ(rejoined, 0) << out.toStdString();

  // What the tills report.
  QVector<TAttempt> stored, unknown, notStored;
  int refused = 0, failovers = 0;
  QStringList errors;
  QSet<QString> numbers;
  for (int t = 0; t < tills; ++t) {
    const TTillResult &r = results[t];
    stored += r.stored;
    unknown += r.unknown;
    notStored += r.notStored;
    refused += r.refused;
    failovers += r.failovers;
    errors += r.errors;
    if (t % s_ports.size() == KilledServer - 1)
      EXPECT_GT(afterKill[t].load(), 0) << "till " << t + 1 << " did not carry on after its server died";
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  int wrong = errors.size();
  for (const TAttempt &a : stored)
    if (numbers.contains(a.nonota)) ++wrong;  // the same number reported twice
    else numbers.insert(a.nonota);
  EXPECT_GT(stored.size(), 0);

  // What every server holds.
  qlonglong storedUnknown = -1;
  QString firstChecksum;
  for (int n = 0; n < s_ports.size(); ++n) {
    SCOPED_TRACE("server " + std::to_string(n + 1));
    TOvDB db;
    connect(db, n, Database);
    db.OtherServers.clear();
    db.Execute("SET SESSION wsrep_sync_wait=15");  // reads see every commit of the cluster
    auto count = [&](const QString &sql) { return db.GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); };
    int missing = 0;
    QStringList how;  // what the first few missing sales look like on this server
    for (const TAttempt &a : stored) {
      const QString sale = "select count(*) from jual where nonota=" + QuoteText(a.nonota) + " and disknilai=" +
                           QString::number(a.tag);
      const QString lines = "select count(*) from jualdetail where nonota=" + QuoteText(a.nonota);
      const qlonglong sales = count(sale);
      if (sales == 1 && count(lines) == a.lines.size()) continue;
      if (++missing > 5) continue;
      QStringList expected;
      for (const auto &line : a.lines) expected << line.first + "x" + QString::number(line.second);
      how << QString("%1 (tag %2): %3 sale row(s); lines %4, expected %5; the tag under %6")
               .arg(a.nonota).arg(a.tag).arg(sales)
               .arg(db.GetSQLValue("select group_concat(concat(kodebarang, 'x', qty + 0) order by nourut) "
                                   "from jualdetail where nonota=" + QuoteText(a.nonota)).toString(),
                    expected.join(','),
                    db.GetSQLValue("select group_concat(nonota) from jual where disknilai=" +
                                   QString::number(a.tag)).toString());
    }
    EXPECT_EQ(missing, 0) << how.join("\n").toStdString();
    qlonglong found = 0;
    for (const TAttempt &a : unknown) {
      const qlonglong c = count("select count(*) from jual where disknilai=" + QString::number(a.tag));
      EXPECT_LE(c, 1) << "tag " << a.tag;
      found += c;
    }
    for (const TAttempt &a : notStored)
      if (count("select count(*) from jual where disknilai=" + QString::number(a.tag)) != 0) ++missing;  // stored after all
    if (storedUnknown < 0) storedUnknown = found;
    EXPECT_EQ(found, storedUnknown);
    EXPECT_EQ(count("select count(*) from jual"), stored.size() + found);
    // Each item's card is numbered 1, 2, 3... without a gap or a repeat.
    EXPECT_EQ(count("select count(*) from (select max(nourut) m, count(*) c, min(nourut) f from kartu_stok "
                    "group by kodebarang, idgudang) x where m<>c or f<>1"), 0);
    EXPECT_EQ(count("select count(*) from kartu_stok where kodetransaksi<>'AWAL' and kodetransaksi not in "
                    "(select nonota from jual)"), 0);
    EXPECT_EQ(StokSaldoMismatches(&db), 0);
    QStringList sums;
    for (const auto &row : db.Fetch("checksum table jual, jualdetail, kartu_stok, kartu_stok_saldo, tempnomor").rows)
      sums << row[1].toString();
    const QString checksum = sums.join(',');
    if (n == 0) firstChecksum = checksum;
    EXPECT_EQ(checksum, firstChecksum) << "the servers hold different data";
    wrong += missing;
  }

  qlonglong resolved = conflictsOfKilled;
  for (int n = 0; n < s_ports.size(); ++n) resolved += conflicts(n);
  std::cout << "cluster run: " << tills << " tills on " << s_ports.size() << " servers, "
            << clock.elapsed() / 1000 << " s\n"
            << "  sales stored (reported):        " << stored.size() << "\n"
            << "  answer lost with the server:    " << unknown.size() << " (stored: " << storedUnknown << ")\n"
            << "  reported not stored:            " << notStored.size() << "\n"
            << "  conflicts retried (cluster):    " << resolved << "\n"
            << "  saves given up after retries:   " << refused << "\n"
            << "  failovers:                      " << failovers << "\n"
            << "  wrong outcomes:                 " << wrong << std::endl;
  EXPECT_EQ(wrong, 0);
}

TEST_F(Cluster, AServerCutOffFromItsClusterIsPassedOver) {
  const int cut = 2;  // 0-based: the third server
  {
    TOvDB admin;
    connect(admin, 0, "");
    admin.Execute("CREATE DATABASE IF NOT EXISTS vt_cluster_cut");
    admin.Execute("CREATE TABLE IF NOT EXISTS vt_cluster_cut.t (id int primary key) ENGINE=InnoDB");
  }
  TOvDB till;
  connect(till, cut, "vt_cluster_cut");
  EXPECT_EQ(till.ServerInUse(), "127.0.0.1:" + QString::number(s_ports[cut]));

  TOvDB control;
  connect(control, cut, "");
  control.OtherServers.clear();
  auto state = [&](const char *name) {
    return control.Fetch(QString("show status like '%1'").arg(name)).rows.front()[1].toString();
  };
  control.Execute("SET GLOBAL wsrep_provider_options='gmcast.isolate=1'");
  QElapsedTimer waited;
  waited.start();
  while (state("wsrep_ready") != "OFF" && waited.elapsed() < 30000) QThread::msleep(200);
  ASSERT_EQ(state("wsrep_ready"), "OFF");

  // The connection on it gives the statement up as a lost server and moves on.
  try {
    till.Fetch("select count(*) from t");
    ADD_FAILURE() << "a server cut off from its cluster answered";
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(lostConnection(e.code())) << e.code();
  }
  EXPECT_FALSE(till.Connected());
  ASSERT_TRUE(till.Reconnect());
  EXPECT_EQ(till.ServerInUse(), "127.0.0.1:" + QString::number(s_ports[0]));
  EXPECT_EQ(till.GetSQLValue("select count(*) from t", NFieldKind::fkInteger).toInt(), 0);
  // A new connection passes over it although it answers.
  TOvDB other;
  connect(other, cut, "vt_cluster_cut");
  EXPECT_EQ(other.ServerInUse(), "127.0.0.1:" + QString::number(s_ports[0]));

  control.Execute("SET GLOBAL wsrep_provider_options='gmcast.isolate=0'");
  waited.restart();
  while (state("wsrep_local_state_comment") != "Synced" && waited.elapsed() < 60000) QThread::msleep(200);
  EXPECT_EQ(state("wsrep_local_state_comment"), "Synced");
}

}  // namespace
