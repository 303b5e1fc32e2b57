// The reports on a small shop whose every figure is worked out by hand, and the report window
// driven through its controls.
//
// The shop, all in the month before the current one (day 1 = its first day), warehouse 1:
//   Kopi (A, Minuman): Pcs, and Box = 12 Pcs.   Teh (B, Minuman).   Gula (C, Sembako).   Garam (D, Sembako).
//   day 1  purchase BL1 (supplier 1): A 10 Box at 60.000 (5.000 a piece), B 50 at 2.000, C 20 at 10.000, D 5 at 3.000
//   day 5  invoice JL1 (admin, 09:15): A 1 Box at 84.000 less 10 %, B 10 at 3.000 less 200 each; note discount 10 %
//            bruto 114.000, line discounts 8.400 + 2.000, net before note 75.600 + 28.000 = 103.600,
//            note discount 7.560 + 2.800, net 68.040 + 25.200 = 93.240; cost 12 x 5.000 + 10 x 2.000 = 80.000
//   day 15 purchase BL2: A 60 at 6.000 (Kopi now costs 6.000)
//   day 20 till sale JL2 (kasir, 17:40): A 2 at 7.000, C 1 at 12.000 = 26.000, paid 16.000 cash and 10.000 QRIS;
//            cost 2 x 6.000 + 10.000 = 22.000 (at today's cost of Kopi it would be the same; JL1's would not)
//   day 21 sale JL3, B 5, never posted: left out everywhere
//   day 25 return RJ1 of JL1 (admin): B 4, given back at 2.800 x 0,9 = 2.520 each = 10.080, cost 4 x 2.000 = 8.000
#include "access/Menus.h"
#include "documents/DocumentKinds.h"
#include "documents/DocumentOps.h"
#include "data/LongWork.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/LaporanForm.h"
#include "framework/OvReports.h"
#include "documents/LaporanQuery.h"
#include "laporan/LaporanUnit.h"
#include "schema/SchemaScripts.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

const QDate Day1 = QDate::currentDate().addMonths(-1).addDays(1 - QDate::currentDate().addMonths(-1).day());
QDate day(int n) { return Day1.addDays(n - 1); }
QString sqlDay(int n) { return QuotedDate("yyyy-mm-dd", day(n)); }
const QDate LastDay = Day1.addDays(Day1.daysInMonth() - 1);

double value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

TLapFilter month() {
  TLapFilter f;
  f.dari = Day1;
  f.sampai = LastDay;
  return f;
}

std::unique_ptr<TOvDataSet> run(NLaporan id, const TLapFilter &f) {
  return OpenQuery(LaporanSQL(LaporanDef(id), f));
}

// The row whose field holds the text.
int rowOf(const TOvDataSet &rows, const QString &field, const QString &text) {
  for (int r = 0; r < rows.RecordCount(); ++r)
    if (rows.Value(r, field).toString() == text) return r;
  ADD_FAILURE() << "no row " << text.toStdString();
  return 0;
}

void post(const TDocumentDef &kind, const QString &number) { PostDocument(kind, number); }

}  // namespace

class Laporan : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    CurrentUser = TUser();
    CurrentUser.iduser = 1;
    CurrentUser.idlevel = 1;
    CurrentUser.nama = "Administrator";
    for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = 0x1f;
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into kategori (idkategori, tipe, KodeKategori, kategori) values (1, 'Barang', 'MNM', 'Minuman'), "
            "(2, 'Barang', 'SMB', 'Sembako')");
    ExecSQL("insert into supplier (idsupplier, nama) values (1, 'CV Sumber Rejeki')");
    ExecSQL("insert into barang (kodebarang, nama, tipe, idkategori, idsatuan, hargapokok) values "
            "('A', 'Kopi', 'Barang', 1, 1, 0), ('B', 'Teh', 'Barang', 1, 1, 0), ('C', 'Gula', 'Barang', 2, 1, 0), "
            "('D', 'Garam', 'Barang', 2, 1, 0)");
    ExecSQL("insert into barang_satuan values ('A', 1, 2, 12, 1)");
    purchase("BL1", 1, {"('A', 1, 10, 2, 60000, 7000)", "('B', 2, 50, 1, 2000, 3000)", "('C', 3, 20, 1, 10000, 12000)",
                        "('D', 4, 5, 1, 3000, 4000)"});
    sale("JL1", 5, 1, 10, 0, {"('A', 1, 1, 2, 84000, 10, 0)", "('B', 2, 10, 1, 3000, 0, 200)"});
    purchase("BL2", 15, {"('A', 1, 60, 1, 6000, 7000)"});
    sale("JL2", 20, 2, 0, 0, {"('A', 1, 2, 1, 7000, 0, 0)", "('C', 2, 1, 1, 12000, 0, 0)"});
    ExecSQL("insert into jual_bayar (nonota, nourut, metode, jumlah) values ('JL2', 1, 'Tunai', 20000), "
            "('JL2', 2, 'QRIS', 10000)");
    sale("JL3", 21, 1, 0, 0, {"('B', 1, 5, 1, 3000, 0, 0)"}, false);
    ExecSQL("insert into returjual (noreturjual, tanggal, nonota, idgudangretur, iduser, posting) values "
            "('RJ1', " + sqlDay(25) + ", 'JL1', 1, 1, 0)");
    ExecSQL("insert into returjual_detail (noreturjual, kodebarang, qty, idsatuan) values ('RJ1', 'B', 4, 1)");
    post(DocReturJual, "RJ1");
    setTimes();
    // Kasir's shift of day 20 closed 500 short.
    ExecSQL("insert into shift_kasir (komputer, iduser, dibuka, ditutup, kas_seharusnya, kas_hitung) values "
            "('KASIR1', 2, " + sqlDay(20) + ", concat(" + sqlDay(20) + ", ' 21:00'), 100000, 99500)");
  }

  // lines: (kodebarang, nourut, qty, idsatuan, hargabeli, hargajual)
  static void purchase(const QString &no, int d, const QStringList &lines) {
    ExecSQL("insert into beli (nofaktur, tanggal, idsupplier, idgudang, iduser, posting) values (" + QuoteText(no) + ", " +
            sqlDay(d) + ", 1, 1, 1, 0)");
    QStringList rows;
    for (QString l : lines) {
      l.chop(1);
      const QStringList p = l.mid(1).split(", ");
      rows << "(" + QuoteText(no) + ", " + p[1] + ", " + p[0] + ", " + p[2] + ", " + p[3] + ", " + p[4] + ", " + p[5] + ")";
    }
    ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, hargajual) values " +
            rows.join(", "));
    post(DocBeli, no);
  }

  // lines: (kodebarang, nourut, qty, idsatuan, hargajual, diskpersen, disknilai)
  static void sale(const QString &no, int d, int iduser, double notePercent, double noteValue, const QStringList &lines,
                   bool posted = true) {
    QStringList rows;
    for (QString l : lines) {
      l.chop(1);
      const QStringList p = l.mid(1).split(", ");
      rows << "(" + QuoteText(no) + ", " + p[1] + ", " + p[0] + ", " + p[2] + ", " + p[3] + ", " + p[4] + ", " + p[5] +
                ", " + p[6] + ")";
    }
    ExecSQL("insert into jual (nonota, tanggal, idgudang, iduser, diskpersen, disknilai, posting) values (" +
            QuoteText(no) + ", " + sqlDay(d) + ", 1, " + QString::number(iduser) + ", " + FloatToText(notePercent) +
            ", " + FloatToText(noteValue) + ", 0)");
    ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual, diskpersen, disknilai) values " +
            rows.join(", "));
    ExecSQL("update jual set subtotal=(select sum(qty*(hargajual*(1-diskpersen/100)-disknilai)) from jualdetail "
            "where nonota=" + QuoteText(no) + ") where nonota=" + QuoteText(no));
    if (posted) post(DocJual, no);
  }

  // When the sales were rung up (the last change of the row, after the return marked JL1) and
  // booked (their stock-card rows, whose hour the per-hour report counts).
  static void setTimes() {
    ExecSQL("update jual set tgledit=concat(tanggal, ' 09:15') where nonota='JL1'");
    ExecSQL("update jual set tgledit=concat(tanggal, ' 17:40') where nonota='JL2'");
    ExecSQL("update kartu_stok set tanggal=concat(date(tanggal), ' 09:15') where kodetransaksi='JL1'");
    ExecSQL("update kartu_stok set tanggal=concat(date(tanggal), ' 17:40') where kodetransaksi='JL2'");
  }
};

