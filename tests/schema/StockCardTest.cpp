/*
 * Tests the stored procedures that book stock-card lines into kartu_stok for stock takings,
 * purchases, sales, transfers and both kinds of return. It also tests the sp_kode document numbers
 * and how the procedures are installed when the program connects. Every test starts from an
 * emptied database with two warehouses, one unit and items A and B. Helpers insert a posted
 * document's header and detail rows and call BookStockCard with a procedure name and the document
 * number. card reads back one item's lines in one warehouse in nourut order, so the tests can
 * check quantities, prices, balances and line numbers.
 */
#include "documents/DocumentSave.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "data/TypeUnit.h"
#include "schema/SchemaScripts.h"
#include "tests/schema/ProceduresV1.h"
#include "tests/support/SchemaFixture.h"

#include <gtest/gtest.h>

namespace {

// One kartu_stok row. hargaOut and saldo are kept as QVariant so a null can be told apart from a
// zero.
struct TCardLine {
  int nourut;
  QString kodetransaksi;
  double stokIn, hargaIn, stokOut;
  QVariant hargaOut;
  int jenis;
  QVariant saldo;
};

// Sorting by nourut makes back() the line booked last.
std::vector<TCardLine> card(const QString &item, int gudang) {
  auto q = OpenQuery("select * from kartu_stok where kodebarang=" + QuoteText(item) +
                     " and idgudang=" + QString::number(gudang) + " order by nourut");
  std::vector<TCardLine> lines;
  for (q->First(); !q->Eof(); q->Next())
    lines.push_back({int(q->AsInteger("nourut")), q->AsString("kodetransaksi"), q->AsFloat("stok_in"),
                     q->AsFloat("harga_in"), q->AsFloat("stok_out"), q->Value("harga_out"),
                     int(q->AsInteger("jenistransaksi")), q->Value("harga_saldo")});
  return lines;
}

// Reads a single number, such as a price or a count, from the first column of a query.
double value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

// insert ignore lets several detail lines share one taking header. The taking is only booked
// later, by an explicit BookStockCard call.
void adjust(const QString &no, const QString &item, int gudang, double qty, double harga) {
  ExecSQL("insert ignore into stoktaking (nostoktaking, tanggal, idtipe, iduser, posting) values (" +
          QuoteText(no) + ", '2024-01-01', 1, 1, 1)");
  ExecSQL("insert into stoktaking_detail (nostoktaking, kodebarang, idgudang, qty, harga) values (" +
          QuoteText(no) + ", " + QuoteText(item) + ", " + QString::number(gudang) + ", " + FloatToText(qty) +
          ", " + FloatToText(harga) + ")");
}

// Inserts a posted purchase of one line and books it at once.
void buy(const QString &no, const QString &item, double qty, double hargabeli, double disknominal,
         double pajaknominal, double hargajual) {
  ExecSQL("insert into beli (nofaktur, tanggal, idsupplier, idgudang, iduser, posting) values (" + QuoteText(no) +
          ", '2024-01-02', 1, 1, 1, 1)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, disknominal, "
          "pajaknominal, hargajual) values (" + QuoteText(no) + ", 1, " + QuoteText(item) + ", " +
          FloatToText(qty) + ", 1, " + FloatToText(hargabeli) + ", " + FloatToText(disknominal) + ", " +
          FloatToText(pajaknominal) + ", " + FloatToText(hargajual) + ")");
  BookStockCard("sp_kartu_stok_beli", no);
}

// Inserts a posted sale of one line and books it. Its price on the card depends on the line
// discount and on the header's subtotal, percent discount and amount discount together.
void sell(const QString &no, double subtotal, double diskpersen, double disknilai, const QString &item,
          double qty, double hargajual, double lineDiskpersen) {
  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idgudang, subtotal, diskpersen, disknilai, iduser, posting) "
          "values (" + QuoteText(no) + ", '2024-01-03', 1, 1, " + FloatToText(subtotal) + ", " +
          FloatToText(diskpersen) + ", " + FloatToText(disknilai) + ", 1, 1)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual, diskpersen) values (" +
          QuoteText(no) + ", 1, " + QuoteText(item) + ", " + FloatToText(qty) + ", 1, " + FloatToText(hargajual) +
          ", " + FloatToText(lineDiskpersen) + ")");
  BookStockCard("sp_kartu_stok_jual", no);
}

}  // namespace

