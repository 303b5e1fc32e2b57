// Time to open a list window on 50,000 rows, and the time of the keyword search after a key:
// the filter pass over the fetched rows, and the whole search (query run again, then filtered).
// Prints the median of several runs of each.
#include "app/OvApplication.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/DataForm.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The table is filled in blocks of 1000 rows, so this must be a multiple of 1000 for the row check
// after each open to hold: 50,500 would insert 51,000 rows.
constexpr int RowCount = 50000;

// Returns the default when the variable is unset or set to an empty string.
QString env(const char *name, const char *def) {
  const QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? QString(def) : v;
}

// Connects without choosing a database, then drops and recreates vb_list_window, so every run
// times the same freshly filled table.
void createRows() {
  OvDB->ConnectTo(env("VELMORA_TEST_HOST", "127.0.0.1"), env("VELMORA_TEST_PORT", "9393").toInt(),
                  env("VELMORA_TEST_USER", "root"), env("VELMORA_TEST_PASSWORD", "tupk418"), "");
  OvDB->Execute("DROP DATABASE IF EXISTS vb_list_window");
  OvDB->Execute("CREATE DATABASE vb_list_window CHARACTER SET utf8 COLLATE utf8_general_ci");
  OvDB->Execute("USE vb_list_window");
  OvDB->Execute("create table barang (kodebarang varchar(20) primary key, barcode varchar(30), nama varchar(60), "
                "kategori varchar(30), satuan varchar(10), hargabeli decimal(19,4), hargajual decimal(19,4), "
                "stok decimal(19,4), tgledit datetime, aktif tinyint(4))");
  static const char *const kinds[] = {"Makanan", "Minuman", "Sabun", "Bumbu", "Snack", "Rokok", "Susu", "Beras"};
  static const char *const units[] = {"PCS", "BOX", "KG", "LSN", "BTL"};
  // All 50 insert statements are committed together at the end of the loop.
  TDbTransaction tx;
  for (int start = 0; start < RowCount; start += 1000) {
    QStringList rows;
    // Row i, e.g. i=42: code BRG000042, barcode 899 followed by 42*7919 padded to ten digits
    // (8990000332598), name "Sabun 16 ukuran 42" (kind 42 mod 8, 42 in base 36, 42 mod 500),
    // buying price 1000+42*25=2050, selling price 1250+42*31=2552, stock 42; every row whose
    // number divides by 7 is stored inactive.
    for (int i = start; i < start + 1000; ++i)
      rows << QString("('BRG%1','899%2','%3 %4 ukuran %5','%3','%6',%7,%8,%9,'2026-0%10-1%11 08:30:00',%12)")
                  .arg(i, 6, 10, QChar('0'))
                  .arg(i * 7919 % 10000000, 10, 10, QChar('0'))
                  .arg(kinds[i % 8])
                  .arg(QString::number(i, 36).toUpper())
                  .arg(i % 500)
                  .arg(units[i % 5])
                  .arg(1000 + i % 9000 * 25)
                  .arg(1250 + i % 9000 * 31)
                  .arg(i % 300)
                  .arg(1 + i % 9)
                  .arg(i % 10)
                  .arg(i % 7 ? 1 : 0);
    // One statement per block of 1000 rows: 50 round trips for the whole table.
    OvDB->Execute("insert into barang values " + rows.join(','));
  }
  tx.Commit();
}

// A minimal list window over barang with six grid columns; it is bound to mnBarang, the menu whose
// rights main sets before any window is made.
class TfrmBench : public TfrmData {
public:
  TfrmBench() : TfrmData(qApp) {
    setWindowTitle("Produk");
    SetHakAkses(mnBarang);
    SetListSQL("select * from barang");
    dbgDaftar->SetColumns({{"kodebarang", "Kode", 90}, {"barcode", "Barcode", 110}, {"nama", "Nama", 250},
                           {"satuan", "Satuan", 60}, {"hargajual", "Harga Jual", 100}, {"stok", "Stok", 70}});
    resize(1200, 700);
  }
};

// Takes a copy, so the caller's samples keep their order; with an even count it picks the upper
// middle value, e.g. index 10 of the 21 filter samples.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char **argv) {
  // Runs without a display unless a platform was already chosen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TOvApplication app(argc, argv);
  OvDB = new TOvDB(&app);
  createRows();
  CurrentUser.iduser = 1;
  // The rights the window checks for mnBarang; without them it would open under no rights for that
  // menu.
  CurrentUser.Hak[mnBarang] = Hak(NHakAction::haStatus) | Hak(NHakAction::haTambah) | Hak(NHakAction::haUbah);

  std::vector<double> fetch, open;
  // Each of the 5 runs times the bare fetch first, then a new window's query, grid fill and first
  // paint, so the two medians can be compared.
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer t;
    t.start();
    OvDB->Fetch("select * from barang");
    fetch.push_back(ms(t));

    t.restart();
    auto *w = new TfrmBench;
    RefreshData(w->qryDaftar, 2);
    w->show();
    // Lets layout and painting happen inside the timing, not after it.
    QCoreApplication::processEvents();  // laid out and painted
    open.push_back(ms(t));
    if (w->qryDaftar->RecordCount() != RowCount) std::fprintf(stderr, "unexpected row count\n");
    // Deleted, so each run builds its window from nothing.
    delete w;
  }

  // One window is kept for all the keyword runs.
  auto *w = new TfrmBench;
  RefreshData(w->qryDaftar, 2);
  w->show();
  QCoreApplication::processEvents();
  const QStringList keywords = {"g", "gu", "sabun", "zz9", "12500", "PCS|1", "Beras 1A ukuran"};
  std::vector<double> filter, search;
  auto *keyword = w->findChild<QLineEdit *>("edtKeyword");
  // Seven keywords three times each: 21 samples per median.
  for (int run = 0; run < 3; ++run)
    for (const QString &k : keywords) {
      keyword->setText(k);
      QElapsedTimer t;
      t.start();
      // Only the filter over rows already fetched; the query is not run again.
      w->RefilterRows();
      QCoreApplication::processEvents();
      filter.push_back(ms(t));

      t.restart();
      // The search a key starts: the query is run again, then filtered.
      w->tmrCariTimer();
      QCoreApplication::processEvents();
      search.push_back(ms(t));
    }
  // The keyword is cleared and the rows refiltered, so the sort below works over all 50,000 rows.
  keyword->clear();
  w->RefilterRows();
  QElapsedTimer t;
  t.start();
  // Timed once only, not as a median.
  SortData(w->qryDaftar, "nama");
  QCoreApplication::processEvents();
  const double sort = ms(t);

  std::printf("list window over %d rows (median of runs)\n", RowCount);
  std::printf("  fetch of the query alone        %8.1f ms\n", median(fetch));
  std::printf("  open window (query, grid, paint) %7.1f ms\n", median(open));
  std::printf("  filter pass after a key          %7.1f ms  (keyword over the fetched rows)\n", median(filter));
  std::printf("  search after a key               %7.1f ms  (query run again, then filtered)\n", median(search));
  std::printf("  sort by a title click            %7.1f ms\n", sort);
  delete w;
  // Drops the benchmark's database, leaving the server as it was before createRows.
  OvDB->Execute("DROP DATABASE IF EXISTS vb_list_window");
  delete OvDB;
  OvDB = nullptr;
  return 0;
}