TEST_F(Laporan, SalesSummaryOfTheMonthFigureByFigure) {
  auto rows = run(NLaporan::lpRingkasan, month());
  // Days with a sale or a return: 5, 20, 25 (the un-posted sale of day 21 is not there).
  ASSERT_EQ(rows->RecordCount(), 3);
  const QHash<QString, double> t = LaporanTotals(LaporanDef(NLaporan::lpRingkasan).views[0], *rows);
  const QList<std::pair<const char *, double>> expected = {
    {"jumlah", 2}, {"bruto", 140000}, {"diskbaris", 10400}, {"disknota", 10360}, {"netto", 119240},
    {"retur", 10080}, {"bersih", 109160}, {"hpp", 94000}, {"laba", 15160}, {"rata", 59620}};
  for (const auto &[field, figure] : expected) EXPECT_NEAR(t.value(field), figure, 0.005) << field;
  EXPECT_NEAR(t.value("margin"), 15160.0 / 109160 * 100, 0.0001);
  // Day 5 alone: the invoice with its unit conversion and both discounts.
  EXPECT_NEAR(rows->Value(0, "netto").toDouble(), 93240, 0.005);
  EXPECT_NEAR(rows->Value(0, "hpp").toDouble(), 80000, 0.005);
  // Day 25: only the return.
  EXPECT_NEAR(rows->Value(2, "retur").toDouble(), 10080, 0.005);
  EXPECT_NEAR(rows->Value(2, "hpp").toDouble(), -8000, 0.005);
  EXPECT_EQ(rows->Value(2, "jumlah").toInt(), 0);
}

TEST_F(Laporan, ProfitPerItemAndCategoryAddUpToTheSummary) {
  auto items = run(NLaporan::lpLabaBarang, month());
  ASSERT_EQ(items->RecordCount(), 3);
  struct TItem { const char *kode; double qty, bersih, hpp, laba; };
  for (const TItem &i : {TItem{"A", 14, 82040, 72000, 10040}, TItem{"B", 6, 15120, 12000, 3120},
                         TItem{"C", 1, 12000, 10000, 2000}}) {
    const int r = rowOf(*items, "kodebarang", i.kode);
    EXPECT_NEAR(items->Value(r, "qty").toDouble(), i.qty, 0.0001) << i.kode;
    EXPECT_NEAR(items->Value(r, "bersih").toDouble(), i.bersih, 0.005) << i.kode;
    EXPECT_NEAR(items->Value(r, "hpp").toDouble(), i.hpp, 0.005) << i.kode;
    EXPECT_NEAR(items->Value(r, "laba").toDouble(), i.laba, 0.005) << i.kode;
    EXPECT_NEAR(items->Value(r, "porsi").toDouble(), i.laba / 15160 * 100, 0.0001) << i.kode;
  }
  // Kopi's cost is what the card recorded at each sale (5.000 then 6.000), not today's 6.000.
  EXPECT_EQ(value("select hargapokok from barang where kodebarang='A'"), 6000);
  EXPECT_NEAR(items->Value(rowOf(*items, "kodebarang", "A"), "hpp").toDouble(), 12 * 5000 + 2 * 6000, 0.005);

  TLapFilter byCategory = month();
  byCategory.view = 1;
  auto cats = run(NLaporan::lpLabaBarang, byCategory);
  ASSERT_EQ(cats->RecordCount(), 2);
  EXPECT_NEAR(cats->Value(rowOf(*cats, "kategori", "Minuman"), "laba").toDouble(), 13160, 0.005);
  EXPECT_NEAR(cats->Value(rowOf(*cats, "kategori", "Sembako"), "laba").toDouble(), 2000, 0.005);

  // The same rule everywhere: the summary's profit is the sum of the items' profits, for the
  // month and for each single day.
  const auto &itemView = LaporanDef(NLaporan::lpLabaBarang).views[0];
  const auto &summaryView = LaporanDef(NLaporan::lpRingkasan).views[0];
  for (int d : {0, 5, 20, 25}) {
    TLapFilter f = month();
    if (d) f.dari = f.sampai = day(d);
    auto summary = run(NLaporan::lpRingkasan, f);
    auto perItem = run(NLaporan::lpLabaBarang, f);
    EXPECT_NEAR(LaporanTotals(summaryView, *summary).value("laba"), LaporanTotals(itemView, *perItem).value("laba"), 0.005)
      << "day " << d;
  }
}

