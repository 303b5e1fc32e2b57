// The sales list over a busy shop: a month of about 9,000 sales with 90,000 lines, beside two
// more months of the same size. Measures opening the month (the list query), and moving through
// the list (each move reads the lines of the new current sale only).

#include "access/Menus.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "sales/DataJualUnit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// A month is 9,000 sales of 10 lines each: 90,000 lines a month, 270,000 over the three months.
constexpr int SalesPerMonth = 9000;
constexpr int LinesPerSale = 10;
constexpr int Items = 500;

// Fills the tables in a few statements from the seq_1_to_N tables of the MariaDB sequence engine,
// which yield the numbers 1 to N.
void storeBusyShop() {
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
  // Items B1 to B500, all in unit 1.
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) select concat('B', seq), concat('Barang ', seq), 1 "
          "from seq_1_to_" + QString::number(Items));
  for (int month = 1; month <= 3; ++month) {
    const QString first = QString("2026-%1-01").arg(month, 2, 10, QChar('0'));
    // Offsets the sale numbers per month so they do not collide: month 2 starts at JL0009001.
    const int base = (month - 1) * SalesPerMonth;
    // Each sale's day is the month's first day plus seq mod 28 days, so sales spread over days 1
    // to 28 of their month.
    ExecSQL(QString("insert into jual (nonota, tanggal, idpelanggan, idgudang, diskpersen, disknilai, iduser, posting) "
                    "select concat('JL', lpad(%1+seq, 7, '0')), date_add('%2', interval seq mod 28 day), 1, 1, "
                    "seq mod 5, 0, 1, 1 from seq_1_to_%3").arg(base).arg(first).arg(SalesPerMonth));
    ExecSQL(QString("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual, "
                    "diskpersen, disknilai) select concat('JL', lpad(%1+s.seq, 7, '0')), l.seq, "
                    "concat('B', 1 + (s.seq * 7 + l.seq * 13) mod %2), 'x', 1 + l.seq mod 3, 1, 1000 * l.seq, 0, 0 "
                    "from seq_1_to_%3 s join seq_1_to_%4 l").arg(base).arg(Items).arg(SalesPerMonth).arg(LinesPerSale));
  }
}

}  // namespace

TEST(SalesListBench, MonthOfABusyShop) {
  CreateTestDatabase();
  QElapsedTimer t;
  t.start();
  storeBusyShop();
  std::printf("data: %d sales, %d lines in %lld ms\n", 3 * SalesPerMonth, 3 * SalesPerMonth * LinesPerSale,
              t.elapsed());
  CurrentUser.iduser = 1;
  CurrentUser.idlevel = 1;
  // Gives the same right set to every menu from 1 to MenuCount.
  for (int m = 1; m <= MenuCount; ++m) CurrentUser.Hak[m] = THakSet(0x1f);

  TfrmDataJual list;
  // The middle of the three months, so the query must leave out the months on both sides.
  list.dtp1->setDate({2026, 2, 1});
  list.dtp2->setDate({2026, 2, 28});
  constexpr int Refreshes = 5;
  qint64 worst = 0, sum = 0;
  // Five refreshes of the same month; the mean and the worst are printed.
  for (int i = 0; i < Refreshes; ++i) {
    t.restart();
    list._FilterExecute();
    const qint64 ms = t.elapsed();
    worst = std::max(worst, ms);
    sum += ms;
  }
  // Exactly one month's sales must be listed.
  ASSERT_EQ(list.qryDaftar->RecordCount(), SalesPerMonth);
  std::printf("refresh of the month (%d sales): mean %lld ms, worst %lld ms over %d runs\n",
              list.qryDaftar->RecordCount(), sum / Refreshes, worst, Refreshes);

  constexpr int Moves = 500;
  // Round trips are counted so the print shows how many reads each move costs.
  const quint64 tripsBefore = OvDB->RoundTrips();
  t.restart();
  for (int i = 0; i < Moves; ++i) list.qryDaftar->Next();
  const qint64 ms = t.elapsed();
  // After the moves the detail holds only the lines of the sale now current.
  EXPECT_EQ(Child<TOvDataSet>(&list, "qryDtl")->RecordCount(), LinesPerSale);
  std::printf("moving through %d sales: %.2f ms per move, %.1f round trips per move\n", Moves, double(ms) / Moves,
              double(OvDB->RoundTrips() - tripsBefore) / Moves);
}
