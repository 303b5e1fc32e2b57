// The item editor and catalogue on the real schema: an item with a barcode, two units, prices and
// two warehouses is created, found, shown, edited and deleted; saves and deletes are all or nothing.
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/NumberEdit.h"
#include "master/BarangUnit.h"
#include "master/CariBarangUnit.h"
#include "master/TambahBarangUnit.h"
#include "tests/master/MasterTestHelpers.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <tuple>
#include <gtest/gtest.h>

namespace {

int count(const QString &sql) { return GetSQLValue(sql).toInt(); }

// The next lookup picks its first row (the keyword has narrowed it).
void PickNext() {
  // Arms the next modal window rather than opening one, so it is called before the click that
  // opens a lookup; the handler treats that window as a TfrmData and triggers its "_Pilih" action
  // to take the current row.
  WhenModal([](QWidget *modal) { Child<QAction>(static_cast<TfrmData *>(modal), "_Pilih")->trigger(); });
}

// Finds the column by field name and writes through the grid's model with the edit role, the way a
// cell editor would, so the grid's own commit path runs.
void SetCell(TDBGrid *grid, int row, const QString &field, const QVariant &value) {
  grid->Model()->setData(grid->Model()->index(row, grid->ColumnOfField(field)), value, Qt::EditRole);
  QCoreApplication::processEvents();  // the grid commits once its editor has closed
}

// The test database and its units (1 Pcs, 2 Box), warehouses (1 Toko, 2 Belakang) and the one
// category are shared by all tests of the suite, so each test saves under its own item code and
// barcode and removes the stock-card rows it adds.
class BarangTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs'), (2, 'BOX', 'Box')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko'), (2, 'Belakang')");
    ExecSQL("insert into kategori (idkategori, tipe, KodeKategori, kategori) values (1, 'Barang', 'MKN', 'Makanan')");
  }
  // Every test starts with all rights, so refusals seen below come from the data rather than from
  // the user's rights.
  void SetUp() override { GiveAllRights(); }
  // Resets the user and then delivers pending deferred deletes, so widgets scheduled with
  // deleteLater are destroyed before the next test runs.
  void TearDown() override {
    CurrentUser = TUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // GL001, barcode 8991001, base unit Pcs, a box of 12, level 1 at 12000 per box, level 3 at 900
  // without a unit, cost 5000, stored in both warehouses.
  static void createGula(TfrmTambahBarang &e) {
    // A new item with no source row; the rest fills the four tabs in order, each lookup armed by
    // PickNext just before it opens.
    e.Open(nullptr, true);
    auto *pgcBarang = Child<QTabWidget>(&e, "pgcBarang");
    auto *dbgHarga = Child<TDBGrid>(&e, "dbgHarga");
    Child<QLineEdit>(&e, "edtkodebarang")->setText("GL001");
    Child<QLineEdit>(&e, "edtbarcode")->setText("8991001");
    Child<QComboBox>(&e, "edttipe")->setCurrentText("Barang");
    Child<QLineEdit>(&e, "edtnama")->setText("Gula Pasir");
    PickNext();
    // The suite holds one category, so the armed lookup can only pick Makanan (idkategori 1).
    e.btnCariKategoriClick();
    PickNext();
    Child<QLineEdit>(&e, "edtSatuan")->setText("pcs");
    // The keyword "pcs" narrows the unit lookup so its first row is Pcs, which becomes the base
    // unit.
    e.btnCariSatuanClick();
    // Multiple units are switched on before the conversion tab is filled; without it the
    // conversions are neither checked nor written.
    Child<QCheckBox>(&e, "dbchkmultisatuan")->setChecked(true);
    Child<TNumberEdit>(&e, "edtHargaPokok")->SetValue(5000);
    pgcBarang->setCurrentIndex(2);
    PickNext();
    // Adds a conversion row for Box; the next line says one box holds 12 of the base unit.
    e.PilihSatuan("box", NSatuanTarget::stKonversiBaru);
    SetCell(Child<TDBGrid>(&e, "dbgSatuan"), 0, "jumlahasli", 12);
    pgcBarang->setCurrentIndex(1);
    // The row count is checked before the grid writes to rows 0 and 2, so a changed price list
    // fails here rather than writing to a missing row.
    ASSERT_EQ(Child<TOvDataSet>(&e, "qryHarga")->RecordCount(), 16);
    SetCell(dbgHarga, 0, "hargajual", 12000);
    SetCell(dbgHarga, 2, "hargajual", 900);
    // The price grid's current row decides which level PilihSatuan sets, so moving to row 0 gives
    // level 1 the Box unit while level 3 keeps none and is stored per Pcs.
    Child<TOvDataSet>(&e, "qryHarga")->MoveTo(0);
    PickNext();
    e.PilihSatuan("box", NSatuanTarget::stHarga);
    pgcBarang->setCurrentIndex(3);
    for (const char *gudang : {"toko", "belakang"}) {
      PickNext();
      e.PilihGudang(gudang, true);
    }
  }
};

}  // namespace

