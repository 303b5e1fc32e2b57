// The item being edited, without its window: prices, conversions and warehouses survive a save and
// a load, refusals leave the database alone, a save that fails half way leaves nothing, and a code
// in use on documents or the stock card cannot change.
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/EanCode.h"
#include "documents/BarangDoc.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

qlonglong count(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkInteger).toLongLong(); }
double value(const QString &sql) { return GetSQLValue(sql, NFieldKind::fkFloat).toDouble(); }
qlonglong rowsOf(const char *table, const QString &kode) {
  return count(QString("select count(*) from %1 where kodebarang=%2").arg(table, QuoteText(kode)));
}

const char *const ItemTables[] = {"barang", "barang_harga", "barang_satuan", "barang_stok"};

TBarangHeader header(const QString &kode) {
  TBarangHeader h;
  h.kodebarang = kode;
  h.barcode = "899" + kode;
  h.nama = "Kopi " + kode;
  h.memo = "bubuk";
  h.tipe = "Barang";
  h.idkategori = 1;
  h.idsatuan = 1;
  h.hargapokok = 5000;
  h.berpajak = true;
  h.multisatuan = true;
  h.iduser = 1;
  return h;
}

// Level 1 at 60000 per box of 12, level 3 at 5500 without a unit, stored in both warehouses.
void fill(TBarangDoc &doc) {
  doc.AddHargaLevels();
  doc.SetHargaJual(1, 60000);
  doc.SetHargaSatuan(1, 2, "Box");
  doc.SetHargaJual(3, "5500");  // as the grid's editor gives it
  doc.SetKonversi({}, 2, "Box", 1, "Pcs");
  doc.SetJumlahAsli(2, 12);
  doc.SetGudang({}, 1, "Toko");
  doc.SetGudang({}, 2, "Belakang");
}

// A saved item, with the scratch rows emptied afterwards.
void savedItem(TBarangDoc &doc, const QString &kode) {
  doc.New();
  fill(doc);
  doc.Save(header(kode));
  doc.New();
}

}  // namespace

class BarangDocTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box'), (3, 'DUS', 'Dus')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Belakang'), (3, 'Gudang Besar')");
    ExecSQL("insert into kategori (idkategori, tipe, KodeKategori, kategori) values (1, 'Barang', 'MNM', 'Minuman')");
  }
};

TEST_F(BarangDocTest, PricesConversionsAndWarehousesSurviveSaveAndLoad) {
  TBarangDoc doc;
  doc.New();
  EXPECT_TRUE(doc.IsNew());
  fill(doc);
  EXPECT_EQ(count("select count(*) from barang_hargatemp"), TBarangDoc::HargaLevels);
  doc.Save(header("KP1"));
  EXPECT_FALSE(doc.IsNew());
  EXPECT_EQ(doc.OldKode(), "KP1");

  // Only priced levels are stored; a level without a unit is per base unit.
  EXPECT_EQ(rowsOf("barang_harga", "KP1"), 2);
  EXPECT_EQ(count("select idsatuan from barang_harga where kodebarang='KP1' and idharga=1"), 2);
  EXPECT_EQ(count("select idsatuan from barang_harga where kodebarang='KP1' and idharga=3"), 1);
  EXPECT_EQ(value("select jumlahasli from barang_satuan where kodebarang='KP1' and idsatuan_konv=2"), 12);
  EXPECT_EQ(rowsOf("barang_stok", "KP1"), 2);

  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, jenistransaksi) "
          "values ('KP1', 2, 1, 'BL0000009', '2024-01-02', 7, 0, 2)");
  TBarangDoc loaded;
  loaded.Load("KP1");
  EXPECT_FALSE(loaded.IsNew());
  const TBarangHeader &h = loaded.Header();
  EXPECT_EQ(h.kodebarang, "KP1");
  EXPECT_EQ(h.barcode, "899KP1");
  EXPECT_EQ(h.nama, "Kopi KP1");
  EXPECT_EQ(h.memo, "bubuk");
  EXPECT_EQ(h.tipe, "Barang");
  EXPECT_EQ(h.idkategori.toInt(), 1);
  EXPECT_EQ(h.idsatuan.toInt(), 1);
  EXPECT_EQ(h.hargapokok, 5000);
  EXPECT_TRUE(h.berpajak);
  EXPECT_TRUE(h.multisatuan);
  EXPECT_FALSE(h.konsinyasi);
  EXPECT_FALSE(h.tutup);

  auto harga = OpenQuery(TBarangDoc::HargaSQL + QString(" order by idharga"));
  ASSERT_EQ(harga->RecordCount(), 2);
  EXPECT_EQ(harga->AsFloat("hargajual"), 60000);
  EXPECT_EQ(harga->AsString("satuan"), "Box");
  harga->Next();
  EXPECT_EQ(harga->AsFloat("hargajual"), 5500);
  EXPECT_EQ(harga->AsString("satuan"), "Pcs");
  auto satuan = OpenQuery(TBarangDoc::SatuanSQL);
  ASSERT_EQ(satuan->RecordCount(), 1);
  EXPECT_EQ(satuan->AsString("satuan_konv"), "Box");
  EXPECT_EQ(satuan->AsString("satuan_asli"), "Pcs");
  EXPECT_EQ(satuan->AsFloat("jumlahasli"), 12);
  auto stok = OpenQuery(TBarangDoc::StokSQL + QString(" order by idgudang"));
  ASSERT_EQ(stok->RecordCount(), 2);
  EXPECT_EQ(stok->AsFloat("stok"), 0);
  stok->Next();
  EXPECT_EQ(stok->AsString("asalgudang"), "Belakang");
  EXPECT_EQ(stok->AsFloat("stok"), 7);
  EXPECT_FALSE(loaded.GudangBerstok(1));
  EXPECT_TRUE(loaded.GudangBerstok(2));

  // Edited: the empty warehouse moves, a conversion is replaced and a price is cleared.
  loaded.SetGudang(1, 3, "Gudang Besar");
  loaded.SetKonversi(2, 3, "Dus", 1, "Pcs");
  loaded.SetJumlahAsli(3, 24);
  loaded.SetHargaJual(3, QVariant());
  TBarangHeader edited = h;
  edited.nama = "Kopi Tubruk";
  edited.barcode.clear();
  loaded.Save(edited);
  EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='KP1'").toString(), "Kopi Tubruk");
  EXPECT_TRUE(GetSQLValue("select Barcode from barang where kodebarang='KP1'").isNull());
  EXPECT_EQ(GetSQLValue("select group_concat(idgudang order by idgudang) from barang_stok where kodebarang='KP1'").toString(),
            "2,3");
  EXPECT_EQ(GetSQLValue("select group_concat(concat(idsatuan_konv, ':', cast(jumlahasli as signed))) from barang_satuan "
                        "where kodebarang='KP1'").toString(), "3:24");
  EXPECT_EQ(GetSQLValue("select group_concat(idharga) from barang_harga where kodebarang='KP1'").toString(), "1");
  ExecSQL("delete from kartu_stok");
}