TEST_F(Laporan, BestSellersAndDeadStock) {
  TLapFilter f = month();
  f.n = 2;
  auto top = run(NLaporan::lpTerlaris, f);
  ASSERT_EQ(top->RecordCount(), 2);
  EXPECT_EQ(top->Value(0, "kodebarang").toString(), "A");
  EXPECT_EQ(top->Value(1, "kodebarang").toString(), "B");
  f.view = 2;  // by profit
  f.n = 3;
  top = run(NLaporan::lpTerlaris, f);
  EXPECT_EQ(top->Value(2, "kodebarang").toString(), "C");
  EXPECT_NEAR(top->Value(2, "laba").toDouble(), 2000, 0.005);

  // No sale in the month's 30 days up to its end: only Garam; in its last 5 days: all four.
  f.view = 3;
  f.n = LastDay.day();
  auto dead = run(NLaporan::lpTerlaris, f);
  ASSERT_EQ(dead->RecordCount(), 1);
  EXPECT_EQ(dead->Value(0, "kodebarang").toString(), "D");
  EXPECT_NEAR(dead->Value(0, "stok").toDouble(), 5, 0.0001);
  EXPECT_NEAR(dead->Value(0, "nilai").toDouble(), 15000, 0.005);
  f.n = 5;
  dead = run(NLaporan::lpTerlaris, f);
  EXPECT_EQ(dead->RecordCount(), 4);
  EXPECT_NEAR(dead->Value(rowOf(*dead, "kodebarang", "A"), "nilai").toDouble(), 166 * 6000, 0.005);
}

TEST_F(Laporan, PerCashierPaymentMethodAndHour) {
  TLapFilter f = month();
  auto kasir = run(NLaporan::lpKasir, f);
  ASSERT_EQ(kasir->RecordCount(), 2);
  const int admin = rowOf(*kasir, "kasir", "Administrator"), till = rowOf(*kasir, "kasir", "Kasir");
  EXPECT_EQ(kasir->Value(admin, "jumlah").toInt(), 1);
  EXPECT_NEAR(kasir->Value(admin, "netto").toDouble(), 93240, 0.005);
  EXPECT_NEAR(kasir->Value(admin, "diskon").toDouble(), 20760, 0.005);
  EXPECT_NEAR(kasir->Value(admin, "retur").toDouble(), 10080, 0.005);
  EXPECT_NEAR(kasir->Value(admin, "bersih").toDouble(), 83160, 0.005);
  EXPECT_NEAR(kasir->Value(till, "bersih").toDouble(), 26000, 0.005);
  EXPECT_NEAR(kasir->Value(till, "selisih").toDouble(), -500, 0.005);

  f.view = 1;
  auto bayar = run(NLaporan::lpKasir, f);
  ASSERT_EQ(bayar->RecordCount(), 3);
  EXPECT_NEAR(bayar->Value(rowOf(*bayar, "metode", "Faktur Tunai"), "nilai").toDouble(), 93240, 0.005);
  EXPECT_NEAR(bayar->Value(rowOf(*bayar, "metode", "Tunai"), "nilai").toDouble(), 16000, 0.005);
  EXPECT_NEAR(bayar->Value(rowOf(*bayar, "metode", "QRIS"), "nilai").toDouble(), 10000, 0.005);

  f.view = 2;
  auto jam = run(NLaporan::lpKasir, f);
  ASSERT_EQ(jam->RecordCount(), 2);
  EXPECT_EQ(jam->Value(0, "jam").toString(), "09:00 - 09:59");
  EXPECT_NEAR(jam->Value(0, "netto").toDouble(), 93240, 0.005);
  EXPECT_EQ(jam->Value(1, "jam").toString(), "17:00 - 17:59");
  EXPECT_NEAR(jam->Value(1, "netto").toDouble(), 26000, 0.005);
}

TEST_F(Laporan, StockValueTodayAndAsOfAPastDayFromTheCard) {
  TLapFilter f;
  f.dari = f.sampai = day(10);
  auto past = run(NLaporan::lpPersediaan, f);
  ASSERT_EQ(past->RecordCount(), 4);
  struct TStock { const char *kode; double qty, nilai, nilaijual; };
  // Day 10: Kopi 120 - 12 at 5.000 (the cost then), Teh 50 - 10, Gula 20, Garam 5.
  for (const TStock &s : {TStock{"A", 108, 540000, 756000}, TStock{"B", 40, 80000, 120000},
                          TStock{"C", 20, 200000, 240000}, TStock{"D", 5, 15000, 20000}}) {
    const int r = rowOf(*past, "kodebarang", s.kode);
    EXPECT_NEAR(past->Value(r, "qty").toDouble(), s.qty, 0.0001) << s.kode;
    EXPECT_NEAR(past->Value(r, "nilai").toDouble(), s.nilai, 0.005) << s.kode;
    EXPECT_NEAR(past->Value(r, "nilaijual").toDouble(), s.nilaijual, 0.005) << s.kode;
    // The quantity equals the card summed up to that day.
    EXPECT_NEAR(past->Value(r, "qty").toDouble(),
                value("select sum(stok_in-stok_out) from kartu_stok where kodebarang=" + QuoteText(s.kode) +
                      " and tanggal<" + sqlDay(11)), 0.0001) << s.kode;
  }
  f.dari = f.sampai = QDate::currentDate();
  auto today = run(NLaporan::lpPersediaan, f);
  EXPECT_NEAR(today->Value(rowOf(*today, "kodebarang", "A"), "qty").toDouble(), 166, 0.0001);
  EXPECT_NEAR(today->Value(rowOf(*today, "kodebarang", "A"), "nilai").toDouble(), 996000, 0.005);
  f.view = 1;  // per category
  auto cats = run(NLaporan::lpPersediaan, f);
  EXPECT_NEAR(cats->Value(rowOf(*cats, "kategori", "Sembako"), "nilai").toDouble(), 19 * 10000 + 5 * 3000, 0.005);

  // A negative balance is marked.
  ExecSQL("update kartu_stok_saldo set stok=-1 where kodebarang='D'");
  f.view = 0;
  auto marked = run(NLaporan::lpPersediaan, f);
  EXPECT_EQ(marked->Value(rowOf(*marked, "kodebarang", "D"), "ket").toString(), "STOK MINUS");
  ExecSQL("update kartu_stok_saldo set stok=5 where kodebarang='D'");
}