class StockCard : public ::testing::Test {
protected:
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override {
    // Every test starts empty, with item A at a cost of 1000 and item B at 2500.
    EmptyDatabase(OvDB);
    ExecSQL("insert into gudang values (1, 'Toko'), (2, 'Gudang')");
    ExecSQL("insert into satuan values (1, 'PCS', 'Pieces')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan, hargapokok) values "
            "('A', 'Gula', 1, 1000), ('B', 'Kopi', 1, 2500)");
  }
};

TEST_F(StockCard, PurchaseBooksBalanceAtCostAndSetsPrices) {
  adjust("ST1", "A", 1, 5, 900);
  BookStockCard("sp_kartu_stok_taking", "ST1");
  buy("BL1", "A", 10, 1000, 0, 0, 1500);

  auto lines = card("A", 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].nourut, 1);  // the first movement
  EXPECT_EQ(lines[1].nourut, 2);
  EXPECT_EQ(lines[1].kodetransaksi, "BL1");
  EXPECT_EQ(lines[1].stokIn, 10);
  EXPECT_EQ(lines[1].hargaIn, 1000);
  EXPECT_EQ(lines[1].jenis, 2);
  // The balance is the stock on hand times the cost.
  EXPECT_EQ(lines[1].saldo.toDouble(), 15000);  // (5 + 10) x 1 000
  EXPECT_EQ(value("select hargapokok from barang where kodebarang='A'"), 1000);
  EXPECT_EQ(value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 1500);
  // The purchase adds one barang_stok row for this item and warehouse.
  EXPECT_EQ(value("select count(*) from barang_stok where kodebarang='A' and idgudang=1"), 1);

  // Cost is the price less discount plus tax; the level-1 price follows the last purchase.
  buy("BL2", "A", 4, 1000, 100, 50, 1600);
  // 1000 less a discount of 100 plus tax of 50 gives a cost of 950.
  EXPECT_EQ(card("A", 1).back().hargaIn, 950);
  // 19 units are on hand: 5 from the taking, 10 from BL1 and 4 from BL2.
  EXPECT_EQ(card("A", 1).back().saldo.toDouble(), 19 * 950);
  // The item's cost price in barang follows the last purchase too.
  EXPECT_EQ(value("select hargapokok from barang where kodebarang='A'"), 950);
  EXPECT_EQ(value("select hargajual from barang_harga where kodebarang='A' and idharga=1"), 1600);
}

TEST_F(StockCard, AdjustmentBooksInAndOutLines) {
  adjust("ST1", "A", 1, 5, 900);
  // A negative quantity on a taking is booked as stock out, with its price as harga_out.
  adjust("ST1", "B", 1, -3, 2000);
  BookStockCard("sp_kartu_stok_taking", "ST1");

  auto a = card("A", 1), b = card("B", 1);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].stokIn, 5);
  EXPECT_EQ(a[0].hargaIn, 900);
  EXPECT_EQ(a[0].stokOut, 0);
  EXPECT_EQ(a[0].hargaOut.toDouble(), 0);
  EXPECT_EQ(a[0].saldo.toDouble(), 4500);
  EXPECT_EQ(b[0].stokIn, 0);
  EXPECT_EQ(b[0].hargaIn, 0);
  EXPECT_EQ(b[0].stokOut, 3);
  EXPECT_EQ(b[0].hargaOut.toDouble(), 2000);
  // 3 out at 2000 gives a balance of 6000. It is positive, even though the stock went down.
  EXPECT_EQ(b[0].saldo.toDouble(), 6000);
  EXPECT_EQ(b[0].jenis, 4);
  // Each item in the taking gets a barang_stok row for warehouse 1.
  EXPECT_EQ(value("select count(*) from barang_stok where idgudang=1"), 2);
}

