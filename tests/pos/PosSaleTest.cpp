/*
 * Tests TPosSale against a test database. Lines are added, merged, changed to another unit and
 * checked against stock in the temporary table jualdetailtemp. Save writes jual, jualdetail and
 * kartu_stok rows and takes its number from tempnomor row 7. The suite seeds units 1 and 2,
 * warehouse 1 and items A and B once. Each test's SetUp recreates the temp table and clears
 * kartu_stok, jualdetail and jual. Tests that change schema, numbering or conversion rows put them
 * back before they end.
 */
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/PosSale.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each helper reads the first column of the query's single row.
qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }

TPosLine line(const QString &kode, double qty, double harga, double diskon = 0) {
  // Every line built here is in unit 1, Pcs, named after its code. The discount is taken from each
  // unit's price.
  return {kode, "Barang " + kode, qty, 1, "Pcs", harga, diskon};
}

}  // namespace

class PosSaleTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('A', '8990001', 'Kopi', 1), ('B', '8990002', 'Teh', 1)");
  }
  void SetUp() override {
    sale.CreateTempTable();
    ExecSQL("delete from kartu_stok");
    ExecSQL("delete from jualdetail");
    ExecSQL("delete from jual");
  }
  TPosHeader header() {
    TPosHeader h;
    h.idkaryawan = 0;
    h.iduser = 1;
    // The sale is dated by the server's clock rather than the test machine's.
    h.tanggal = OvDB->GetServerTime().date();
    return h;
  }
  TPosSale sale;
};

TEST_F(PosSaleTest, RepeatedItemMergesIntoItsLineKeepingItsPrice) {
  // AddLine returns false for a new line and true when the item merged into an existing one.
  EXPECT_FALSE(sale.AddLine(line("A", 1, 10000, 500)));
  // The merged line keeps its first price: 10000 less 500. The 12000 offered here is ignored.
  EXPECT_TRUE(sale.AddLine(line("A", 1, 12000, 0)));  // another price in the entry fields is not used
  EXPECT_TRUE(sale.AddLine(line("A", 1, 10000, 500)));
  EXPECT_EQ(sale.LineCount(), 1);
  EXPECT_EQ(value("select qty from jualdetailtemp"), 3);
  // Three units at 9500 give 28500, which SubTotal repeats.
  EXPECT_EQ(value("select subtotal from jualdetailtemp"), 3 * 9500);
  EXPECT_EQ(sale.SubTotal(), 28500);
}

TEST_F(PosSaleTest, TheTillsTableDefinitionHoldsWhateverCameBefore) {
  // The invoice screen's definition: no unique key, no defaults.
  ExecSQL("drop temporary table if exists jualdetailtemp");
  // The table is rebuilt with only some of the columns and none of the keys or defaults that
  // CreateTempTable would give it.
  ExecSQL("create temporary table jualdetailtemp (nourut int not null auto_increment primary key, "
          "kodebarang varchar(20) not null, qty decimal(19,4), diskpersen decimal(19,4))");
  // CreateTempTable must cope with this existing definition.
  sale.CreateTempTable();
  sale.AddLine(line("B", 1, 4000));
  sale.AddLine(line("B", 2, 4000));
  // Both adds of B still merge into one line, without a unique key to lean on.
  EXPECT_EQ(sale.LineCount(), 1);
  // The discount percent is written as 0 rather than left null.
  EXPECT_EQ(value("select diskpersen from jualdetailtemp"), 0);
}

TEST_F(PosSaleTest, SavedSaleHasHeaderLinesAndStockCard) {
  // Stock-in rows give A 50 and B 5, each with nourut 1.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 1, 'BL0000001', now(), 50, 2), ('B', 1, 1, 'BL0000001', now(), 5, 2)");
  sale.AddLine(line("A", 1, 10000));
  sale.AddLine(line("B", 1, 5000));
  TPosHeader h = header();
  h.diskonNota = 1500;
  EXPECT_EQ(sale.SubTotal() - h.diskonNota, 13500);
  const QString nonota = sale.Save(h);
  EXPECT_TRUE(nonota.startsWith("JP")) << nonota.toStdString();
  auto j = OpenQuery("select * from jual where nonota=" + QuoteText(nonota));
  ASSERT_EQ(j->RecordCount(), 1);
  // The header's subtotal is the sum before the note discount: 10000 + 5000.
  EXPECT_EQ(j->AsFloat("subtotal"), 15000);
  EXPECT_EQ(j->AsFloat("disknilai"), 1500);
  EXPECT_EQ(j->AsFloat("diskpersen"), 0);
  EXPECT_EQ(j->AsInteger("posting"), 1);
  EXPECT_EQ(j->Value("tanggal").toDate(), h.tanggal);
  EXPECT_EQ(j->Value("jatuhtempo").toDateTime().date(), h.tanggal);
  EXPECT_EQ(count("select count(*) from jualdetail where nonota=" + QuoteText(nonota)), 2);
  EXPECT_EQ(count("select count(*) from kartu_stok where jenistransaksi=1 and kodetransaksi=" + QuoteText(nonota)), 2);
  // A's sale row takes nourut 2, after the stock-in row.
  EXPECT_EQ(count("select nourut from kartu_stok where kodebarang='A' and kodetransaksi=" + QuoteText(nonota)), 2);
  // The note discount is spread over the lines: 10000 x (1 - 1500/15000).
  EXPECT_DOUBLE_EQ(value("select harga_out from kartu_stok where kodebarang='A' and jenistransaksi=1"), 9000);
  EXPECT_NE(sale.Save(h), nonota);  // lines stay until the screen resets; a second save gets the next number
}

