// Barcodes of the shop's scale: reading them (a table of codes and formats), and at the till, scanned
// into its code box: a weighed item booked by its weight, a priced one by the quantity giving that
// price, a misread refused, and an item's own barcode that looks like a scale code kept as that item.
#include "data/EanCode.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "pos/ScaleBarcode.h"
#include "tests/pos/TillPayment.h"
#include "tests/pos/TillWindow.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

TEST(EanCode, CheckDigits) {
  struct TCase { const char *code; bool valid; };
  for (const TCase &c : std::initializer_list<TCase>{
         {"4006381333931", true}, {"4006381333932", false},  // EAN-13
         {"96385074", true}, {"96385075", false},            // EAN-8
         {"036000291452", true}, {"036000291453", false},    // UPC-A
         {"2012345012356", true}, {"400638133393", false},   // 12 digits that are no UPC-A
         {"40063813339a1", false}, {"", false}, {"123", false}}) {
    EXPECT_EQ(HasValidEanCheckDigit(c.code), c.valid) << c.code;
  }
  EXPECT_EQ(EanCheckDigit("200000000001"), 5);
  EXPECT_EQ(EanCheckDigit("20000x000001"), -1);
}

TEST(ScaleCode, ReadAsTheFormatSays) {
  TScaleFormat weight;  // 20-29, 5 digits of item code, weight in grams
  TScaleFormat price = weight;
  price.value = TScaleFormat::Price;
  TScaleFormat shortCode = weight;
  shortCode.itemDigits = 4;
  TScaleFormat narrow = weight;
  narrow.prefixFrom = 21;
  narrow.prefixTo = 22;
  struct TCase {
    const char *code;
    const TScaleFormat &format;
    bool isScale;
    bool error;
    const char *item;
    double kg, price;
  };
  for (const TCase &c : std::initializer_list<TCase>{
         {"2012345012356", weight, true, false, "12345", 1.235, 0},
         {" 2012345012356 ", weight, true, false, "12345", 1.235, 0},   // as a scanner may send it
         {"2912345012359", weight, true, false, "12345", 1.235, 0},     // the last prefix of the range
         {"2012345012357", weight, true, true, "", 0, 0},               // misread: wrong check digit
         {"2012345000001", weight, true, true, "12345", 0, 0},          // nothing weighed
         {"2012345150003", price, true, false, "12345", 0, 15000},
         {"2012340012351", shortCode, true, false, "1234", 1.235, 0},
         {"2012345012356", narrow, false, false, "", 0, 0},             // prefix outside the shop's range
         {"1912345012356", weight, false, false, "", 0, 0},
         {"4006381333931", weight, false, false, "", 0, 0},             // an ordinary EAN-13
         {"201234501235", weight, false, false, "", 0, 0},              // 12 digits
         {"20123450123a6", weight, false, false, "", 0, 0}}) {
    SCOPED_TRACE(c.code);
    const TScaleCode s = ParseScaleCode(c.code, c.format);
    EXPECT_EQ(s.isScale, c.isScale);
    EXPECT_EQ(!s.error.isEmpty(), c.error) << s.error.toStdString();
    if (c.error) continue;
    EXPECT_EQ(s.itemCode, c.item);
    EXPECT_DOUBLE_EQ(s.weightKg, c.kg);
    EXPECT_DOUBLE_EQ(s.price, c.price);
  }
  TScaleFormat bad = weight;
  bad.itemDigits = 9;
  EXPECT_FALSE(bad.Problem().isEmpty());
  EXPECT_FALSE(ParseScaleCode("2012345012356", bad).isScale);
  EXPECT_DOUBLE_EQ(ScaleQuantityForPrice(15000, 30000), 0.5);
  EXPECT_DOUBLE_EQ(ScaleQuantityForPrice(10000, 30000), 0.333);
  EXPECT_DOUBLE_EQ(ScaleQuantityForPrice(10000, 0), 0);
}