TEST_F(StockCard, SaleBooksTheNetPriceAfterLineAndHeaderDiscounts) {
  adjust("ST1", "A", 1, 20, 900);
  BookStockCard("sp_kartu_stok_taking", "ST1");

  struct Case {
    const char *nonota;
    double subtotal, diskpersen, disknilai, lineDiskpersen;
    double hargaOut;
  };
  const Case cases[] = {
    {"JL1", 10000, 5, 0, 10, 1710},   // 2 000 less 10 %, then 5 % off the whole sale
    {"JL2", 10000, 0, 500, 10, 1710}, // 500 of 10 000 is the same 5 %
    {"JL3", 10000, 0, 0, 0, 2000},
  };
  // Starts at the 20 units taken in. Each sale takes one away, and the test expects the balance to
  // be that count times the sale's own net price, for example 19 × 1710.
  double stock = 20;
  for (const Case &c : cases) {
    sell(c.nonota, c.subtotal, c.diskpersen, c.disknilai, "A", 1, 2000, c.lineDiskpersen);
    stock -= 1;
    const TCardLine line = card("A", 1).back();
    EXPECT_EQ(line.kodetransaksi, c.nonota);
    EXPECT_EQ(line.stokOut, 1);
    EXPECT_EQ(line.stokIn, 0);
    EXPECT_EQ(line.jenis, 1);
    EXPECT_DOUBLE_EQ(line.hargaOut.toDouble(), c.hargaOut) << c.nonota;
    EXPECT_DOUBLE_EQ(line.saldo.toDouble(), stock * c.hargaOut) << c.nonota;
  }
}

TEST_F(StockCard, SaleWithZeroSubtotalBooksNoPrice) {
  // No stock-taking comes first here, so this sale is the only line.
  sell("JL1", 0, 0, 0, "A", 2, 2000, 0);
  auto lines = card("A", 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].stokOut, 2);
  // With a zero subtotal, both the price and the balance come back null instead of zero.
  EXPECT_TRUE(lines[0].hargaOut.isNull());
  EXPECT_TRUE(lines[0].saldo.isNull());
}

TEST_F(StockCard, TransferBooksOutOfTheSourceAndIntoTheDestination) {
  adjust("ST1", "A", 1, 10, 900);
  adjust("ST1", "A", 2, 1, 900);
  BookStockCard("sp_kartu_stok_taking", "ST1");
  sell("JL1", 2000, 0, 0, "A", 1, 2000, 0);  // source now has two lines, destination one

  ExecSQL("insert into mutasistok (nomutasistok, tanggal, idgudang_asal, idgudang_tujuan, iduser, posting) "
          "values ('MT1', '2024-01-04', 1, 2, 1, 1)");
  ExecSQL("insert into mutasistok_detail values ('MT1', 'A', 4, 1)");
  // Emptied so the count at the end shows that the transfer adds no barang_stok rows.
  ExecSQL("delete from barang_stok");
  BookStockCard("sp_kartu_stok_mutasi", "MT1");

  const TCardLine out = card("A", 1).back(), in = card("A", 2).back();
  EXPECT_EQ(out.nourut, 3);
  EXPECT_EQ(out.stokOut, 4);
  // The transfer is booked at the item's cost price of 1000, not at the taking's 900.
  EXPECT_EQ(out.hargaOut.toDouble(), 1000);  // the item's cost price
  EXPECT_EQ(out.saldo.toDouble(), -4000);
  EXPECT_EQ(out.jenis, 3);
  EXPECT_EQ(in.nourut, 2);
  EXPECT_EQ(in.stokIn, 4);
  EXPECT_EQ(in.hargaIn, 1000);
  EXPECT_EQ(in.saldo.toDouble(), 4000);
  EXPECT_EQ(in.jenis, 3);
  EXPECT_EQ(value("select count(*) from barang_stok"), 0);  // a transfer adds none
}

