/*
 * Checks the item lookups against one set of rows inserted for the whole suite. GetBarang finds an
 * item by its exact code or barcode and, when given a warehouse and price level, reports that
 * warehouse's stock and that level's price per base unit. The search SQL and ItemSearchSQL give
 * one row per warehouse and price level, narrowed by appended conditions that each filter must
 * reproduce row for row. The search window narrows its fetched rows in memory on each keyword, and
 * ItemUnits lists an item's base unit with its conversions.
 */
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "documents/StokSaldo.h"
#include "master/CariBarangUnit.h"
#include "framework/DBGrid.h"
#include "framework/UnitDelegate.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <algorithm>
#include <QTest>
#include <gtest/gtest.h>

// Gula: base unit PCS, a box of 12 PCS, stored in warehouses 1 and 2 at three price levels (level 2
// priced per box); stock 30 in warehouse 1 and 5 in warehouse 2. Teh: no storage row, no price.
class GetBarangTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Runs once for the suite, so every test reads the same Gula and Teh rows.
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Gudang Belakang')");
    ExecSQL("insert into barang (kodebarang, Barcode, nama, tipe, idsatuan, hargapokok) values "
            "('GL001', '8991001', 'Gula Pasir 1kg', 'Barang', 1, 12000), ('TH001', '8992002', 'Teh Celup', 'Barang', 1, 3000)");
    // Gula's one conversion, a box of 12 base units. ItemUnits returns it beside the base unit,
    // and it turns the level-2 box price into a per-unit price.
    ExecSQL("insert into barang_satuan values ('GL001', 1, 2, 12, 1)");
    // Only Gula has storage rows, in both warehouses. Teh has none, so looking up Teh must not
    // depend on them.
    ExecSQL("insert into barang_stok values ('GL001', 1), ('GL001', 2)");
    // Level 2 is priced per box: 156000 / 12 = 13000 per base unit, the figure the till case
    // expects.
    ExecSQL("insert into barang_harga values ('GL001', 1, 14000, 1), ('GL001', 2, 156000, 2), ('GL001', 3, 13500, 1)");
    // Warehouse 1 gets 40 in and 10 out, leaving 30, and warehouse 2 gets 5. The outgoing movement
    // is a day after the purchases, which is what lets the stock count at an earlier moment still
    // see 40.
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, jenistransaksi) values "
            "('GL001', 1, 1, 'BL0000001', '2024-01-02', 40, 0, 2), ('GL001', 1, 2, 'JP0000001', '2024-01-03', 0, 10, 1), "
            "('GL001', 2, 1, 'BL0000001', '2024-01-02', 5, 0, 2)");
  }
};

// The item code and the barcode both resolve to the same item, with its base unit's name and cost
// price.
TEST_F(GetBarangTest, ByCodeOrBarcodeExactly) {
  for (const QString &key : {QString("GL001"), QString("8991001")}) {
    TDataBarang d = GetBarang(key);
    EXPECT_EQ(d.kodebarang, "GL001") << key.toStdString();
    EXPECT_EQ(d.nama, "Gula Pasir 1kg");
    EXPECT_EQ(d.satuan, "Pcs");
    EXPECT_EQ(d.hargapokok, 12000);
  }
  // Shortened keys, a wildcard and keys full of quotes all find nothing. The key is matched
  // exactly as a value, never as a pattern or as part of the query.
  for (const QString &miss : {QString("GL00"), QString("899100"), QString("%"), QString("' or '1'='1"), QString("\\' OR 1=1 #")})
    EXPECT_TRUE(GetBarang(miss).kodebarang.isEmpty()) << miss.toStdString();
}

TEST_F(GetBarangTest, TillPrefersItsWarehouseAndPriceLevelPerBaseUnit) {
  // Each case is warehouse, price level, expected price per base unit and expected stock. For
  // example, warehouse 1 at level 2 gives 156000 / 12 = 13000 and a stock of 40 - 10 = 30.
  struct Case { int gudang, harga; double price, stock; } cases[] = {
    {1, 1, 14000, 30}, {2, 1, 14000, 5}, {1, 2, 13000, 30}, {1, 3, 13500, 30},
  };
  for (const Case &c : cases) {
    // With a warehouse and level given, the barcode lookup picks that warehouse's storage row and
    // that level's price.
    TDataBarang d = GetBarang("8991001", c.gudang, c.harga);
    EXPECT_EQ(d.kodebarang, "GL001");
    EXPECT_EQ(d.idgudang.toInt(), c.gudang);
    EXPECT_DOUBLE_EQ(d.hargajual, c.price) << c.gudang << "/" << c.harga;
    EXPECT_DOUBLE_EQ(d.totalstok, c.stock);
  }
}

TEST_F(GetBarangTest, AnItemWithoutStorageOrPriceIsStillFound) {
  // Teh has no storage or price row yet is still returned. The missing parts come back as a null
  // warehouse, zero stock and zero price.
  TDataBarang d = GetBarang("8992002", 1, 1);
  EXPECT_EQ(d.kodebarang, "TH001");
  EXPECT_TRUE(d.idgudang.isNull());
  EXPECT_EQ(d.totalstok, 0);
  EXPECT_EQ(d.hargajual, 0);
}