TEST_F(Laporan, StockCardOpensRunsAndClosesOnTheKeptBalance) {
  TLapFilter f = month();
  f.dari = day(10);
  f.kodebarang = "A";
  auto card = run(NLaporan::lpKartuStok, f);
  // Opening, then BL2 (+60) and JL2 (-2).
  ASSERT_EQ(card->RecordCount(), 3);
  EXPECT_EQ(card->Value(0, "jenis").toString(), "Saldo awal");
  EXPECT_NEAR(card->Value(0, "saldo").toDouble(), 108, 0.0001);
  EXPECT_EQ(card->Value(1, "nomor").toString(), "BL2");
  EXPECT_NEAR(card->Value(1, "saldo").toDouble(), 168, 0.0001);
  EXPECT_NEAR(card->Value(1, "hpp").toDouble(), 6000, 0.005);
  EXPECT_EQ(card->Value(2, "nomor").toString(), "JL2");
  EXPECT_NEAR(card->Value(2, "keluar").toDouble(), 2, 0.0001);
  EXPECT_NEAR(card->Value(2, "saldo").toDouble(), 166, 0.0001);
  EXPECT_EQ(DocumentKindOfCardRow(card->Value(2, "jenistransaksi").toInt()), dkJual);

  TKartuStokSaldo saldo = KartuStokSaldo(f);
  EXPECT_TRUE(saldo.Cocok());
  EXPECT_NEAR(saldo.Akhir(), saldo.tersimpan, 0.0001);
  EXPECT_EQ(saldo.Keterangan(f.sampai), "Saldo akhir 166 sama dengan saldo tersimpan.");
  // A kept balance that went wrong is said so.
  ExecSQL("update kartu_stok_saldo set stok=170 where kodebarang='A'");
  saldo = KartuStokSaldo(f);
  EXPECT_FALSE(saldo.Cocok());
  EXPECT_EQ(saldo.Keterangan(f.sampai), "PERHATIAN: saldo tersimpan 170 tidak sama dengan jumlah kartu stok 166.");
  ExecSQL("update kartu_stok_saldo set stok=166 where kodebarang='A'");
  // No item, no card.
  f.kodebarang.clear();
  EXPECT_THROW(LaporanSQL(LaporanDef(NLaporan::lpKartuStok), f), EOvError);
}

TEST_F(Laporan, ReorderListBecomesAnUnpostedPurchase) {
  TLapFilter f;
  f.dari = f.sampai = LastDay;
  f.n = LastDay.day();
  f.m = 200;
  auto saran = run(NLaporan::lpSaranBeli, f);
  // Teh: 10 sold in the month's days, 44 in stock; 200 days need ceil(10/n*200 - 44).
  ASSERT_EQ(saran->RecordCount(), 1);
  EXPECT_EQ(saran->Value(0, "kodebarang").toString(), "B");
  EXPECT_EQ(saran->Value(0, "supplier").toString(), "CV Sumber Rejeki");
  const double expected = std::ceil(10.0 / f.n * 200 - 44);
  EXPECT_NEAR(saran->Value(0, "saran").toDouble(), expected, 0.0001);

  const QString no = BuatPembelianDariSaran(*saran, saran->Value(0, "idsupplier"), 1, QDate::currentDate());
  EXPECT_EQ(value("select posting from beli where nofaktur=" + QuoteText(no)), 0);
  EXPECT_EQ(value("select idsupplier from beli where nofaktur=" + QuoteText(no)), 1);
  EXPECT_EQ(value("select qty from belidetail where kodebarang='B' and nofaktur=" + QuoteText(no)), expected);
  EXPECT_EQ(value("select count(*) from kartu_stok where kodetransaksi=" + QuoteText(no)), 0);
  ExecSQL("delete from belidetail where nofaktur=" + QuoteText(no));
  ExecSQL("delete from beli where nofaktur=" + QuoteText(no));
}

// Posting and un-posting at random never leaves the reports apart from the documents: the summary
// always equals its figures summed straight from the posted sale lines and the card.
TEST_F(Laporan, RandomPostingAndUnpostingKeepsTheSummaryWithTheDocuments) {
  std::mt19937 random(33);
  const QStringList sales = {"JL2", "JL3"};
  for (int i = 0; i < 12; ++i) {
    const QString no = sales[random() % 2];
    if (value("select posting from jual where nonota=" + QuoteText(no)) == 1) UnpostDocument(DocJual, no);
    else PostDocument(DocJual, no);
    auto summary = run(NLaporan::lpRingkasan, month());
    const double netto = LaporanTotals(LaporanDef(NLaporan::lpRingkasan).views[0], *summary).value("netto");
    const double raw = value("select coalesce(sum(jd.qty*(jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)*"
                             "(1-j.diskpersen/100)),0) from jual j join jualdetail jd on jd.nonota=j.nonota "
                             "where j.posting=1 and j.tanggal between " + sqlDay(1) + " and " +
                             QuotedDate("yyyy-mm-dd", LastDay));
    EXPECT_NEAR(netto, raw, 0.005) << i;
  }
  // Back as the fixture was.
  if (value("select posting from jual where nonota='JL2'") == 0) PostDocument(DocJual, "JL2");
  if (value("select posting from jual where nonota='JL3'") == 1) UnpostDocument(DocJual, "JL3");
  setTimes();
}

// Days, items and warehouses where the daily sales (jual_harian) differ from the posted sale and
// return lines they were kept from.
int dailySalesMismatches() {
  TLapFilter all;
  all.dari = QDate(2000, 1, 1);
  all.sampai = QDate(2100, 1, 1);
  return int(value(
    "select count(*) from (select x.tanggal from (select h.tanggal, h.idgudang, h.kodebarang, h.qty-h.qtyretur qty, "
    "h.bruto, h.diskbaris, h.disknota, h.retur, h.hpp-h.hppretur hpp from jual_harian h union all "
    "select f.tanggal, f.idgudang, f.kodebarang, -f.qty, -f.bruto, -f.diskbaris, -f.disknota, -f.retur, -f.hpp from (" +
    SalesFactsSQL(all) + ") f) x group by x.tanggal, x.idgudang, x.kodebarang having abs(sum(x.qty))>0.00005 or "
    "abs(sum(x.bruto))>0.00005 or abs(sum(x.diskbaris))>0.00005 or abs(sum(x.disknota))>0.00005 or "
    "abs(sum(x.retur))>0.00005 or abs(sum(x.hpp))>0.00005) d"));
}