TEST_F(StockCard, ReturnsBookAtThePriceOfTheReturnedDocument) {
  // The purchase has a 100 discount, so its cost is 900. The return below still uses 1000.
  buy("BL1", "A", 10, 1000, 100, 0, 1500);
  sell("JL1", 4000, 0, 0, "A", 2, 2000, 0);

  ExecSQL("insert into returjual (noreturjual, tanggal, nonota, idgudangretur, iduser, posting) "
          "values ('RJ1', '2024-01-05', 'JL1', 2, 1, 1)");
  ExecSQL("insert into returjual_detail values ('RJ1', 'A', 1, 1, '')");
  BookStockCard("sp_kartu_stok_returjual", "RJ1");
  ExecSQL("insert into returbeli (noreturbeli, tanggal, nofaktur, idgudang, iduser, posting) "
          "values ('RB1', '2024-01-05', 'BL1', 1, 1, 1)");
  ExecSQL("insert into returbeli_detail values ('RB1', 'A', 1, 3, '')");
  BookStockCard("sp_kartu_stok_returbeli", "RB1");

  // The sale return is booked into the warehouse named on the return, warehouse 2, where it is the
  // first line.
  const TCardLine rj = card("A", 2).back();
  EXPECT_EQ(rj.nourut, 1);
  EXPECT_EQ(rj.stokIn, 1);
  EXPECT_EQ(rj.hargaIn, 2000);  // the sale line's price
  EXPECT_EQ(rj.saldo.toDouble(), 2000);
  EXPECT_EQ(rj.jenis, 6);
  const TCardLine rb = card("A", 1).back();
  EXPECT_EQ(rb.nourut, 3);
  EXPECT_EQ(rb.stokOut, 3);
  EXPECT_EQ(rb.hargaOut.toDouble(), 1000);  // the purchase price before discount
  EXPECT_EQ(rb.saldo.toDouble(), 3000);
  EXPECT_EQ(rb.jenis, 5);
}

TEST_F(StockCard, ResavedDocumentContinuesAfterTheHighestLineLeft) {
  adjust("ST1", "A", 1, 10, 900);
  BookStockCard("sp_kartu_stok_taking", "ST1");
  sell("JL1", 2000, 0, 0, "A", 1, 2000, 0);
  sell("JL2", 2000, 0, 0, "A", 1, 2000, 0);
  ExecSQL("delete from kartu_stok where kodetransaksi='JL1'");
  BookStockCard("sp_kartu_stok_jual", "JL1");
  // The rebooked sale takes 4, after the highest line, not the gap at 2.
  EXPECT_EQ(card("A", 1).back().nourut, 4);
  EXPECT_EQ(card("A", 1).back().kodetransaksi, "JL1");
}

