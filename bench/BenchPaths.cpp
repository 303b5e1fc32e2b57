#include "bench/BenchPaths.h"

#include "access/Menus.h"
#include "app/MenuUtamaUnit.h"
#include "documents/DocumentOps.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"
#include "framework/FilterHeader.h"
#include "framework/LaporanForm.h"
#include "ui/OvMessages.h"
#include "documents/MutasiStokDoc.h"
#include "documents/PenyesuaianStokDoc.h"
#include "master/BarangUnit.h"
#include "master/CariBarangUnit.h"
#include "sales/DataJualUnit.h"
#include "pos/PenjualanPOSUnit.h"
#include "documents/PosSale.h"
#include "documents/BeliDoc.h"
#include "purchasing/DataBeliUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QSpinBox>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Answers every message box silently: the benchmark runs without a person.
class TSilentPresenter : public TMessagePresenter {
public:
  void show(NMessageKind, const QString &) override {}
  bool confirm(const QString &) override { return true; }
};

struct TResult {
  QString name;
  std::vector<double> ms;
  double trips = 0;  // per run
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

// The paths --paths asks for (all when empty); the floor is always timed.
QRegularExpression g_paths;

// True when --paths asks for none or for one of the names: a group of paths none of which is asked
// for is skipped whole (its paths build on each other only).
bool asked(const QStringList &names) {
  if (g_paths.pattern().isEmpty()) return true;
  return std::any_of(names.begin(), names.end(), [](const QString &name) { return g_paths.match(name).hasMatch(); });
}

// Times run(i) for runs iterations; prepare(i), untimed, comes before each. A path not asked for
// runs once, untimed, for what the paths after it build on.
TResult measure(const QString &name, int runs, const std::function<void(int)> &prepare,
                const std::function<void(int)> &run) {
  TResult r{name, {}, 0};
  if (!g_paths.pattern().isEmpty() && name != "primary-key round trip" && !g_paths.match(name).hasMatch()) {
    if (prepare) prepare(0);
    run(0);
    return r;
  }
  quint64 trips = 0;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare(i);
    const quint64 before = OvDB->RoundTrips();
    QElapsedTimer t;
    t.start();
    run(i);
    r.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    trips += OvDB->RoundTrips() - before;
  }
  r.trips = runs ? double(trips) / runs : 0;
  return r;
}

QStringList column(const QString &sql) {
  QStringList values;
  for (const auto &row : OvDB->Fetch(sql).rows) values << row[0].toString();
  return values;
}

// The program's resident memory (VmRSS of /proc/self/status), 0 where there is none.
double ResidentMegabytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
  return 0;
}

template <typename T> const T &pick(const QList<T> &list, int i) { return list[int((quint64(i) * 2654435761u) % list.size())]; }

}  // namespace

