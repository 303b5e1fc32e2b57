// Pictures of the master windows for review (saved only when VELMORA_SCREENSHOT_DIR is set).
#include "data/OvDBModule.h"
#include "framework/NumberEdit.h"
#include "master/BarangUnit.h"
#include "master/SupplierUnit.h"
#include "master/TambahBarangUnit.h"
#include "tests/master/MasterTestHelpers.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

// Builds a small catalogue with one posted purchase and one posted sale. It then takes pictures of
// the supplier window while editing, the item list with and without a keyword match, and three
// tabs of the item editor.
TEST(MasterScreenshots, SupplierWhileEditingCatalogueAndEditor) {
  CreateTestDatabase();
  GiveAllRights();
  // Collects the messages shown during the test. The closing check requires that none were shown.
  TPresenterScope messages;
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
  ExecSQL("insert into kategori (idkategori, tipe, KodeKategori, kategori) values (1, 'Barang', 'MKN', 'Makanan')");
  ExecSQL("insert into supplier (nama, penanggungjawab, alamat, telp) values "
          "('CV Sumber Rejeki', 'Hartono', 'Jl. Pasar Baru 12', '0274-512345'), ('PT Aneka Pangan', 'Lina', 'Jl. Magelang 8', '0274-600700')");
  ExecSQL("insert into barang (kodebarang, Barcode, nama, tipe, idkategori, idsatuan, hargapokok, berpajak) values "
          "('GL001', '8991001', 'Gula Pasir 1kg', 'Barang', 1, 1, 12000, 1), ('TH001', '8992002', 'Teh Celup', 'Barang', 1, 1, 3000, 0)");
  ExecSQL("insert into barang_harga values ('GL001', 1, 14000, 1), ('TH001', 1, 4000, 1)");
  ExecSQL("insert into gudang values (1, 'Toko'), (2, 'Gudang Belakang')");
  ExecSQL("insert into barang_stok (kodebarang, idgudang) values ('GL001', 1), ('GL001', 2), ('TH001', 1)");
  // Stock-card entries give GL001 24 in store 1 and 100 in store 2, and TH001 40 in store 1, all
  // under the same purchase number.
  ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in) values "
          "('GL001', 1, 1, 'BL0000001', '2026-12-01', 24), ('GL001', 2, 1, 'BL0000001', '2026-12-01', 100), "
          "('TH001', 1, 1, 'BL0000001', '2026-12-01', 40)");
  ExecSQL("insert into beli (nofaktur, idsupplier, tanggal, idgudang, posting) values ('BL0000001', 1, '2026-12-01', 1, 1)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, qty, idsatuan) values "
          "('BL0000001', 1, 'GL001', 24, 1), ('BL0000001', 2, 'TH001', 40, 1)");
  ExecSQL("insert into jual (nonota, tanggal, idgudang, posting) values ('JP0000001', '2026-12-02', 1, 1)");
  // A posted sale takes 2 GL001 out of store 1.
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, qty, idsatuan) values ('JP0000001', 1, 'GL001', 2, 1)");

  // OpenShown loads the rows and activates the window before it is resized and photographed. The
  // unique_ptr deletes it at the end of the test.
  std::unique_ptr<TfrmDataSupplier> supplier(OpenShown(new TfrmDataSupplier(qApp)));
  supplier->resize(1000, 560);
  // The picture is taken between _Edit and _CancelEdit, so it shows the window while a row is
  // being edited.
  Child<QAction>(&*supplier, "_Edit")->trigger();
  SaveScreenshot(supplier.get(), "supplier_editing");
  Child<QAction>(&*supplier, "_CancelEdit")->trigger();

  std::unique_ptr<TfrmDataBarang> catalogue(OpenShown(new TfrmDataBarang(qApp)));
  catalogue->resize(1200, 600);
  SaveScreenshot(catalogue.get(), "catalogue");
  // The keyword matches no item. tmrCariTimer is called by hand after each keyword change, before
  // the next picture.
  Child<QLineEdit>(&*catalogue, "edtKeyword")->setText("tidak ada barang ini");
  catalogue->tmrCariTimer();
  SaveScreenshot(catalogue.get(), "catalogue_no_match");
  // The keyword is cleared and the search rerun, so the editor below opens on the unfiltered list.
  Child<QLineEdit>(&*catalogue, "edtKeyword")->clear();
  catalogue->tmrCariTimer();

  TfrmTambahBarang editor;
  // The editor works on the catalogue's own list query.
  editor.Open(catalogue->qryDaftar, false);
  editor.show();
  SaveScreenshot(&editor, "editor_umum");
  // Tab index 1 gives the harga picture and index 4 the aktifitas picture. The first picture shows
  // the editor's opening tab.
  Child<QTabWidget>(&editor, "pgcBarang")->setCurrentIndex(1);
  SaveScreenshot(&editor, "editor_harga");
  Child<QTabWidget>(&editor, "pgcBarang")->setCurrentIndex(4);
  SaveScreenshot(&editor, "editor_aktifitas");
  // Any message shown during the run fails the test, and the last one is printed.
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
}