TEST_F(BarangTest, ItemIsCreatedFoundShownEditedAndDeleted) {
  TPresenterScope messages;
  {
    TfrmTambahBarang editor;
    createGula(editor);
    // Answers No to the question asked after a new item is saved, so the editor closes accepted
    // instead of starting another item.
    messages->answers = {false};  // no next item: the editor closes
    editor.btnSimpanClick();
    EXPECT_EQ(messages->last(), "Data telah disimpan.\r\nTambah produk berikutnya?");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
  }
  EXPECT_EQ(count("select count(*) from barang_harga where kodebarang='GL001'"), 2);
  EXPECT_EQ(count("select idsatuan from barang_harga where kodebarang='GL001' and idharga=3"), 1);  // base unit
  EXPECT_EQ(count("select jumlahasli from barang_satuan where kodebarang='GL001' and idsatuan_konv=2"), 12);
  EXPECT_EQ(count("select count(*) from barang_stok where kodebarang='GL001'"), 2);
  // The item is found both by its code and by its barcode.
  for (const QString &key : {QString("GL001"), QString("8991001")}) EXPECT_EQ(GetBarang(key).kodebarang, "GL001");

  // 30 in Toko and 6 in Belakang; the catalogue below shows 30 + 6 = 36 as the total stock and 30
  // on the first stock row.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, jenistransaksi) "
          "values ('GL001', 1, 1, 'BL0000001', '2024-01-02', 30, 0, 2), ('GL001', 2, 1, 'BL0000001', '2024-01-02', 6, 0, 2)");
  std::unique_ptr<TfrmDataBarang> list(OpenShown(new TfrmDataBarang(qApp)));
  ASSERT_TRUE(list->qryDaftar->Locate("kodebarang", "GL001"));
  EXPECT_DOUBLE_EQ(list->qryDaftar->AsFloat("hargajual"), 1000);  // 12000 per box of 12
  EXPECT_DOUBLE_EQ(list->qryDaftar->AsFloat("totalstok"), 36);
  EXPECT_EQ(Child<TOvDataSet>(&*list, "qryStok")->RecordCount(), 2);
  EXPECT_DOUBLE_EQ(Child<TOvDataSet>(&*list, "qryStok")->AsFloat("stok"), 30);

  // Edited without visiting the price tab: the cost price and the rows stay.
  {
    TfrmTambahBarang editor;
    // Opens the row the list is positioned on, in edit mode.
    editor.Open(list->qryDaftar, false);
    EXPECT_EQ(Child<QLineEdit>(&editor, "edtKategori")->text(), "Makanan");
    Child<QLineEdit>(&editor, "edtnama")->setText("Gula Pasir 1kg");
    messages->clear();
    editor.btnSimpanClick();
    // Only the saved notice appears: an edit asks no question about a next item.
    ASSERT_EQ(messages->messages.size(), 1u);  // a change is saved and the editor closes
    EXPECT_EQ(messages->messages[0], std::make_pair(NMessageKind::mkInfo, QString("Data telah disimpan.")));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
  }
  EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='GL001'").toString(), "Gula Pasir 1kg");
  EXPECT_EQ(count("select hargapokok from barang where kodebarang='GL001'"), 5000);
  EXPECT_EQ(count("select count(*) from barang_harga where kodebarang='GL001'"), 2);
  EXPECT_EQ(count("select count(*) from barang_stok where kodebarang='GL001'"), 2);

  // Used on the stock card: the delete is refused and every row stays.
  list->RefreshAll();
  ASSERT_TRUE(list->qryDaftar->Locate("kodebarang", "GL001"));
  messages->clear();
  // The item has stock-card rows from above, so the delete is refused with a message and nothing
  // is removed.
  Child<QAction>(&*list, "_Delete")->trigger();
  EXPECT_EQ(messages->last(), "Data sudah digunakan, jadi tidak bisa dihapus");
  for (const char *table : {"barang", "barang_harga", "barang_satuan", "barang_stok"})
    EXPECT_GT(count(QString("select count(*) from %1 where kodebarang='GL001'").arg(table)), 0) << table;

  // Unused again: everything of the item goes.
  ExecSQL("delete from kartu_stok where kodebarang='GL001'");
  Child<QAction>(&*list, "_Delete")->trigger();
  for (const char *table : {"barang", "barang_harga", "barang_satuan", "barang_stok"})
    EXPECT_EQ(count(QString("select count(*) from %1 where kodebarang='GL001'").arg(table)), 0) << table;
  EXPECT_FALSE(list->qryDaftar->Locate("kodebarang", "GL001"));
}