// A till over a shop selling Daging (item code 12345) by the kg at 30 000, 10 kg in stock, and Roti
// whose own barcode 2011111000009 has a scale code's shape.
class ScaleAtTill : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'KG', 'Kg'), (2, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan) values ('12345', '', 'Daging Sapi', 1), "
            "('RT01', '2011111000009', 'Roti Tawar', 2)");
    ExecSQL("insert into barang_stok values ('12345', 1), ('RT01', 1)");
    ExecSQL("insert into barang_harga values ('12345', 1, 30000, 1), ('RT01', 1, 12000, 2)");
  }
  void SetUp() override {
    for (const char *t : {"kartu_stok", "jualdetail", "jual"}) ExecSQL(QString("delete from ") + t);
    ExecSQL("delete from setting where nama='timbangan'");
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) values "
            "('12345', 1, 1, 'BL0000001', now(), 10, 2), ('RT01', 1, 1, 'BL0000001', now(), 5, 2)");
    LogInAdministrator();
    form = OpenTill(true);
  }
  void TearDown() override { CloseTill(form); }
  void scan(const QString &code) { ScanOnTill(form, code); }
  QPointer<TfrmPenjualanPOS> form;
  TPresenterScope messages;
};

TEST_F(ScaleAtTill, WeighedItemIsBookedByItsWeightAtThePricePerKg) {
  scan("2012345012356");
  ASSERT_EQ(Parts(form).qryTemp->RecordCount(), 1) << messages->last().toStdString();
  EXPECT_EQ(Parts(form).qryTemp->AsString("kodebarang"), "12345");
  EXPECT_DOUBLE_EQ(Parts(form).qryTemp->AsFloat("qty"), 1.235);
  EXPECT_DOUBLE_EQ(Parts(form).qryTemp->AsFloat("hargajual"), 30000);
  EXPECT_DOUBLE_EQ(Parts(form).edtTotal->Value(), 37050);
  // The line shows the weight as the grid formats quantities.
  EXPECT_EQ(Parts(form).dbgTemp->model()->index(0, 1).data().toString(), "1,235");
  Parts(form).edtBayar->setFocus();
  QTest::keyClicks(Parts(form).edtBayar, "40000");  // cash
  PayOnTill(Parts(form).edtKode);
  auto card = OpenQuery("select stok_out, harga_out from kartu_stok where kodebarang='12345' and jenistransaksi=1");
  ASSERT_EQ(card->RecordCount(), 1) << messages->last().toStdString();
  EXPECT_DOUBLE_EQ(card->AsFloat("stok_out"), 1.235);
  auto line = OpenQuery("select qty, hargajual from jualdetail");
  ASSERT_EQ(line->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(line->AsFloat("qty"), 1.235);
  EXPECT_DOUBLE_EQ(line->AsFloat("hargajual"), 30000);
}

TEST_F(ScaleAtTill, MisreadIsRefusedAndTheItemsOwnBarcodeWins) {
  scan("2012345012357");
  EXPECT_TRUE(messages->last().contains("salah terbaca")) << messages->last().toStdString();
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  EXPECT_EQ(Parts(form).edtKode->text(), "");
  // A scale code naming an item the shop does not have.
  scan("2099999012352");
  EXPECT_EQ(messages->last(), "Kode barang 99999 dari barcode timbangan tidak ada!");
  EXPECT_EQ(Parts(form).qryTemp->RecordCount(), 0);
  messages->clear();
  scan("2011111000009");
  ASSERT_EQ(Parts(form).qryTemp->RecordCount(), 1) << messages->last().toStdString();
  EXPECT_EQ(Parts(form).qryTemp->AsString("kodebarang"), "RT01");
  EXPECT_DOUBLE_EQ(Parts(form).qryTemp->AsFloat("qty"), 1);
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(ScaleAtTill, PricedCodeGivesTheQuantityOfThatPrice) {
  TScaleFormat priced;
  priced.value = TScaleFormat::Price;
  WriteScaleFormat(priced);
  EXPECT_EQ(ReadScaleFormat().value, TScaleFormat::Price);
  scan("2012345150003");  // 15 000 of meat at 30 000 a kg
  ASSERT_EQ(Parts(form).qryTemp->RecordCount(), 1) << messages->last().toStdString();
  EXPECT_DOUBLE_EQ(Parts(form).qryTemp->AsFloat("qty"), 0.5);
  EXPECT_DOUBLE_EQ(Parts(form).edtTotal->Value(), 15000);
}