TEST_F(StockCard, TheNextLineFollowsTheLastLineLeftAsTheBalanceKeepsIt) {
  adjust("ST1", "A", 1, 10, 900);
  BookStockCard("sp_kartu_stok_taking", "ST1");
  sell("JL1", 2000, 0, 0, "A", 1, 2000, 0);
  sell("JL2", 2000, 0, 0, "A", 1, 2000, 0);
  // kartu_stok_saldo keeps the last nourut for an item and warehouse: taking 1, JL1 2, JL2 3.
  EXPECT_EQ(value("select nourut from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 3);
  ExecSQL("delete from kartu_stok where kodetransaksi='JL2'");  // the last line goes: its number is free again
  // Deleting the last card line brings the stored number back to 2.
  EXPECT_EQ(value("select nourut from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 2);
  BookStockCard("sp_kartu_stok_jual", "JL2");
  // So rebooking JL2 takes 3 again.
  EXPECT_EQ(card("A", 1).back().nourut, 3);
  ExecSQL("delete from kartu_stok where kodebarang='A'");
  BookStockCard("sp_kartu_stok_jual", "JL1");
  // With all of A's lines gone, the next line starts over at 1.
  EXPECT_EQ(card("A", 1).back().nourut, 1);
  EXPECT_EQ(StokSaldoMismatches(), 0);
}

TEST_F(StockCard, DocumentNumbersCountUpPerKindAndWrap) {
  // Each kind has its own counter and prefix. BL starts at 1 even though JL is already at 2.
  EXPECT_EQ(NewDocumentNumber(dkJual), "JL0000001");
  EXPECT_EQ(NewDocumentNumber(dkJual), "JL0000002");
  EXPECT_EQ(NewDocumentNumber(dkBeli), "BL0000001");
  ExecSQL("update tempnomor set noakhir=9999998 where prefix='JL'");
  EXPECT_EQ(NewDocumentNumber(dkJual), "JL9999999");
  // The counter reaches 10000000 and only its last seven digits appear, so the number reads
  // JL0000000.
  EXPECT_EQ(NewDocumentNumber(dkJual), "JL0000000");  // the ten-millionth wraps
  EXPECT_EQ(value("select noakhir from tempnomor where prefix='JL'"), 10000000);

  // The seed rows' lower-case names are found too, and an unknown kind gives nothing.
  OvDB->FProc->Close();
  // Calls sp_kode directly, with a kind no seed row has; output parameter 1 is then null.
  OvDB->FProc->ProcedureName = "sp_kode";
  OvDB->FProc->Params = {QString("nosuchkind")};
  OvDB->FProc->ExecProc();
  EXPECT_TRUE(OvDB->FProc->Param(1).isNull());
  // No counter but JL's moved, except BL's single number from earlier, so the others add up to 1.
  EXPECT_EQ(value("select sum(noakhir) from tempnomor where prefix<>'JL'"), 1);
}

namespace {

// Every stock-card row and what purchases change besides the card, one line per row. A row's date
// is compared without its time of day, which is the time it was booked.
QString bookedRows() {
  // concat_ws leaves out null arguments, so ifnull writes '-' in their place and keeps every field
  // in its position.
  const char *const queries[] = {
    "select group_concat(concat_ws('|', kodebarang, idgudang, nourut, kodetransaksi, date(tanggal), "
    "ifnull(stok_in,'-'), ifnull(harga_in,'-'), ifnull(stok_out,'-'), ifnull(harga_out,'-'), jenistransaksi, ifnull(harga_saldo,'-'), iduser) "
    "order by kodebarang, idgudang, nourut separator '\\n') from kartu_stok",
    "select group_concat(concat_ws('|', kodebarang, hargapokok) order by kodebarang separator '\\n') from barang",
    "select group_concat(concat_ws('|', kodebarang, idharga, hargajual, idsatuan) order by kodebarang, idharga "
    "separator '\\n') from barang_harga",
    "select group_concat(concat_ws('|', kodebarang, idgudang) order by kodebarang, idgudang separator '\\n') "
    "from barang_stok",
  };
  QString all;
  // "--" lines separate the four tables in the snapshot.
  for (const char *q : queries) all += GetSQLValue(q, NFieldKind::fkString).toString() + "\n--\n";
  return all;
}

// Counts the routines of the connected database that match the given condition.
qlonglong routines(const QString &condition) {
  return GetSQLValue("select count(*) from information_schema.routines where routine_schema=database() and " +
                     condition, NFieldKind::fkInteger).toLongLong();
}

}  // namespace

// Seeds one document of every kind and books them with the procedures installed now, as a
// reference snapshot. It then swaps in the procedures from ProceduresV1 and checks they book the
// same rows. Connecting and ApplyKeys must then install the current procedures, after which they
// still book the same rows. A later ApplyKeys must leave procedures with the current comment alone
// unless one of them is missing.
TEST_F(StockCard, AnOlderDatabaseGetsTheCurrentProceduresOnceWhenTheProgramConnects) {
  // One document of every kind, a sale with a zero subtotal among them.
  adjust("ST1", "A", 1, 5, 900);
  adjust("ST1", "B", 1, -3, 2000);
  ExecSQL("insert into beli (nofaktur, tanggal, idsupplier, idgudang, iduser, posting) values "
          "('BL1', '2024-01-02', 1, 1, 1, 1)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, qty, idsatuan, hargabeli, disknominal, pajaknominal, "
          "hargajual) values ('BL1', 1, 'A', 10, 1, 1000, 100, 50, 1500)");
  ExecSQL("insert into jual (nonota, tanggal, idpelanggan, idgudang, subtotal, diskpersen, disknilai, iduser, posting) "
          "values ('JL1', '2024-01-03', 1, 1, 10000, 5, 0, 1, 1), ('JL2', '2024-01-03', 1, 1, 0, 0, 0, 1, 1)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual, diskpersen) values "
          "('JL1', 1, 'A', 2, 1, 2000, 10), ('JL1', 2, 'B', 1, 1, 3000, 0), ('JL2', 1, 'B', 1, 1, 2000, 0)");
  ExecSQL("insert into mutasistok (nomutasistok, tanggal, idgudang_asal, idgudang_tujuan, iduser, posting) "
          "values ('MT1', '2024-01-04', 1, 2, 1, 1)");
  ExecSQL("insert into mutasistok_detail values ('MT1', 'A', 4, 1)");
  ExecSQL("insert into returjual (noreturjual, tanggal, nonota, idgudangretur, iduser, posting) "
          "values ('RJ1', '2024-01-05', 'JL1', 2, 1, 1)");
  ExecSQL("insert into returjual_detail values ('RJ1', 'A', 1, 1, '')");
  ExecSQL("insert into returbeli (noreturbeli, tanggal, nofaktur, idgudang, iduser, posting) "
          "values ('RB1', '2024-01-05', 'BL1', 1, 1, 1)");
  ExecSQL("insert into returbeli_detail values ('RB1', 'A', 1, 3, '')");
  // The list order fixes the order of the nourut numbers, so every run produces a snapshot that
  // compares equal to the others.
  auto bookAll = [] {
    const std::pair<const char *, const char *> documents[] = {
      {"sp_kartu_stok_taking", "ST1"}, {"sp_kartu_stok_beli", "BL1"},      {"sp_kartu_stok_jual", "JL1"},
      {"sp_kartu_stok_jual", "JL2"},   {"sp_kartu_stok_mutasi", "MT1"},    {"sp_kartu_stok_returjual", "RJ1"},
      {"sp_kartu_stok_returbeli", "RB1"}};
    for (const auto &[procedure, number] : documents) BookStockCard(procedure, number);
    return bookedRows();
  };
  // Takes back everything booking changes and restores the seeded cost prices, but keeps the
  // documents so they can be booked again.
  auto unbook = [] {
    ExecSQL("delete from kartu_stok");
    ExecSQL("delete from barang_stok");
    ExecSQL("delete from barang_harga");
    ExecSQL("update barang set hargapokok=if(kodebarang='A', 1000, 2500)");
  };
  // The comment that marks the procedures of this version.
  const QString current = GetSQLValue("select routine_comment from information_schema.routines where "
                                      "routine_schema=database() and routine_name='sp_kode'", NFieldKind::fkString).toString();
  // An empty comment would make the later count by comment meaningless.
  ASSERT_FALSE(current.isEmpty());
  const QString booked = bookAll();
  unbook();

  // The database of the previous version: its procedures, and no helper.
  for (const char *name : {"sp_kartu_stok_tambah", "sp_kartu_stok_beli", "sp_kartu_stok_jual", "sp_kartu_stok_mutasi",
                           "sp_kartu_stok_returbeli", "sp_kartu_stok_returjual", "sp_kartu_stok_taking", "sp_kode"})
    ExecSQL(QString("drop procedure if exists %1").arg(name));
  // The script marks the end of each statement with "$$".
  TScriptRunner old(OvDB);
  old.Delimiter = "$$";
  old.Run(QString::fromUtf8(ProceduresV1));
  ASSERT_EQ(routines("routine_type='PROCEDURE'"), 9);  // and the reports' two (sales, stock movement)
  EXPECT_EQ(bookAll(), booked);  // the same effects before...
  unbook();

  // Reconnects, then runs the same setup step as every program connect.
  ConnectToTestDatabase(OvDB);
  ApplyKeys(OvDB);  // as every connect of the program does
  EXPECT_EQ(routines("routine_type='PROCEDURE'"), 10);
  EXPECT_EQ(routines("routine_name='sp_kartu_stok_tambah'"), 1);
  EXPECT_EQ(routines("routine_comment=" + QuoteText(current) + " and security_type='INVOKER' and definer=current_user()"), 10);  // and the two functions
  EXPECT_EQ(bookAll(), booked);  // ...and after
  EXPECT_EQ(StokSaldoMismatches(), 0);

  // Once: a later connect leaves procedures of this version alone...
  auto kode = [] {
    ExecSQL("call sp_kode('Jual', @kode)");
    return GetSQLValue("select @kode", NFieldKind::fkString).toString();
  };
  ExecSQL("drop procedure sp_kode");
  ExecSQL("create procedure sp_kode(IN tabel2 varchar(30), OUT kode2 varchar(20)) comment " + QuoteText(current) +
          " begin set kode2='tetap'; end");
  ApplyKeys(OvDB);
  EXPECT_EQ(kode(), "tetap");
  // ...and installs them again when one is missing.
  ExecSQL("drop procedure sp_kartu_stok_jual");
  ApplyKeys(OvDB);
  EXPECT_EQ(routines("routine_name='sp_kartu_stok_jual'"), 1);
  // With one procedure missing, the set is installed again, sp_kode included, which now hands out
  // the first sale number.
  EXPECT_EQ(kode(), "JL0000001");
}