// After a new item is saved, Yes to the question starts the next new item on empty fields.
TEST_F(BarangTest, SavingANewItemOffersTheNext) {
  TPresenterScope messages;
  TfrmTambahBarang editor;
  editor.show();
  createGula(editor);
  // A code and barcode of its own keep this item apart from those saved by other tests in the
  // shared database.
  Child<QLineEdit>(&editor, "edtkodebarang")->setText("GL009");
  Child<QLineEdit>(&editor, "edtbarcode")->setText("8991009");
  // Yes to the question keeps the editor open on a new, empty item, checked field by field below.
  messages->answers = {true};
  editor.btnSimpanClick();
  EXPECT_EQ(count("select count(*) from barang where kodebarang='GL009'"), 1);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(editor.Doc().IsNew());
  EXPECT_EQ(Child<QTabWidget>(&editor, "pgcBarang")->currentIndex(), 0);
  for (const char *name : {"edtkodebarang", "edtbarcode", "edtnama", "edtKategori", "edtSatuan"})
    EXPECT_TRUE(Child<QLineEdit>(&editor, name)->text().isEmpty()) << name;
  EXPECT_EQ(Child<TNumberEdit>(&editor, "edtHargaPokok")->Value(), 0);
  EXPECT_TRUE(editor.Kategori().isNull());
  EXPECT_EQ(editor.focusWidget(), Child<QLineEdit>(&editor, "edtkodebarang"));
  // The item is removed so it does not stay in the shared database for the tests that follow.
  HapusBarang("GL009");
}

TEST_F(BarangTest, FailedSaveLeavesTheItemAsItWas) {
  TPresenterScope messages;
  {
    TfrmTambahBarang editor;
    createGula(editor);
    Child<QLineEdit>(&editor, "edtkodebarang")->setText("GL002");
    Child<QLineEdit>(&editor, "edtbarcode")->setText("8991002");
    editor.btnSimpanClick();
  }
  std::unique_ptr<TfrmDataBarang> list(OpenShown(new TfrmDataBarang(qApp)));
  ASSERT_TRUE(list->qryDaftar->Locate("kodebarang", "GL002"));
  TfrmTambahBarang editor;
  editor.Open(list->qryDaftar, false);
  Child<QLineEdit>(&editor, "edtnama")->setText("Diganti");
  // The scratch prices are emptied and a row for warehouse 99, which does not exist, is added, so
  // the save fails after the item row is written; the stored name and rows checked below show that
  // none of it was kept.
  ExecSQL("truncate barang_hargatemp");
  ExecSQL("insert into barang_stoktemp (idgudang, asalgudang) values (99, 'Tidak ada')");  // no such warehouse
  messages->clear();
  // The failure is expected here; the click runs wrapped so the error it raises does not end the
  // test.
  RunGuarded([&] { editor.btnSimpanClick(); });
  EXPECT_NE(messages->last(), "Data telah disimpan.");
  EXPECT_EQ(GetSQLValue("select nama from barang where kodebarang='GL002'").toString(), "Gula Pasir");
  EXPECT_EQ(count("select count(*) from barang_harga where kodebarang='GL002'"), 2);
  EXPECT_EQ(count("select count(*) from barang_stok where kodebarang='GL002'"), 2);
}