// Days, warehouses and users where the sales kept per hour and user (jual_kasir) differ from the
// posted sale and return lines: number of sales, gross, net, discounts, returns, cost; and days and
// hours whose number of sales differs from the sales booked on the card in that hour.
int cashierSalesMismatches() {
  TLapFilter all;
  all.dari = QDate(2000, 1, 1);
  all.sampai = QDate(2100, 1, 1);
  return int(value(
    "select count(*) from (select x.tanggal from (select h.tanggal, h.idgudang, h.iduser, h.jumlah, h.netto, h.diskon, "
    "h.retur, h.bruto, h.diskbaris, h.hpp from jual_kasir h union all select f.tanggal, f.idgudang, coalesce(f.iduser,0), "
    "-count(distinct if(f.jual=1, f.dok, null)), -sum(f.bruto-f.diskbaris-f.disknota), -sum(f.diskbaris+f.disknota), "
    "-sum(f.retur), -sum(f.bruto), -sum(f.diskbaris), -sum(f.hpp) from (" + SalesFactsSQL(all) + ") f "
    "group by f.tanggal, f.idgudang, coalesce(f.iduser,0)) x "
    "group by x.tanggal, x.idgudang, x.iduser having sum(x.jumlah)<>0 or abs(sum(x.netto))>0.00005 or "
    "abs(sum(x.diskon))>0.00005 or abs(sum(x.retur))>0.00005 or abs(sum(x.bruto))>0.00005 or "
    "abs(sum(x.diskbaris))>0.00005 or abs(sum(x.hpp))>0.00005) d") +
    value("select count(*) from (select x.tanggal from (select h.tanggal, h.jam, h.jumlah from jual_kasir h union all "
          "select date(k.tanggal), hour(k.tanggal), -count(distinct k.kodetransaksi) from kartu_stok k "
          "where k.jenistransaksi=1 group by date(k.tanggal), hour(k.tanggal)) x group by x.tanggal, x.jam "
          "having sum(x.jumlah)<>0) d"));
}

// Days, warehouses and items whose kept movement (stok_harian) differs from the card's rows.
int stockDayMismatches() {
  return int(value("select count(*) from (select x.tanggal from (select tanggal, idgudang, kodebarang, gerak from "
                   "stok_harian union all select date(tanggal), idgudang, kodebarang, -sum(stok_in-stok_out) from "
                   "kartu_stok group by date(tanggal), idgudang, kodebarang) x group by x.tanggal, x.idgudang, "
                   "x.kodebarang having abs(sum(x.gerak))>0.00005) d"));
}

// Months, warehouses and items where the figures kept per month differ from the documents: the
// sales (jual_bulanan) from the posted sale and return lines, the movement (stok_bulanan) from the
// card's rows; and months whose first day that moved, or its cost, is not that of the days kept
// (stok_harian), or that have no day at all.
int monthMismatches() {
  TLapFilter all;
  all.dari = QDate(2000, 1, 1);
  all.sampai = QDate(2100, 1, 1);
  const QString month = "date_format(%1, '%Y-%m-01')";
  return int(
    value("select count(*) from (select x.bulan from (select h.bulan, h.idgudang, h.kodebarang, h.qty-h.qtyretur qty, "
          "h.bruto, h.diskbaris, h.disknota, h.retur, h.hpp-h.hppretur hpp from jual_bulanan h union all select " +
          month.arg("f.tanggal") + ", f.idgudang, f.kodebarang, -f.qty, -f.bruto, -f.diskbaris, -f.disknota, -f.retur, "
          "-f.hpp from (" + SalesFactsSQL(all) + ") f) x group by x.bulan, x.idgudang, x.kodebarang having "
          "abs(sum(x.qty))>0.00005 or abs(sum(x.bruto))>0.00005 or abs(sum(x.diskbaris))>0.00005 or "
          "abs(sum(x.disknota))>0.00005 or abs(sum(x.retur))>0.00005 or abs(sum(x.hpp))>0.00005) d") +
    value("select count(*) from (select x.bulan from (select bulan, idgudang, kodebarang, gerak from stok_bulanan "
          "union all select " + month.arg("tanggal") + ", idgudang, kodebarang, -sum(stok_in-stok_out) from kartu_stok "
          "group by " + month.arg("tanggal") + ", idgudang, kodebarang) x group by x.bulan, x.idgudang, x.kodebarang "
          "having abs(sum(x.gerak))>0.00005) d") +
    value("select count(*) from (select " + month.arg("tanggal") + " bulan, idgudang, kodebarang, min(tanggal) hari "
          "from stok_harian group by " + month.arg("tanggal") + ", idgudang, kodebarang) d "
          "left join stok_bulanan m on m.bulan=d.bulan and m.idgudang=d.idgudang and m.kodebarang=d.kodebarang "
          "left join stok_harian h on h.tanggal=d.hari and h.idgudang=d.idgudang and h.kodebarang=d.kodebarang "
          "where m.hari is null or m.hari<>d.hari or not (m.hpp <=> h.hpp)") +
    value("select count(*) from stok_bulanan m where not exists (select 1 from stok_harian h where "
          "h.idgudang=m.idgudang and h.kodebarang=m.kodebarang and h.tanggal between m.bulan and last_day(m.bulan))"));
}