TEST_F(GetBarangTest, SearchListsOneRowPerWarehouseAndPriceLevel) {
  // Gula is stored in 2 warehouses and priced at 3 levels, so it gives 2 x 3 = 6 rows.
  auto all = OpenQuery(BarangSearchSQL() + " and b.kodebarang='GL001'");
  EXPECT_EQ(all->RecordCount(), 6);
  // Conditions are appended to the base SQL, and having filters on the computed totalstok.
  // Warehouse 1 at level 1 holds 30, so its single row passes.
  auto narrowed = OpenQuery(BarangSearchSQL() + " and bs.idgudang=1 and idharga=1 having totalstok>0");
  ASSERT_EQ(narrowed->RecordCount(), 1);
  EXPECT_EQ(narrowed->AsString("kodebarang"), "GL001");
  // 30 is not above 40, so no row is left.
  auto none = OpenQuery(BarangSearchSQL() + " and bs.idgudang=1 and idharga=1 having totalstok>40");
  EXPECT_TRUE(none->IsEmpty());
}

TEST_F(GetBarangTest, SearchWindowPicksARowOrNothing) {
  // Opened on a keyword typed at the till: only matching rows, narrowed to warehouse 1, level 1.
  WhenModal([](QWidget *w) {
    auto *grid = w->findChild<TDBGrid *>("dbgDaftar");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
  });
  // The keyword, warehouse 1, level 1 and the in-stock condition leave one row, so the pick
  // carries a stock of 30 and a price of 14000.
  TDataBarang d = CariBarang("gula pasir", {.idgudang = 1, .idharga = 1, .inStock = true});
  EXPECT_EQ(d.kodebarang, "GL001");
  EXPECT_EQ(d.totalstok, 30);
  EXPECT_EQ(d.hargajual, 14000);
  // The keyword matches any text of the row, here the warehouse name.
  WhenModal([](QWidget *w) {
    // "belakang" matches only warehouse 2's name, where Gula appears once for each of its 3 price
    // levels.
    EXPECT_EQ(w->findChild<TDBGrid *>("dbgDaftar")->model()->rowCount(), 3);
    QTest::keyClick(w->findChild<QLineEdit *>("edtKeyword"), Qt::Key_Escape);
  });
  // Escape closes the window without a pick, which comes back as an empty item code.
  EXPECT_TRUE(CariBarang("belakang").kodebarang.isEmpty());
}