TEST_F(BarangDocTest, RefusedFieldsAndConversionsWriteNothing) {
  struct TCase {
    const char *name;
    void (*spoil)(TBarangHeader &);
    const char *message;
  };
  const TCase cases[] = {
    {"no code", [](TBarangHeader &h) { h.kodebarang = "  "; }, "Kode harus diisi"},
    {"no name", [](TBarangHeader &h) { h.nama.clear(); }, "Nama harus diisi"},
    {"no type", [](TBarangHeader &h) { h.tipe.clear(); }, "Tipe harus diisi"},
    {"no category", [](TBarangHeader &h) { h.idkategori = QVariant(); }, "Kategori harus diisi"},
    {"no unit", [](TBarangHeader &h) { h.idsatuan = QVariant(); }, "Satuan harus diisi"},
  };
  TBarangDoc doc;
  for (const TCase &c : cases) {
    doc.New();
    fill(doc);
    TBarangHeader h = header("KP2");
    c.spoil(h);
    try {
      doc.Save(h);
      ADD_FAILURE() << c.name << " saved";
    } catch (const EOvError &e) {
      EXPECT_EQ(e.message(), c.message) << c.name;
    }
  }

  // A conversion that holds no base units.
  doc.New();
  fill(doc);
  doc.SetKonversi({}, 3, "Dus", 1, "Pcs");
  doc.SetJumlahAsli(3, 0);
  try {
    doc.Save(header("KP2"));
    ADD_FAILURE() << "saved a conversion of 0";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Qty asli satuan konversi harus lebih dari 0");
  }
  EXPECT_TRUE(doc.IsNew());
  for (const char *table : ItemTables) EXPECT_EQ(rowsOf(table, "KP2"), 0) << table;

  // Without multiple units the conversions are neither checked nor written.
  TBarangHeader single = header("KP2");
  single.multisatuan = false;
  doc.Save(single);
  EXPECT_EQ(rowsOf("barang", "KP2"), 1);
  EXPECT_EQ(rowsOf("barang_satuan", "KP2"), 0);
}

TEST_F(BarangDocTest, SaveFailingHalfWayLeavesNothing) {
  TBarangDoc doc;
  doc.New();
  fill(doc);
  doc.SetGudang({}, 99, "Tidak ada");  // no such warehouse: fails after the item and its prices
  EXPECT_THROW(doc.Save(header("KP3")), EDatabaseError);
  for (const char *table : ItemTables) EXPECT_EQ(rowsOf(table, "KP3"), 0) << table;
  EXPECT_TRUE(doc.IsNew());
  EXPECT_EQ(count("select count(*) from barang_hargatemp where hargajual is not null"), 2);  // still there to fix

  // Fixed, it saves; a failing edit of the stored item leaves it as it was.
  doc.SetGudang(99, 3, "Gudang Besar");
  doc.Save(header("KP3"));
  EXPECT_EQ(rowsOf("barang_stok", "KP3"), 3);
  doc.Load("KP3");
  TBarangHeader h = doc.Header();
  h.nama = "Diganti";
  ExecSQL("truncate barang_hargatemp");
  doc.SetGudang({}, 99, "Tidak ada");
  EXPECT_THROW(doc.Save(h), EDatabaseError);
  EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='KP3'").toString(), "Kopi KP3");
  EXPECT_EQ(rowsOf("barang_harga", "KP3"), 2);
  EXPECT_EQ(rowsOf("barang_stok", "KP3"), 3);
}