// Counting the kept figures anew takes minutes on a big shop, longer than a connection waits for an
// answer: it runs beside the connection that asked for it and finishes, here while a workstation
// holds the card for longer than that wait.
TEST_F(Laporan, CountingAnewOutlastsTheConnectionsWait) {
  TOvDB impatient;
  ConnectToTestDatabase(&impatient);
  impatient.ReadTimeout = 1;
  impatient.Reconnect();
  TOvDB holder;
  ConnectToTestDatabase(&holder);
  holder.Execute("START TRANSACTION");
  holder.Execute("select count(*) from kartu_stok for update");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    holder.Execute("COMMIT");
  });
  // Meanwhile the program's screen runs and says what is being done.
  QString said;
  int waits = 0;
  SetLongWorkWaiter([&](const QString &caption, const std::function<bool()> &done) {
    said = caption;
    while (!done()) {
      QCoreApplication::processEvents();
      ++waits;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  EXPECT_NO_THROW(RebuildJualHarian(&impatient));
  SetLongWorkWaiter({});
  release.join();
  EXPECT_TRUE(said.startsWith("Menghitung ulang angka laporan")) << said.toStdString();
  EXPECT_GT(waits, 10);
  EXPECT_TRUE(impatient.Connected());
  EXPECT_EQ(dailySalesMismatches(), 0);
  EXPECT_EQ(cashierSalesMismatches(), 0);
  EXPECT_EQ(monthMismatches(), 0);
}

TEST_F(Laporan, DailySalesFollowRandomPostingUnpostingAndReturns) {
  ASSERT_GT(value("select count(*) from jual_harian"), 0);  // filled by the fixture's own postings
  ASSERT_GT(value("select count(*) from jual_kasir"), 0);
  ASSERT_GT(value("select count(*) from jual_bulanan"), 0);
  ASSERT_GT(value("select count(*) from stok_bulanan"), 0);
  EXPECT_EQ(dailySalesMismatches(), 0);
  EXPECT_EQ(cashierSalesMismatches(), 0);
  EXPECT_EQ(stockDayMismatches(), 0);
  EXPECT_EQ(monthMismatches(), 0);
  auto toggle = [](const TDocumentDef &kind, const QString &table, const QString &column, const QString &no) {
    if (value("select posting from " + table + " where " + column + "=" + QuoteText(no)) == 1) UnpostDocument(kind, no);
    else PostDocument(kind, no);
  };
  std::mt19937 random(3301);
  for (int i = 0; i < 20; ++i) {
    switch (random() % 3) {
      case 0: toggle(DocJual, "jual", "nonota", "JL2"); break;
      case 1: toggle(DocJual, "jual", "nonota", "JL3"); break;
      default: toggle(DocReturJual, "returjual", "noreturjual", "RJ1"); break;
    }
    ASSERT_EQ(dailySalesMismatches(), 0) << i;
    ASSERT_EQ(cashierSalesMismatches(), 0) << i;
    ASSERT_EQ(stockDayMismatches(), 0) << i;
    ASSERT_EQ(monthMismatches(), 0) << i;
  }
  // Nothing posted but the first sale: no day is left over with nothing in it.
  if (value("select posting from jual where nonota='JL2'") == 1) UnpostDocument(DocJual, "JL2");
  if (value("select posting from jual where nonota='JL3'") == 1) UnpostDocument(DocJual, "JL3");
  if (value("select posting from returjual where noreturjual='RJ1'") == 1) UnpostDocument(DocReturJual, "RJ1");
  EXPECT_EQ(value("select count(*) from jual_harian"), 2);  // JL1's Kopi and Teh
  EXPECT_EQ(value("select count(*) from jual_bulanan"), 2);
  EXPECT_EQ(value("select count(*) from jual_kasir"), 1);   // JL1, one sale
  EXPECT_EQ(value("select sum(jumlah) from jual_kasir"), 1);
  EXPECT_EQ(dailySalesMismatches(), 0);
  EXPECT_EQ(cashierSalesMismatches(), 0);
  EXPECT_EQ(stockDayMismatches(), 0);
  EXPECT_EQ(monthMismatches(), 0);

  // A bulk load writes the card without its triggers; the next connect counts the days anew.
  DropStokSaldoTriggers(OvDB);
  PostDocument(DocJual, "JL2");
  PostDocument(DocReturJual, "RJ1");
  EXPECT_GT(dailySalesMismatches(), 0);
  EXPECT_GT(cashierSalesMismatches(), 0);
  EXPECT_GT(stockDayMismatches(), 0);
  EXPECT_GT(monthMismatches(), 0);
  ApplyKeys(OvDB);
  EXPECT_EQ(dailySalesMismatches(), 0);
  EXPECT_EQ(cashierSalesMismatches(), 0);
  EXPECT_EQ(stockDayMismatches(), 0);
  EXPECT_EQ(monthMismatches(), 0);

  // A count cut off before it was marked done (the figures of an older version, say) is done again.
  ExecSQL("update jual_kasir set hpp=0, bruto=0");
  ExecSQL("ALTER PROCEDURE sp_jual_harian COMMENT 'velmora laporan: belum dihitung'");
  EXPECT_GT(cashierSalesMismatches(), 0);
  ApplyKeys(OvDB);
  EXPECT_EQ(cashierSalesMismatches(), 0);
  setTimes();
}

// A period of whole months and loose days reads the months from the months' figures and the days
// from the days': every split gives the documents' own figures. A sale of today puts a second month
// in; it is taken back at the end.
TEST_F(Laporan, PeriodsOfMonthsAndDaysGiveTheDocumentsFigures) {
  const QDate today = QDate::currentDate();
  ExecSQL("insert into jual (nonota, tanggal, idgudang, iduser, diskpersen, disknilai, subtotal, posting) values "
          "('JL9', " + QuotedDate("yyyy-mm-dd", today) + ", 1, 2, 0, 0, 24000, 0)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual, diskpersen, disknilai) values "
          "('JL9', 1, 'C', 2, 1, 12000, 0, 0)");
  PostDocument(DocJual, "JL9");
  EXPECT_EQ(monthMismatches(), 0);
  const std::pair<QDate, QDate> periods[] = {
    {day(1), LastDay},           {day(1), today},      {day(6), today},           {day(3), day(22)},
    {day(1).addDays(-20), today}, {day(20), LastDay},   {day(2), LastDay.addDays(1)}, {day(1).addMonths(-2), today.addMonths(1)}};
  for (const auto &[from, to] : periods) {
    TLapFilter f;
    f.dari = from;
    f.sampai = to;
    const std::string at = (from.toString(Qt::ISODate) + ".." + to.toString(Qt::ISODate)).toStdString();
    auto items = run(NLaporan::lpLabaBarang, f);
    auto facts = OpenQuery("select f.kodebarang, sum(f.qty) qty, sum(f.bruto-f.diskbaris-f.disknota-f.retur) bersih, "
                           "sum(f.hpp) hpp from (" + SalesFactsSQL(f) + ") f group by f.kodebarang");
    ASSERT_EQ(items->RecordCount(), facts->RecordCount()) << at;
    for (int r = 0; r < facts->RecordCount(); ++r) {
      const int i = rowOf(*items, "kodebarang", facts->Value(r, "kodebarang").toString());
      for (const char *field : {"qty", "bersih", "hpp"})
        EXPECT_NEAR(items->Value(i, field).toDouble(), facts->Value(r, field).toDouble(), 0.005) << at << field;
    }
    f.view = 1;
    const QHash<QString, double> byCategory = LaporanTotals(LaporanDef(NLaporan::lpLabaBarang).views[1],
                                                            *run(NLaporan::lpLabaBarang, f));
    f.view = 0;
    const QHash<QString, double> byItem = LaporanTotals(LaporanDef(NLaporan::lpLabaBarang).views[0], *items);
    EXPECT_NEAR(byCategory.value("laba"), byItem.value("laba"), 0.005) << at;
  }
  // What the reorder list counts sold: a month less its days outside the window when fewer of those
  // can hold sales, the days otherwise.
  for (const QDate &asOf : {today, LastDay, day(22)}) {
    for (int n : {30, 10, 45}) {
      TLapFilter f;
      f.dari = f.sampai = asOf;
      f.n = n;
      f.m = 3650;  // every item sold is short of that
      auto list = run(NLaporan::lpSaranBeli, f);
      auto sold = OpenQuery("select kodebarang, sum(stok_out) terjual from kartu_stok where jenistransaksi=1 and tanggal>=" +
                            QuotedDate("yyyy-mm-dd", asOf.addDays(1 - n)) + " and tanggal<" +
                            QuotedDate("yyyy-mm-dd", asOf.addDays(1)) + " group by kodebarang");
      const std::string at = asOf.toString(Qt::ISODate).toStdString() + " " + std::to_string(n);
      ASSERT_EQ(list->RecordCount(), sold->RecordCount()) << at;
      for (int r = 0; r < sold->RecordCount(); ++r)
        EXPECT_NEAR(list->Value(rowOf(*list, "kodebarang", sold->Value(r, "kodebarang").toString()), "terjual").toDouble(),
                    sold->Value(r, "terjual").toDouble(), 0.0001) << at;
    }
  }
  // The stock as of each day: the card summed up to it, valued at the cost the card recorded at the
  // first movement after it (today's cost when none).
  for (const QDate &asOf : {day(1).addDays(-1), day(4), day(10), day(20), LastDay, today.addDays(-1)}) {
    if (asOf >= today) continue;
    TLapFilter f;
    f.dari = f.sampai = asOf;
    auto stock = run(NLaporan::lpPersediaan, f);
    const QString until = QuotedDate("yyyy-mm-dd", asOf.addDays(1));
    auto card = OpenQuery(
      "select b.kodebarang, sum(k.stok_in-k.stok_out) qty, coalesce((select a.hpp from kartu_stok a where "
      "a.kodebarang=b.kodebarang and a.tanggal>=" + until + " order by a.tanggal, a.nourut limit 1), b.hargapokok) harga "
      "from barang b join kartu_stok k on k.kodebarang=b.kodebarang and k.tanggal<" + until +
      " group by b.kodebarang having qty<>0");
    ASSERT_EQ(stock->RecordCount(), card->RecordCount()) << asOf.toString(Qt::ISODate).toStdString();
    for (int r = 0; r < card->RecordCount(); ++r) {
      const int i = rowOf(*stock, "kodebarang", card->Value(r, "kodebarang").toString());
      EXPECT_NEAR(stock->Value(i, "qty").toDouble(), card->Value(r, "qty").toDouble(), 0.0001);
      EXPECT_NEAR(stock->Value(i, "nilai").toDouble(), card->Value(r, "qty").toDouble() * card->Value(r, "harga").toDouble(),
                  0.005) << asOf.toString(Qt::ISODate).toStdString();
    }
  }
  UnpostDocument(DocJual, "JL9");
  ExecSQL("delete from jualdetail where nonota='JL9'");
  ExecSQL("delete from jual where nonota='JL9'");
  EXPECT_EQ(monthMismatches(), 0);
  // Today's month keeps Gula's row, moved by nothing, as its day does.
  EXPECT_EQ(value("select count(*) from stok_bulanan where bulan>" + sqlDay(1) + " and kodebarang='C' and gerak=0"), 1);
}

TEST_F(Laporan, RememberedFilterSurvivesBrokenText) {
  TLapFilter d = month();
  d.n = 20;
  TLapFilter f = TLapFilter::FromText("x|y|1|2|A|1|7|9", d);
  EXPECT_EQ(f.idgudang, 1);
  EXPECT_EQ(f.idkategori, 2);
  EXPECT_EQ(f.kodebarang, "A");
  EXPECT_EQ(f.view, 1);
  EXPECT_EQ(f.n, 7);
  EXPECT_EQ(f.dari, d.dari);  // the period is never taken from the text
  for (const char *broken : {"", "1|2|3", "||-5|abc|'; drop table jual; --|99|0|-1"}) {
    const TLapFilter b = TLapFilter::FromText(broken, d);
    EXPECT_GE(b.idgudang, 0) << broken;
    EXPECT_LE(b.view, 9) << broken;
    EXPECT_GE(b.n, 1) << broken;
  }
  // A code typed into the filter is quoted in the query.
  TLapFilter hostile = month();
  hostile.kodebarang = "A' or '1'='1";
  EXPECT_EQ(run(NLaporan::lpKartuStok, hostile)->RecordCount(), 1);  // the opening row only
}

TEST_F(Laporan, AUserWithoutTheReportsRightIsRefused) {
  TPresenterScope presenter;
  const THakSet held = CurrentUser.Hak[mnLapRingkasan];
  CurrentUser.Hak[mnLapRingkasan] = 0;
  EXPECT_THROW(ShowLaporan(NLaporan::lpRingkasan), EAbort);
  EXPECT_EQ(presenter->last(), "Anda tidak diperkenankan mengakses menu ini");
  CurrentUser.Hak[mnLapRingkasan] = held;
  // The seeded Kasir level holds no report.
  EXPECT_EQ(value("select count(*) from user_hakakses where idlevel=2 and idmenu between 22 and 28 and status=1"), 0);
  EXPECT_EQ(value("select count(*) from user_hakakses where idlevel=1 and idmenu between 22 and 28 and status=1"), 7);
}

// A report whose read takes long keeps the screen alive: a window says it is being prepared and its
// "Batal" stops the read on the server, nothing said and the rows shown before left as they were;
// the next read shows the report.
TEST_F(Laporan, ALongReadShowsItsWaitAndCanBeCancelled) {
  TPresenterScope presenter;
  TfrmLaporan *f = ShowLaporan(NLaporan::lpRingkasan);
  ASSERT_NE(f, nullptr);
  QTest::mouseClick(Child<QToolButton>(f, "btnPrevMonth"), Qt::LeftButton);
  ASSERT_EQ(f->qryDaftar->RecordCount(), 3);

  TOvDB other;
  ConnectToTestDatabase(&other);
  other.Execute("LOCK TABLES jual_kasir WRITE");  // the summary's read waits for it
  bool sawWait = false;
  QTimer::singleShot(0, [&] {
    QProgressDialog *wait = nullptr;
    QTest::qWaitFor([&] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "dlgMembaca" && w->isVisible()) wait = qobject_cast<QProgressDialog *>(w);
      return wait != nullptr;
    }, 10000);
    if (!wait) return;
    sawWait = wait->labelText().contains("Ringkasan Penjualan");
    SaveScreenshot(wait, "laporan-menunggu");
    for (QPushButton *b : wait->findChildren<QPushButton *>())
      if (b->text() == "Batal") QTest::mouseClick(b, Qt::LeftButton);
  });
  QTest::mouseClick(Child<QToolButton>(f, "btnThisMonth"), Qt::LeftButton);
  other.Execute("UNLOCK TABLES");
  EXPECT_TRUE(sawWait);
  EXPECT_TRUE(presenter->messages.empty()) << presenter->last().toStdString();
  EXPECT_EQ(f->qryDaftar->RecordCount(), 3);  // last month's rows, still shown

  f->qryDaftar->Close();
  QTest::mouseClick(Child<QToolButton>(f, "btnPrevMonth"), Qt::LeftButton);  // from this month, as the cancelled click set
  EXPECT_EQ(f->qryDaftar->RecordCount(), 3);
}