// The filter lists the rows the screens' and documents' own conditions listed; an invoice number is
// a value, never a part of the query.
TEST_F(GetBarangTest, FilterListsTheRowsOfItsConditions) {
  ExecSQL("insert into beli (nofaktur, idsupplier, idgudang) values ('BL-F1', 1, 2), ('BL-F2', 1, 1)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, namabarang, qty, idsatuan, hargabeli) values "
          "('BL-F1', 1, 'GL001', 'Gula', 24, 1, 11500), ('BL-F1', 2, 'TH001', 'Teh', 10, 1, 2500), "
          "('BL-F2', 1, 'GL001', 'Gula', 3, 2, 130000)");
  // search and invoiceLines build the reference query each case is compared with. The invoice
  // number passes through QuoteText, so a quote inside it stays part of the value.
  auto search = [](const QString &conditions) { return BarangSearchSQL() + "\n" + conditions; };
  auto invoiceLines = [&](const QString &nofaktur) {
    return search(" and b.kodebarang=null union select b.*, s.satuan, k.kategori, b1.idgudang, 0, g.asalgudang, "
                  "bd.hargabeli, bd.qty from belidetail bd left join barang b on b.kodebarang=bd.kodebarang left join "
                  "beli b1 on b1.nofaktur=bd.nofaktur left join gudang g on g.idgudang=b1.idgudang left join satuan s "
                  "on s.idsatuan=bd.idsatuan left join kategori k on k.idkategori=b.idkategori where bd.nofaktur=" +
                  QuoteText(nofaktur));
  };
  const TStockMoment beforeTheSale{QDate(2024, 1, 2), QTime(23, 0), {}, 0};
  // The row counts follow from the data. Everything is Gula's 6 rows plus one for Teh. In stock
  // anywhere drops Teh, leaving 6. One per item gives 2. The count at its moment has Gula in both
  // warehouses.
  struct Case {
    const char *name;
    TItemSearchFilter filter;
    QString before;  // the query the search was given for it
    int rows;
  } cases[] = {
    {"everything", {}, search(""), 7},
    {"till and sale: warehouse, level, in stock", {.idgudang = 1, .idharga = 1, .inStock = true},
     search(" and bs.idgudang=1 and idharga=1 having totalstok>0"), 1},
    {"warehouse and level", {.idgudang = 2, .idharga = 2}, search(" and bs.idgudang=2 and idharga=2"), 1},
    {"no warehouse chosen", {.idgudang = 0, .idharga = 1, .inStock = true},
     search(" and bs.idgudang=0 and idharga=1 having totalstok>0"), 0},
    {"in stock anywhere", {.inStock = true}, search(" having totalstok>0"), 6},
    {"purchase: one row per item", {.onePerItem = true},
     search(" and coalesce(bh.idharga,1)=1 group by b.kodebarang"), 2},
    {"purchase return: the invoice's lines", {.nofakturBeli = "BL-F1"}, invoiceLines("BL-F1"), 2},
    {"purchase return: another invoice", {.nofakturBeli = "BL-F2"}, invoiceLines("BL-F2"), 1},
    {"purchase return: no invoice number", {.nofakturBeli = ""}, invoiceLines(""), 0},
    {"purchase return: a quote in the number", {.nofakturBeli = "BL-F1' or '1'='1"}, invoiceLines("x"), 0},
    {"transfer: in stock in the source", {.idgudang = 1, .inStock = true, .keptAtCost = true},
     KeptItemsSearchSQL("ss.stok", " join kartu_stok_saldo ss on ss.kodebarang=b.kodebarang and "
                                   "ss.idgudang=bs.idgudang and ss.stok>0") + " and bs.idgudang=1", 1},
    {"count: the stock at its moment", {.keptAtCost = true, .stockAt = beforeTheSale},
     KeptItemsSearchSQL(StokSampaiSQL("b.kodebarang", "bs.idgudang", "'2024-01-02 23:00:00'")), 2},
  };
  auto rowsOf = [](const QString &sql) {
    auto q = OpenQuery(sql);
    QStringList rows;
    for (int r = 0; r < q->RecordCount(); ++r) {
      QStringList row;
      for (const char *field : {"kodebarang", "nama", "satuan", "idgudang", "asalgudang", "idharga"})
        row << q->Value(r, field).toString();
      for (const char *field : {"hargajual", "totalstok"}) row << QString::number(q->Value(r, field).toDouble());
      rows << row.join('|');
    }
    rows.sort();
    return rows;
  };
  // Each filter must give the stated row count and exactly the rows of its reference query.
  for (const Case &c : cases) {
    const QStringList rows = rowsOf(ItemSearchSQL(c.filter));
    EXPECT_EQ(rows.size(), c.rows) << c.name;
    EXPECT_EQ(rows, rowsOf(c.before)) << c.name;
  }
  // The invoice's lines carry the price paid and the quantity bought, in the invoice's warehouse;
  // the count sees the stock before the next day's sale.
  EXPECT_EQ(rowsOf(ItemSearchSQL({.nofakturBeli = "BL-F1"})),
            QStringList({"GL001|Gula Pasir 1kg|Pcs|2|Gudang Belakang|0|11500|24",
                         "TH001|Teh Celup|Pcs|2|Gudang Belakang|0|2500|10"}));
  // At that moment warehouse 1 still holds the purchased 40, not the 30 left after the sale.
  EXPECT_EQ(rowsOf(ItemSearchSQL({.keptAtCost = true, .stockAt = beforeTheSale})),
            QStringList({"GL001|Gula Pasir 1kg|Pcs|1|Toko|1|12000|40", "GL001|Gula Pasir 1kg|Pcs|2|Gudang Belakang|1|12000|5"}));
}

TEST_F(GetBarangTest, KeystrokeNarrowsTheFetchedRowsWithoutQueryingAgain) {
  TfrmCariBarang w;
  // tmrCariTimer is called directly below rather than waiting for the timer to fire.
  RefreshData(w.qryDaftar, 2);
  const int all = w.qryDaftar->RecordCount();
  // The round-trip count is taken before any typing and must be unchanged at the end, so every
  // keyword is applied to the rows already fetched.
  const quint64 trips = OvDB->RoundTrips();
  struct Case { const char *keyword; int rows; } cases[] = {
    {"teh", 1}, {"BELAKANG", 3}, {"8992002", 1}, {"tidak ada", 0}, {"  ", all}, {"", all},
  };
  for (const Case &c : cases) {
    Child<QLineEdit>(&w, "edtKeyword")->setText(c.keyword);
    w.tmrCariTimer();
    EXPECT_EQ(w.qryDaftar->RecordCount(), c.rows) << c.keyword;
  }
  EXPECT_EQ(OvDB->RoundTrips(), trips);
}

TEST_F(GetBarangTest, AnItemsUnitsAreItsConversionsAndItsBaseUnit) {
  QVector<TUnitChoice> units = ItemUnits("GL001");
  ASSERT_EQ(units.size(), 2);
  // Sorted by conversion amount so the checks do not depend on the order ItemUnits returns.
  std::sort(units.begin(), units.end(), [](const TUnitChoice &a, const TUnitChoice &b) { return a.jumlahasli < b.jumlahasli; });
  EXPECT_EQ(units[0].satuan, "Pcs");
  EXPECT_EQ(units[0].jumlahasli, 1);
  EXPECT_EQ(units[1].satuan, "Box");
  EXPECT_EQ(units[1].idsatuan.toInt(), 2);
  EXPECT_EQ(units[1].jumlahasli, 12);
  // Teh has no conversion row, so only its base unit is listed, and an empty code gives no units.
  EXPECT_EQ(ItemUnits("TH001").size(), 1);
  EXPECT_TRUE(ItemUnits("").isEmpty());
}