TEST_F(BarangDocTest, CodeOfAnItemInUseCannotChange) {
  TBarangDoc doc;
  // Each kind of row that keeps an item's code: a document line and a stock-card row.
  const std::pair<const char *, const char *> uses[] = {
    {"KP4", "insert into jualdetail (nonota, nourut, kodebarang, qty, idsatuan) values ('JP0000004', 1, 'KP4', 2, 1)"},
    {"KP5", "insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, "
            "jenistransaksi) values ('KP5', 1, 1, 'BL0000005', '2024-01-02', 3, 0, 2)"},
  };
  for (const auto &[kode, use] : uses) {
    savedItem(doc, kode);
    ExecSQL(use);
    doc.Load(kode);
    TBarangHeader h = doc.Header();
    h.kodebarang = QString(kode) + "B";
    try {
      doc.Save(h);
      ADD_FAILURE() << kode << " renamed";
    } catch (const EOvError &e) {
      EXPECT_EQ(e.message(), "Kode produk tidak dapat diubah karena sudah digunakan dalam transaksi");
    }
    for (const char *table : ItemTables) {
      EXPECT_GT(rowsOf(table, kode), 0) << kode << " " << table;
      EXPECT_EQ(rowsOf(table, h.kodebarang), 0) << h.kodebarang.toStdString() << " " << table;
    }
    // Other changes of the item in use still save.
    h.kodebarang = kode;
    h.nama = "Masih dipakai";
    doc.Save(h);
    EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang=" + QuoteText(kode)).toString(), "Masih dipakai");
  }

  // Unused, the item and all its rows take the new code.
  savedItem(doc, "KP6");
  doc.Load("KP6");
  TBarangHeader h = doc.Header();
  h.kodebarang = "KP7";
  doc.Save(h);
  EXPECT_EQ(doc.OldKode(), "KP7");
  for (const char *table : ItemTables) {
    EXPECT_EQ(rowsOf(table, "KP6"), 0) << table;
    EXPECT_GT(rowsOf(table, "KP7"), 0) << table;
  }
  ExecSQL("delete from jualdetail");
  ExecSQL("delete from kartu_stok");
}

// Item barcodes: a barcode another item has is refused naming that item (and nothing is written),
// a 13-digit code with a wrong check digit is worth a warning, and an item without a barcode gets
// an in-store EAN-13 that is valid and unused.
TEST_F(BarangDocTest, BarcodesAreUniqueCheckedAndGeneratedInStore) {
  TBarangDoc doc;
  savedItem(doc, "BC1");
  TBarangHeader twin = header("BC2");
  twin.barcode = "899BC1";
  fill(doc);
  try {
    doc.Save(twin);
    ADD_FAILURE() << "a second item with barcode 899BC1 was saved";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Barcode 899BC1 sudah dipakai oleh produk BC1 - Kopi BC1");
  }
  for (const char *table : ItemTables) EXPECT_EQ(rowsOf(table, "BC2"), 0) << table;
  // The item keeps its own barcode when saved again.
  doc.Load("BC1");
  EXPECT_NO_THROW(doc.Save(doc.Header()));

  struct TCase { const char *barcode; bool warned; };
  for (const TCase &c : std::initializer_list<TCase>{{"4006381333931", false}, {"4006381333932", true},
                                                     {" 4006381333932 ", true}, {"899BC1", false},
                                                     {"96385075", false}, {"", false}})
    EXPECT_EQ(!TBarangDoc::BarcodeCheckWarning(c.barcode).isEmpty(), c.warned) << c.barcode;

  QStringList generated;
  for (const char *kode : {"BC3", "BC4"}) {
    TBarangHeader h = header(kode);
    h.barcode = TBarangDoc::NewInStoreBarcode();
    generated << h.barcode;
    doc.New();
    fill(doc);
    doc.Save(h);
  }
  for (const QString &code : generated) {
    EXPECT_TRUE(HasValidEanCheckDigit(code)) << code.toStdString();
    EXPECT_EQ(code.size(), 13);
    EXPECT_TRUE(code.startsWith('2'));
    EXPECT_EQ(count("select count(*) from barang where Barcode=" + QuoteText(code)), 1);
  }
  EXPECT_NE(generated[0], generated[1]);
  EXPECT_EQ(generated[0], "2000000000008");
}