TEST_F(BarangTest, EditorRefusesMissingFieldsAndEmptyConversions) {
  TPresenterScope messages;
  TfrmTambahBarang editor;
  editor.show();
  // The window is made active so the focus check after the tab change reads this editor's focused
  // field.
  QApplication::setActiveWindow(&editor);
  (void)QTest::qWaitForWindowActive(&editor);
  editor.Open(nullptr, true);
  Child<QLineEdit>(&editor, "edtkodebarang")->setText("X1");
  Child<QTabWidget>(&editor, "pgcBarang")->setCurrentIndex(1);  // leaving the first tab checks it
  EXPECT_EQ(messages->last(), "Nama harus diisi");
  EXPECT_EQ(Child<QTabWidget>(&editor, "pgcBarang")->currentIndex(), 0);
  // The refused tab change also puts the cursor on the missing name.
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&editor, "edtnama"));

  // The same editor is filled again, then given a conversion of 0 base units and no barcode, so
  // the conversion is the only thing left to refuse.
  createGula(editor);
  Child<QLineEdit>(&editor, "edtkodebarang")->setText("GL003");
  Child<QLineEdit>(&editor, "edtbarcode")->setText("");
  SetCell(Child<TDBGrid>(&editor, "dbgSatuan"), 0, "jumlahasli", 0);
  messages->clear();
  RunGuarded([&] { editor.btnSimpanClick(); });
  EXPECT_EQ(messages->last(), "Qty asli satuan konversi harus lebih dari 0");
  EXPECT_EQ(count("select count(*) from barang where kodebarang='GL003'"), 0);
}

TEST_F(BarangTest, StorageHoldingStockKeepsItsWarehouse) {
  TPresenterScope messages;
  TfrmTambahBarang editor;
  editor.Open(nullptr, true);
  // A scratch warehouse row that holds 5 in stock; the view is refreshed so the editor sees it.
  ExecSQL("insert into barang_stoktemp (idgudang, asalgudang, stok) values (1, 'Toko', 5)");
  RefreshData(Child<TOvDataSet>(&editor, "qryStok"), 2);
  editor.PilihGudang("belakang", false);  // no lookup opens
  // The stocked warehouse stays the only scratch row: Belakang did not replace it.
  EXPECT_EQ(count("select idgudang from barang_stoktemp"), 1);
}

TEST_F(BarangTest, EditorRefusesNewCodeForAnItemInUse) {
  TPresenterScope messages;
  {
    TfrmTambahBarang editor;
    createGula(editor);
    Child<QLineEdit>(&editor, "edtkodebarang")->setText("GL004");
    Child<QLineEdit>(&editor, "edtbarcode")->setText("8991004");
    editor.btnSimpanClick();
  }
  // One stock-card row is enough to make GL004 in use, so its code may no longer change.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, stok_out, jenistransaksi) "
          "values ('GL004', 1, 1, 'BL0000004', '2024-01-02', 5, 0, 2)");
  std::unique_ptr<TfrmDataBarang> list(OpenShown(new TfrmDataBarang(qApp)));
  ASSERT_TRUE(list->qryDaftar->Locate("kodebarang", "GL004"));
  TfrmTambahBarang editor;
  editor.Open(list->qryDaftar, false);
  Child<QLineEdit>(&editor, "edtkodebarang")->setText("GL005");
  messages->clear();
  RunGuarded([&] { editor.btnSimpanClick(); });
  EXPECT_EQ(messages->last(), "Kode produk tidak dapat diubah karena sudah digunakan dalam transaksi");
  EXPECT_EQ(count("select count(*) from barang where kodebarang='GL005'"), 0);
  // Both warehouse rows are still stored under the old code.
  EXPECT_EQ(count("select count(*) from barang_stok where kodebarang='GL004'"), 2);
  ExecSQL("delete from kartu_stok where kodebarang='GL004'");
}

TEST_F(BarangTest, EditorTextBoxesTakeNoMoreThanTheItemRowHolds) {
  TfrmTambahBarang editor;
  editor.Open(nullptr, true);
  editor.show();
  // Each box with the number of characters typed and the number it keeps: 25 typed into the code
  // box leave 20, 55 typed into the barcode box leave 50, 60 typed into the name box leave 50.
  const std::tuple<QLineEdit *, int, int> boxes[] = {
    {Child<QLineEdit>(&editor, "edtkodebarang"), 25, 20},
    {Child<QLineEdit>(&editor, "edtbarcode"), 55, 50},
    {Child<QLineEdit>(&editor, "edtnama"), 60, 50}};
  for (const auto &[box, typed, kept] : boxes) {
    // Focus is given first so the simulated key presses land in this box.
    box->setFocus();
    QTest::keyClicks(box, QString(typed, 'x'));
    EXPECT_EQ(box->text().size(), kept) << box->objectName().toStdString();
  }
}