// The window as a user drives it: period buttons, the view chooser, a double click to drill down,
// the item typed into the stock card; each report saved as a picture with its chart.
TEST_F(Laporan, ReportWindowsThroughTheirControls) {
  TPresenterScope presenter;
  TfrmLaporan *f = ShowLaporan(NLaporan::lpRingkasan);
  ASSERT_NE(f, nullptr);
  f->resize(1366, 700);
  auto *grid = Child<TDBGrid>(f, "dbgDaftar");
  QTest::mouseClick(Child<QToolButton>(f, "btnThisMonth"), Qt::LeftButton);
  QTest::mouseClick(Child<QToolButton>(f, "btnPrevMonth"), Qt::LeftButton);
  ASSERT_EQ(f->qryDaftar->RecordCount(), 3);
  EXPECT_EQ(Child<TGridFooter>(&*f, "ftrDaftar")->PanelText(grid->ColumnOfField("laba")), "15.160");
  EXPECT_EQ(Child<QChartView>(f, "chvLaporan")->chart()->series().size(), 2);
  SaveScreenshot(f, "laporan-ringkasan");
  // The filter is remembered for this user.
  EXPECT_NE(LoadLaporanFilter("ringkasan"), QString());

  TfrmLaporan *laba = ShowLaporan(NLaporan::lpLabaBarang);
  laba->resize(1366, 700);
  QTest::mouseClick(Child<QToolButton>(laba, "btnPrevMonth"), Qt::LeftButton);
  auto *view = Child<QComboBox>(laba, "cmbTampilan");
  view->setCurrentIndex(1);
  emit view->activated(1);
  ASSERT_EQ(laba->qryDaftar->RecordCount(), 2);
  laba->qryDaftar->Locate("kategori", "Minuman");
  emit Child<TDBGrid>(laba, "dbgDaftar")->rowDoubleClicked();
  EXPECT_EQ(view->currentIndex(), 0);
  EXPECT_EQ(laba->qryDaftar->RecordCount(), 2);  // Kopi and Teh
  SaveScreenshot(laba, "laporan-laba-barang");

  TfrmLaporan *card = ShowLaporan(NLaporan::lpKartuStok);
  card->resize(1366, 700);
  auto *item = Child<QLineEdit>(card, "edtBarang");
  item->setFocus();
  QTest::keyClicks(item, "A");
  QTest::keyClick(item, Qt::Key_Return);
  QTest::mouseClick(Child<QToolButton>(card, "btnPrevMonth"), Qt::LeftButton);
  EXPECT_EQ(card->qryDaftar->RecordCount(), 5);
  EXPECT_EQ(Child<QLabel>(card, "lblKeterangan")->text(), "A - Kopi: Saldo akhir 166 sama dengan saldo tersimpan.");
  EXPECT_EQ(Child<TGridFooter>(card, "ftrDaftar")->PanelText(Child<TDBGrid>(card, "dbgDaftar")->ColumnOfField("saldo")), "166");
  SaveScreenshot(card, "laporan-kartu-stok");

  for (NLaporan id : {NLaporan::lpTerlaris, NLaporan::lpKasir, NLaporan::lpPersediaan, NLaporan::lpSaranBeli}) {
    TfrmLaporan *w = ShowLaporan(id);
    w->resize(1366, 700);
    if (id == NLaporan::lpTerlaris || id == NLaporan::lpKasir)
      QTest::mouseClick(Child<QToolButton>(w, "btnPrevMonth"), Qt::LeftButton);
    if (id == NLaporan::lpSaranBeli) {
      Child<QSpinBox>(w, "spnN")->setValue(60);
      Child<QSpinBox>(w, "spnM")->setValue(400);
      QTest::mouseClick(Child<QToolButton>(w, "btnTampilkan"), Qt::LeftButton);
    }
    EXPECT_GT(w->qryDaftar->RecordCount(), 0) << w->objectName().toStdString();
    if (id == NLaporan::lpSaranBeli) {
      // One click: the supplier's suggestions become an un-posted purchase.
      auto *buat = Child<QToolButton>(w, "btnBuatPembelian");
      EXPECT_TRUE(buat->isVisible());
      const double before = value("select count(*) from beli where posting=0");
      QTest::mouseClick(buat, Qt::LeftButton);
      EXPECT_EQ(value("select count(*) from beli where posting=0"), before + 1);
      EXPECT_TRUE(presenter->last().startsWith("Pembelian BL")) << presenter->last().toStdString();
      EXPECT_TRUE(presenter->last().contains("CV Sumber Rejeki"));
      presenter->messages.clear();
    }
    SaveScreenshot(w, "laporan-" + LaporanDef(id).key);
  }
  // The print: the preview shows the report with its chart on the page.
  Child<QAction>(&*f, "_Cetak")->trigger();
  ASSERT_NE(f->ListReport(), nullptr);
  const TReportDocument doc = f->ListReport()->Render();
  ASSERT_FALSE(doc.pages.empty());
  bool chartPrinted = false;
  for (const auto &i : doc.pages.front().items) chartPrinted = chartPrinted || !i.image.isNull();
  EXPECT_TRUE(chartPrinted);
  if (f->ListReport()->EmbeddedPreview()) SaveScreenshot(f, "laporan-ringkasan-cetak");
  EXPECT_TRUE(presenter->messages.empty()) << presenter->last().toStdString();
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<TfrmLaporan *>(w)) w->close();
}