TEST_F(PosSaleTest, FailedSaveLeavesNothingAndKeepsTheLines) {
  sale.AddLine(line("A", 2, 10000));
  const qlonglong before = count("select noakhir from tempnomor where idnomor=7");
  // Dropping the procedure Save calls makes the save fail inside the database.
  ExecSQL("drop procedure sp_kartu_stok_jual");
  EXPECT_THROW(sale.Save(header()), EDatabaseError);
  EXPECT_EQ(count("select count(*) from jual"), 0);
  EXPECT_EQ(count("select count(*) from jualdetail"), 0);
  EXPECT_EQ(sale.LineCount(), 1);
  // The number counter is unchanged, so taking the number was rolled back with the rest.
  EXPECT_EQ(count("select noakhir from tempnomor where idnomor=7"), before);  // the number is not used up
  // Rebuilding the database restores the procedure, and SetUpTestSuite seeds its rows again.
  CreateTestDatabase();  // the procedure back
  SetUpTestSuite();
}

TEST_F(PosSaleTest, NoNumberRowNoSale) {
  sale.AddLine(line("A", 1, 10000));
  // Without number row 7, Save refuses and its message names the table PenjualanPOS.
  ExecSQL("delete from tempnomor where idnomor=7");
  try {
    sale.Save(header());
    ADD_FAILURE() << "saved without a number";
  } catch (const EOvError &e) {
    EXPECT_TRUE(e.message().contains("PenjualanPOS"));
  }
  EXPECT_EQ(count("select count(*) from jual"), 0);
  // The number row is put back for the tests that follow.
  ExecSQL("insert into tempnomor (idnomor, tabel, noakhir, prefix) values (7, 'PenjualanPOS', 0, 'JP')");
  // A sale with no lines is refused even when a number is available.
  TPosSale empty;
  empty.Reset();
  EXPECT_THROW(empty.Save(header()), EOvError);
}

TEST_F(PosSaleTest, AUnitChangeChargesTheExactShareOfTheBasePrice) {
  // Units of A holding a fraction of its base unit, or a number of base units with a fraction.
  ExecSQL("insert ignore into satuan (idsatuan, kode, satuan) values (3, 'HALF', 'Setengah'), (4, 'BIG', 'Besar')");
  // Rows are (item, jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli): 1 Box = 12 Pcs, 1
  // Setengah = 0.5 Pcs and 1 Besar = 1.5 Pcs.
  ExecSQL("insert into barang_satuan values ('A', 1, 2, 12, 1), ('A', 1, 3, 0.5, 1), ('A', 1, 4, 1.5, 1)");
  const struct {
    int idsatuan;
    const char *satuan;
    double price;  // of one such unit, the base unit at 5000
  } units[] = {{2, "Box", 60000}, {3, "Setengah", 2500}, {4, "Besar", 7500}};
  sale.AddLine(line("A", 2, 5000));
  // Two boxes need 24 pieces, above the stock of 20, so the change is refused and the price stays
  // 5000.
  EXPECT_FALSE(sale.ChangeUnit("A", 2, "Box", 5000, 20));  // 24 > 20
  EXPECT_EQ(value("select hargajual from jualdetailtemp"), 5000);
  for (const auto &u : units) {
    // The quantity stays 2 and only the unit and its price change. The subtotal is then 2 × the
    // unit price.
    ASSERT_TRUE(sale.ChangeUnit("A", u.idsatuan, u.satuan, 5000, 30)) << u.satuan;
    auto q = OpenQuery("select * from jualdetailtemp");
    EXPECT_EQ(q->AsFloat("qty"), 2) << u.satuan;
    EXPECT_EQ(q->AsInteger("idsatuan"), u.idsatuan) << u.satuan;
    EXPECT_EQ(q->AsString("satuan"), u.satuan);
    EXPECT_EQ(q->AsFloat("hargajual"), u.price) << u.satuan;
    EXPECT_EQ(q->AsFloat("subtotal"), 2 * u.price) << u.satuan;
  }
  ExecSQL("delete from barang_satuan");
}