bool RunBenchmarks(const TBenchSettings &s, const std::function<void(const QString &)> &out) {
  auto previous = SetMessagePresenter(std::make_shared<TSilentPresenter>());
  g_paths.setPattern(s.paths);
  const int fast = s.smoke ? 3 : (s.runs ? s.runs : 200);
  const int slow = s.smoke ? 2 : (s.runs ? std::max(1, s.runs / 10) : 20);
  const int documents = s.smoke ? 2 : (s.runs ? std::max(1, s.runs / 3) : 60);  // of 50 lines each
  CurrentUser = TUser();
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  CurrentUser.nama = "Benchmark";
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = 31;

  const QStringList codes = column("select kodebarang from barang order by rand(7) limit 2000");
  // Items with stock to spare, in random order: the F10 runs sell each of them about once per run
  // of the benchmark.
  const QStringList barcodes = column("select b.Barcode from barang b join barang_stok bs on bs.kodebarang=b.kodebarang "
                                      "and bs.idgudang=1 join kartu_stok_saldo ss on ss.kodebarang=b.kodebarang "
                                      "and ss.idgudang=1 and ss.stok>=100 where b.Barcode is not null "
                                      "order by rand(11) limit 6000");
  const QStringList sales = column("select nonota from jual where posting=1 and retur=0 and nonota like 'JL%' "
                                   "order by tanggal desc limit 200");
  if (codes.isEmpty() || barcodes.isEmpty()) {
    out("Gagal: the database holds no items; fill it with velmora-generate first");
    return false;
  }
  const qlonglong items = GetSQLValue("select count(*) from barang", NFieldKind::fkInteger).toLongLong();
  const qlonglong cardRows = GetSQLValue("select table_rows from information_schema.tables where table_schema=database() "
                                         "and table_name='kartu_stok'", NFieldKind::fkInteger).toLongLong();
  out(QString("Database %1: %2 items, about %3 stock-card rows").arg(OvDB->Database).arg(items).arg(cardRows));

  std::vector<TResult> results;
  bool ok = true;
  auto guarded = [&](const std::function<void()> &path) {
    try {
      path();
    } catch (const std::exception &e) {
      const QString msg = DBErrorMessage(e);
      out("Gagal: " + (msg.isEmpty() ? QString::fromUtf8(e.what()) : msg));
      ok = false;
    }
  };

  guarded([&] {
    // The floor every path is divided by: one primary-key read through the connection and client
    // code the paths use, of one row the server holds in memory. Random rows would time the disk of
    // a server that has just started, and the floor would move from run to run with its memory.
    const QString floorRead = "select nama from barang where kodebarang=" + QuoteText(codes.front());
    for (int i = 0; i < 20; ++i) GetSQLValue(floorRead);
    results.push_back(measure("primary-key round trip", fast * 5, {}, [&](int) { GetSQLValue(floorRead); }));
    results.push_back(measure("GetBarang by barcode", fast, {}, [&](int i) { GetBarang(pick(barcodes, i)); }));
  });

  guarded([&] {
    if (!asked({"POS scan (Enter to line and total)", "POS F10, 20 lines, to the commit", "POS F10, 20 lines rung up at once", "POS F10, the 20 best sellers"})) return;
    // The till, offscreen: Enter on a barcode until the line and the total are shown.
    auto *till = new TfrmPenjualanPOS(qApp);
    till->setAttribute(Qt::WA_DeleteOnClose, false);
    till->ResetTransaksi();
    till->show();
    QApplication::setActiveWindow(till);
    auto *kode = till->findChild<QLineEdit *>("edtKode");
    results.push_back(measure("POS scan (Enter to line and total)", fast,
                              [&](int i) {
                                if (i % 20 == 0) till->ResetTransaksi();
                                kode->setFocus();
                                kode->setText(pick(barcodes, i));
                              },
                              [&](int) { QTest::keyClick(kode, Qt::Key_Return); }));
    // F10 of a 20-line sale, up to the commit (the receipt is printed after it).
    TPosSale sale;
    TPosHeader header;
    header.idkaryawan = 0;
    header.iduser = 1;
    // Line k of the sale timed in run i.
    using TLineItem = std::function<QString(int i, int k)>;
    // atCashiersPace: the till has warmed the lines' stock cards before F10, as it has by the time a
    // cashier who rang them up presses it; otherwise F10 follows the last line at once.
    auto f10 = [&](const QString &name, const TLineItem &item, bool atCashiersPace = true) {
      results.push_back(measure(name, fast,
                                [&](int i) {
                                  sale.Reset();
                                  for (int k = 0; k < 20; ++k) {
                                    const TDataBarang d = GetBarang(item(i, k), 1, 1);
                                    sale.AddLine({d.kodebarang, d.nama, 1, d.idsatuan, d.satuan, d.hargajual, 0});
                                  }
                                  if (atCashiersPace) sale.FinishWarming();
                                  header.tanggal = OvDB->ServerTime.date();
                                },
                                [&](int) { sale.Save(header); }));
    };
    // Each sale of these two paths has items no earlier sale of them had (while the list lasts), so
    // that neither finds pages the other warmed.
    auto unsold = [&](int sale, int k) { return barcodes[(sale * 20 + k) % barcodes.size()]; };
    f10("POS F10, 20 lines, to the commit", [&](int i, int k) { return unsold(i, k); });
    f10("POS F10, 20 lines rung up at once", [&](int i, int k) { return unsold(fast + i, k); }, false);
    // The items with the longest stock cards in the shop (the ones a till sells all day) among those
    // with stock for every run of the path: earlier runs of the benchmark sell the very best out.
    const QStringList bestSellers = column(QString("select k.kodebarang from kartu_stok k join kartu_stok_saldo ss on "
                                                   "ss.kodebarang=k.kodebarang and ss.idgudang=1 and ss.stok>=%1 "
                                                   "where k.idgudang=1 group by k.kodebarang order by count(*) desc "
                                                   "limit 20").arg(fast));
    if (!bestSellers.isEmpty())
      f10("POS F10, the 20 best sellers", [&](int, int k) { return bestSellers[k % bestSellers.size()]; });
    sale.Reset();
    delete till;
  });

  guarded([&] {
    if (!asked({"item search: first screen", "item search: every row", "item search: first keystroke", "item search: one keystroke", "item search: keystroke, keyword grows", "item search: key typed, to its rows"})) return;
    // The till's item search (F1): warehouse 1, price level 1, items in stock.
    std::unique_ptr<TfrmCariBarang> search;
    const QString sql = BarangSearchSQL() + "\n and bs.idgudang=1 and idharga=1 having totalstok>0";
    results.push_back(measure("item search: first screen", slow, [&](int) { search.reset(new TfrmCariBarang(nullptr)); },
                              [&](int) {
                                search->qryDaftar->SetSQL(sql);
                                RefreshData(search->qryDaftar, 2);
                              }));
    results.push_back(measure("item search: every row", slow, [&](int) { search.reset(new TfrmCariBarang(nullptr)); },
                              [&](int) {
                                search->qryDaftar->SetSQL(sql);
                                RefreshData(search->qryDaftar, 2);
                                search->qryDaftar->FetchAll();
                              }));
    const qsizetype rows = search->qryDaftar->RecordCount();
    out(QString("item search: %1 rows, %2 bytes a row, program %3 MB with the search open")
          .arg(rows)
          .arg(rows ? search->qryDaftar->MemoryBytes() / rows : 0)
          .arg(ResidentMegabytes(), 0, 'f', 0));
    // The first key makes every row's search text; later keys only scan them.
    auto *keyword = search->findChild<QLineEdit *>("edtKeyword");
    keyword->setText("te");
    const TResult first = measure("item search: first keystroke", 1, {}, [&](int) { search->tmrCariTimer(); });
    if (!first.ms.empty()) out(QString("item search: first keystroke %1 ms").arg(first.ms.front(), 0, 'f', 1));
    results.push_back(measure("item search: one keystroke", fast,
                              [&](int i) { keyword->setText(i % 2 ? "gu" : "te"); },
                              [&](int) { search->tmrCariTimer(); }));
    // A keyword typed on: each key only looks again at the rows the shorter keyword found.
    const QStringList typed = {"", "g", "gu", "gul", "gula"};
    results.push_back(measure("item search: keystroke, keyword grows", fast,
                              [&](int i) {
                                if (i % 4 == 0) {
                                  keyword->setText(typed[0]);
                                  search->tmrCariTimer();
                                }
                                keyword->setText(typed[i % 4 + 1]);
                              },
                              [&](int) { search->tmrCariTimer(); }));
    // A key typed in the search box until its rows are in the list, as the user meets it: any wait
    // of the window before it filters counts.
    results.push_back(measure("item search: key typed, to its rows", slow,
                              [&](int i) {
                                keyword->setText(i % 2 ? "g" : "t");
                                search->RefilterRows();
                              },
                              [&](int i) {
                                QTest::keyClick(keyword, i % 2 ? 'u' : 'e');
                                while (search->SearchPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                              }));
    out(QString("item search: %1 bytes a row with the search texts made, program %2 MB")
          .arg(rows ? search->qryDaftar->MemoryBytes() / rows : 0)
          .arg(ResidentMegabytes(), 0, 'f', 0));
  });

  guarded([&] {
    if (!asked({"sales list: 9,000-sale month", "sales list: 9,000-sale month, every row", "sales list: busiest month", "sales list: busiest month, every row", "sales list: move one row", "sales list: move one row, the move alone"})) return;
    // The sales list over a month of a busy shop (the month nearest 9,000 sales) and over the
    // busiest month of the database.
    std::unique_ptr<TfrmDataJual> list(new TfrmDataJual(nullptr));
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    // The path names carry no counts, so that bench/run-sizes.sh matches them across shop sizes.
    const std::pair<const char *, const char *> months[] = {{"abs(count(*)-9000)", "9,000-sale month"},
                                                            {"count(*) desc", "busiest month"}};
    for (const auto &[order, name] : months) {
      auto m = OvDB->Fetch(QString("select date_format(tanggal, '%Y-%m-01') m, count(*) from jual group by m order by ") +
                           order + " limit 1");
      if (m.rows.empty()) continue;
      const QDate month = m.rows.front()[0].toDate();
      out(QString("sales list, %1: %2 sales").arg(name).arg(m.rows.front()[1].toLongLong()));
      list->dtp1->setDate(month);
      list->dtp2->setDate(month.addMonths(1).addDays(-1));
      results.push_back(measure(QString("sales list: %1").arg(name), slow, {}, [&](int) { list->_FilterExecute(); }));
      results.push_back(measure(QString("sales list: %1, every row").arg(name), slow, {}, [&](int) {
        list->_FilterExecute();
        list->qryDaftar->FetchAll();
      }));
    }
    // A move with one pass of the event loop after it, as a key in the shown list gets; while the
    // list still makes its search texts, that pass includes one slice of that work (a few ms).
    results.push_back(measure("sales list: move one row", fast, {}, [&](int i) {
      list->qryDaftar->MoveTo(i % std::max(1, list->qryDaftar->RecordCount()));
      QCoreApplication::processEvents();
    }));
    // The move alone: its lines read and shown; the event loop runs between the runs.
    results.push_back(measure("sales list: move one row, the move alone", fast,
                              [&](int) { QCoreApplication::processEvents(); },
                              [&](int i) { list->qryDaftar->MoveTo(i % std::max(1, list->qryDaftar->RecordCount())); }));
  });

  guarded([&] {
    if (!asked({"item list: open all items", "item list: every item", "item list: one key in a filter cell"})) return;
    // The item catalogue: every item with its level-1 price and stock.
    results.push_back(measure("item list: open all items", slow, {}, [&](int) {
      std::unique_ptr<TfrmDataBarang> items(new TfrmDataBarang(nullptr));
      items->setAttribute(Qt::WA_DeleteOnClose, false);
      items->RefreshAll();
    }));
    std::unique_ptr<TfrmDataBarang> items(new TfrmDataBarang(nullptr));
    items->setAttribute(Qt::WA_DeleteOnClose, false);
    results.push_back(measure("item list: every item", slow, {}, [&](int) {
      items->RefreshAll();
      items->qryDaftar->FetchAll();
    }));
    auto *grid = items->findChild<TDBGrid *>("dbgDaftar");
    QLineEdit *nama = grid->TitleRow()->FilterCell(grid->ColumnOfField("nama"));
    results.push_back(measure("item list: one key in a filter cell", slow, {},
                              [&](int i) { nama->setText(i % 2 ? "gu" : "te"); }));
  });

  if (!sales.isEmpty()) guarded([&] {
    if (!asked({"un-post one sale", "re-post one sale"})) return;
    results.push_back(measure("un-post one sale", fast, {}, [&](int i) { UnpostDocument(DocJual, pick(sales, i)); }));
    results.push_back(measure("re-post one sale", fast, {}, [&](int i) { PostDocument(DocJual, pick(sales, i)); }));
  });

  guarded([&] {
    if (!asked({"purchase save, 50 lines, to the commit", "purchase un-post, 50 lines", "purchase re-post, 50 lines"})) return;
    // Receiving goods: a 50-line purchase saved and posted up to the commit (header, lines, stock
    // card, balance, cost and level-1 price), un-posted (its card rows gone, cost and price given
    // back) and posted again.
    TBeliDoc doc;
    QStringList saved;
    results.push_back(measure("purchase save, 50 lines, to the commit", documents,
                              [&](int i) {
                                doc.Reset(OvDB->ServerTime.date());
                                doc.Header.idpihak = 1;
                                doc.Header.idkaryawan = 1;
                                doc.Header.idgudang = 1;
                                doc.Header.idtermin = 1;
                                doc.Header.iduser = 1;
                                for (int k = 0; k < 50; ++k) {
                                  doc.Lines().EnsureBlankLine();
                                  const QVariant key = GetSQLValue("select nourut from " + doc.Lines().Name() +
                                                                   " where kodebarang=''");
                                  if (!doc.SetItem(key, pick(codes, i * 50 + k))) doc.Lines().Delete(key);
                                }
                              },
                              [&](int) { saved << doc.Save(); }));
    results.push_back(measure("purchase un-post, 50 lines", saved.size(), {},
                              [&](int i) { UnpostDocument(DocBeli, saved[i]); }));
    results.push_back(measure("purchase re-post, 50 lines", saved.size(), {},
                              [&](int i) { PostDocument(DocBeli, saved[i]); }));
  });

  guarded([&] {
    if (!asked({"purchase list: busiest month"})) return;
    // The purchase list over the busiest month of purchases.
    auto m = OvDB->Fetch("select date_format(tanggal, '%Y-%m-01') m, count(*) from beli group by m order by count(*) "
                         "desc limit 1");
    if (m.rows.empty()) return;
    std::unique_ptr<TfrmDataBeli> list(new TfrmDataBeli(nullptr));
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    const QDate month = m.rows.front()[0].toDate();
    list->dtp1->setDate(month);
    list->dtp2->setDate(month.addMonths(1).addDays(-1));
    out(QString("purchase list, busiest month: %1 purchases").arg(m.rows.front()[1].toLongLong()));
    results.push_back(measure("purchase list: busiest month", slow, {}, [&](int) { list->_FilterExecute(); }));
  });

  guarded([&] {
    if (!asked({"stock count, 200 lines, to the commit", "stock count, 200 lines: open", "stock count: item search open", "transfer: item search open"})) return;
    // A stock count of 200 item-warehouse pairs dated a month back, so that every line's stock
    // before is the kept balance less a month of its card. Each run's count is removed again.
    auto pairs = OvDB->Fetch("select kodebarang, idgudang from kartu_stok_saldo order by rand(3) limit 200");
    if (pairs.rows.empty()) return;
    const QDate day = OvDB->ServerTime.date().addDays(-30);
    TPenyesuaianStokDoc count;
    QString saved;
    auto forget = [&] {
      if (saved.isEmpty()) return;
      UnpostDocument(DocPenyesuaian, saved);
      DeleteDocument(DocPenyesuaian, saved);
      saved.clear();
    };
    results.push_back(measure(QString("stock count, %1 lines, to the commit").arg(pairs.rows.size()), slow,
                              [&](int) {
                                forget();
                                count.Reset(day);
                                count.Header.idtipe = 5;
                                count.Header.idkaryawan = 1;
                                count.Header.iduser = 1;
                                for (const auto &row : pairs.rows) {
                                  count.Lines().EnsureBlankLine();
                                  const QVariant key = OvDB->GetSQLValue("select nourut from stoktaking_detailtemp "
                                                                         "where kodebarang=''");
                                  count.SetItem(key, row[0], row[1]);
                                  count.LineChanged(key, "qty");
                                }
                              },
                              [&](int) { saved = count.Save(); }));
    results.push_back(measure(QString("stock count, %1 lines: open").arg(pairs.rows.size()), slow, {},
                              [&](int) { TPenyesuaianStokDoc().Load(saved); }));
    forget();
    // The count's item search: every item in every warehouse where it is kept, with its stock
    // at the count's date and time.
    std::unique_ptr<TfrmCariBarang> search;
    const QString sql = ItemSearchSQL(count.SearchFilter());
    results.push_back(measure("stock count: item search open", slow, [&](int) { search.reset(new TfrmCariBarang(nullptr)); },
                              [&](int) {
                                search->qryDaftar->SetSQL(sql);
                                RefreshData(search->qryDaftar, 2);
                              }));
    // A transfer's item search: the items with stock in warehouse 1.
    TMutasiStokDoc transfer;
    transfer.Reset(OvDB->ServerTime.date());
    transfer.SetGudangAsal(1, {});
    results.push_back(measure("transfer: item search open", slow, [&](int) { search.reset(new TfrmCariBarang(nullptr)); },
                              [&](int) {
                                search->qryDaftar->SetSQL(ItemSearchSQL(transfer.SearchFilter()));
                                RefreshData(search->qryDaftar, 2);
                              }));
  });

  guarded([&] {
    if (!asked({"report: ", "stock card of the busiest item, month", "stock card of the busiest item, year", "stock value as of a past day"})) return;
    // The reports: each report's first screen (its first view, every row, totals and chart) over
    // the busiest month of sales and over the year up to its last sale; the stock card of the
    // busiest item over the year; the stock value as of a day three months back.
    auto m = OvDB->Fetch("select date_format(tanggal, '%Y-%m-01') m, count(*) from jual group by m order by count(*) "
                         "desc limit 1");
    if (m.rows.empty()) return;
    const QDate month = m.rows.front()[0].toDate();
    const QDate last = OvDB->GetSQLValue("select max(tanggal) from jual").toDate();
    const QString busiest = OvDB->GetSQLValue("select kodebarang from kartu_stok_saldo order by nourut desc limit 1").toString();
    out(QString("reports: busiest month %1 (%2 sales), year to %3, busiest item %4")
          .arg(month.toString("yyyy-MM")).arg(m.rows.front()[1].toLongLong()).arg(last.toString("yyyy-MM-dd"), busiest));
    // A report that fails (one running past the connection's read limit) leaves the others to run.
    auto timeReport = [&](TfrmLaporan *w, const QString &name) {
      guarded([&] {
        results.push_back(measure(name, slow, {}, [&](int) { w->_TampilkanExecute(); }));
        out(QString("%1: %2 rows").arg(name).arg(w->qryDaftar->RecordCount()));
      });
      if (!OvDB->Connected()) OvDB->Connect();
    };
    for (int i = 0; i < LaporanCount; ++i) {
      const TLaporanDef &def = LaporanDef(NLaporan(i));
      std::unique_ptr<TfrmLaporan> w(new TfrmLaporan(def, nullptr));
      w->setAttribute(Qt::WA_DeleteOnClose, false);
      w->cmbTampilan->setCurrentIndex(0);
      w->cmbGudang->setCurrentIndex(0);
      w->cmbKategori->setCurrentIndex(0);
      w->edtBarang->setText(busiest);
      w->spnN->setValue(def.nDefault);
      w->spnM->setValue(def.mDefault);
      if (def.asks & laAsOf) {
        const QDate past = last.addMonths(-3);
        w->dtpDari->setDate(past);
        w->dtpSampai->setDate(def.id == NLaporan::lpPersediaan ? past : last);
        const QString name = def.id == NLaporan::lpPersediaan ? "stock value as of a past day" : "report: " + def.key;
        timeReport(w.get(), name);
        continue;
      }
      const std::pair<QDate, QString> periods[] = {{month, "month"}, {last.addYears(-1).addDays(1), "year"}};
      // The cashier report's other views read other tables (the sale headers and payments, the
      // hours): timed too.
      const QStringList views = def.id == NLaporan::lpKasir ? QStringList{"", " per cara bayar", " per jam"} : QStringList{""};
      for (int v = 0; v < views.size(); ++v) {
        w->cmbTampilan->setCurrentIndex(v);
        for (const auto &[from, span] : periods) {
          w->dtpDari->setDate(from);
          w->dtpSampai->setDate(span == "month" ? month.addMonths(1).addDays(-1) : last);
          const QString name = (def.id == NLaporan::lpKartuStok ? "stock card of the busiest item, " : "report: " + def.key + views[v] + ", ") + span;
          timeReport(w.get(), name);
        }
      }
    }
  });

  guarded([&] {
    if (!asked({"start-up to the login dialog"})) return;
    // Start-up: the main window connects, loads the settings and opens the login dialog.
    // Not named after the program: the tests running beside it check the shared temporary folder
    // for files of the program left behind.
    QTemporaryDir folder(QDir::tempPath() + "/bench-settings-XXXXXX");
    const QString previousFolder = OvDB->SettingsFolder;
    OvDB->SettingsFolder = folder.path();
    OvDB->SaveDBSetting();
    results.push_back(measure("start-up to the login dialog", slow, [&](int) { OvDB->Disconnect(); CurrentUser = TUser(); },
                              [&](int) {
                                TfrmMenuUtama main;
                                QTimer::singleShot(0, [] {
                                  if (QWidget *login = QApplication::activeModalWidget()) login->close();
                                });
                                main.StartUp();
                              }));
    OvDB->SettingsFolder = previousFolder;
    if (!OvDB->Connected()) OvDB->Connect();
  });

  // A 99th percentile needs a hundred runs at least; fewer give "-".
  const double pk = results.empty() ? 0 : percentile(results.front().ms, 0.5);
  out(QString("%1 %2 %3 %4 %5 %6")
        .arg("path", -40).arg("median ms", 10).arg("p99 ms", 10).arg("runs", 6).arg("trips", 8).arg("x PK", 8));
  for (const TResult &r : results) {
    if (r.ms.empty()) continue;  // not asked for
    const double median = percentile(r.ms, 0.5);
    out(QString("%1 %2 %3 %4 %5 %6")
          .arg(r.name, -40)
          .arg(median, 10, 'f', 2)
          .arg(r.ms.size() >= 100 ? QString::number(percentile(r.ms, 0.99), 'f', 2) : QString("-"), 10)
          .arg(int(r.ms.size()), 6)
          .arg(r.trips, 8, 'f', 1)
          .arg(pk > 0 ? median / pk : 0, 8, 'f', 1));
  }
  SetMessagePresenter(previous);
  return ok;
}