TEST_F(PosSaleTest, BoxesBookPiecesAndEveryChangeIsHeldToTheStockInPieces) {
  ExecSQL("insert into barang_satuan values ('A', 1, 2, 12, 1)");  // 1 Box = 12 Pcs
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 1, 'BL0000001', now(), 30, 2)");
  auto scan = [&](double qty) { return TPosLine{"A", "Kopi", qty, 1, "Pcs", 5000, 0, 30}; };
  sale.AddLine(scan(2));
  // Two boxes use 24 of the 30 pieces.
  ASSERT_TRUE(sale.ChangeUnit("A", 2, "Box", 5000, 30));           // 2 boxes: 24 of 30 pieces
  // UpdateLine refuses by returning false, and the quantity stays 2.
  EXPECT_FALSE(sale.UpdateLine("A", 3, 60000, 0, 30));              // 3 boxes typed: 36 > 30
  EXPECT_EQ(value("select qty from jualdetailtemp"), 2);
  // A scan adds to the box line, making 3 boxes (36 pieces). AddLine refuses by throwing, where
  // UpdateLine returned false.
  EXPECT_THROW(sale.AddLine(scan(1)), EOvError);                    // a scan adds a box: 36 > 30
  EXPECT_EQ(value("select qty from jualdetailtemp"), 2);

  const QString nonota = sale.Save(header());
  auto card = OpenQuery("select stok_out, harga_out from kartu_stok where jenistransaksi=1 and kodetransaksi=" +
                        QuoteText(nonota));
  ASSERT_EQ(card->RecordCount(), 1);
  // The stock card books 24 pieces at 60000 / 12 = 5000 each.
  EXPECT_EQ(card->AsFloat("stok_out"), 24);
  EXPECT_EQ(card->AsFloat("harga_out"), 5000);  // per piece
  // The balance is 30 − 24 = 6.
  EXPECT_EQ(value("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 6);
  ExecSQL("delete from barang_satuan");
}

TEST_F(PosSaleTest, AQuantityThatAnotherTillSoldMeanwhileIsRefusedAtTheSave) {
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('A', 1, 1, 'BL0000001', now(), 5, 2)");
  // The line is added while 5 are in stock.
  sale.AddLine({"A", "Kopi", 4, 1, "Pcs", 5000, 0, 5});
  // Another workstation sells 3 of the 5 before this sale is saved.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_out, jenistransaksi) "
          "values ('A', 1, 2, 'JP0000099', now(), 3, 1)");
  try {
    sale.Save(header());
    ADD_FAILURE() << "sold more than the stock";
  } catch (const EOvError &e) {
    // Save checks the server's current balance, 2, against the 4 ordered and refuses.
    EXPECT_EQ(e.message(), "Stok Kopi tidak mencukupi untuk penjualan ini.");
  }
  EXPECT_EQ(count("select count(*) from jual"), 0);
  // The refused save left the balance at 2.
  EXPECT_EQ(value("select stok from kartu_stok_saldo where kodebarang='A' and idgudang=1"), 2);
  EXPECT_EQ(sale.LineCount(), 1);  // the lines stay for a correction
}

TEST_F(PosSaleTest, AnItemCodedNullIsSoldUnderItsOwnCodeAndName) {
  // The item's code is the text null, not an SQL NULL.
  ExecSQL("insert into barang (kodebarang, nama, idsatuan) values ('null', 'Null', 1)");
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
          "values ('null', 1, 1, 'BL0000001', now(), 5, 2)");
  sale.AddLine({"null", "Null", 1, 1, "Pcs", 2500, 0});
  // The temp table keeps the line's own name for this item.
  EXPECT_EQ(GetSQLValue("select namabarang from jualdetailtemp where kodebarang='null'").toString(), "Null");
  const QString nonota = sale.Save(header());
  EXPECT_EQ(count("select count(*) from jualdetail where kodebarang='null' and nonota=" + QuoteText(nonota)), 1);
  EXPECT_EQ(value("select stok_out from kartu_stok where kodebarang='null' and kodetransaksi=" + QuoteText(nonota)), 1);
  // The cleanup removes the item and its rows, so later tests see only A and B.
  ExecSQL("delete from kartu_stok");
  ExecSQL("delete from jualdetail");
  ExecSQL("delete from barang_stok where kodebarang='null'");
  ExecSQL("delete from barang where kodebarang='null'");
}
