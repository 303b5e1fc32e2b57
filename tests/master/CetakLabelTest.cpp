// Barcode labels: the catalogue's "Cetak Label" on the selected items, the labels placed on an A4
// sheet from the label asked for, every barcode read back from the printed PDF by a barcode reader
// to its item's code, one label per page on a roll, and labels as many as the stock.
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/OvDataSet.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportPreview.h"
#include "master/BarangUnit.h"
#include "master/CetakLabelUnit.h"
#include "tests/master/MasterTestHelpers.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What a barcode reader makes of one area (mm) of a page rendered at 300 dpi.
QString Decode(const QImage &page, const QRectF &mm, const QString &scratch) {
  const double px = 300 / 25.4;
  const QImage crop = page.copy(QRectF(mm.x() * px, mm.y() * px, mm.width() * px, mm.height() * px).toRect());
  const QString file = scratch + "/crop.png";
  crop.save(file);
  QProcess zbar;
  zbar.start("zbarimg", {"--raw", "-q", file});
  zbar.waitForFinished(30000);
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// The first page of a PDF as pdftoppm renders it at 300 dpi.
QImage RenderedPage(const QString &pdf, const QString &scratch) {
  QProcess p;
  p.start("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, scratch + "/page"});
  p.waitForFinished(60000);
  return QImage(scratch + "/page.png");
}

struct TLabelAt {
  QString code;
  QRectF barcode;
};

std::vector<TLabelAt> Barcodes(const TReportDocument &doc, int page) {
  std::vector<TLabelAt> found;
  for (const TRenderedItem &item : doc.pages[page].items)
    if (item.kind == NReportObjectKind::okBarcode) found.push_back({item.text, item.rect});
  return found;
}

}  // namespace

// Gula with an EAN-13, Teh without a barcode (its code goes on the label as Code 128), Kopi with an
// EAN-8; Gula has 2.5 in stock.
class CetakLabelTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pcs')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1, 'Toko')");
    ExecSQL("insert into kategori (idkategori, tipe, KodeKategori, kategori) values (1, 'Barang', 'MKN', 'Makanan')");
    ExecSQL("insert into barang (kodebarang, Barcode, nama, idsatuan, idkategori, tipe) values "
            "('GL01', '8991234567891', 'Gula Pasir 1 kg', 1, 1, 'Barang'), ('TH01', '', 'Teh Melati', 1, 1, 'Barang'), "
            "('KP01', '96385074', 'Kopi Bubuk', 1, 1, 'Barang')");
    ExecSQL("insert into barang_harga values ('GL01', 1, 15000, 1), ('TH01', 1, 5000, 1), ('KP01', 1, 12500, 1), "
            "('GL01', 2, 14000, 1)");
    ExecSQL("insert into barang_stok values ('GL01', 1), ('TH01', 1), ('KP01', 1)");
    ExecSQL("insert into kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, jenistransaksi) "
            "values ('GL01', 1, 1, 'BL0000001', now(), 2.5, 2)");
  }
  void SetUp() override { GiveAllRights(); }
  void TearDown() override { CurrentUser = TUser(); }
  void choose(TfrmCetakLabel &d, const QString &title) {
    auto *cmbLabel = Child<QComboBox>(&d, "cmbLabel");
    const int i = cmbLabel->findText(title);
    ASSERT_GE(i, 0) << title.toStdString();
    cmbLabel->setCurrentIndex(i);
  }
  QTemporaryDir scratch;
  TPresenterScope messages;
};

TEST_F(CetakLabelTest, CatalogueOpensTheDialogForTheSelectedItems) {
  std::unique_ptr<TfrmDataBarang> list(OpenShown(new TfrmDataBarang(qApp)));
  ASSERT_EQ(list->qryDaftar->RecordCount(), 3);
  // Two rows picked with Ctrl held.
  auto *grid = Child<TDBGrid>(&*list, "dbgDaftar");
  grid->selectionModel()->clearSelection();
  for (int row : {0, 2})
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(row, 1)).center());
  QString shown;
  QStringList stocks;
  WhenModal([&](QWidget *modal) {
    auto *d = qobject_cast<TfrmCetakLabel *>(modal);
    ASSERT_NE(d, nullptr);
    shown = Child<QLabel>(d, "lblProduk")->text();
    auto *cmbLabel = Child<QComboBox>(d, "cmbLabel");
    for (int i = 0; i < cmbLabel->count(); ++i) stocks << cmbLabel->itemText(i);
    d->resize(480, d->height());
    SaveScreenshot(d, "cetak-label-dialog");
    QTest::mouseClick(Child<QPushButton>(d, "btnTutup"), Qt::LeftButton);
  });
  QTest::mouseClick(Child<QToolButton>(list.get(), "btnCetakLabel"), Qt::LeftButton);
  EXPECT_EQ(shown, "2 produk dipilih");
  EXPECT_TRUE(stocks.contains("Label A4 3 x 8 (70 x 36 mm)")) << stocks.join(" | ").toStdString();
  EXPECT_TRUE(stocks.contains("Label rol 38 x 25 mm"));
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
}

TEST_F(CetakLabelTest, SheetFromTheLabelAskedForAndEveryBarcodeReadsBack) {
  TfrmCetakLabel d({{"GL01"}, {"TH01"}, {"KP01"}}, false);
  choose(d, "Label A4 3 x 8 (70 x 36 mm)");
  Child<QSpinBox>(&d, "spnSalinan")->setValue(2);
  EXPECT_TRUE(Child<QSpinBox>(&d, "spnMulai")->isEnabled());
  EXPECT_EQ(Child<QSpinBox>(&d, "spnMulai")->maximum(), 24);
  Child<QSpinBox>(&d, "spnMulai")->setValue(5);  // the first four labels of the sheet are used already
  const TReportDocument doc = d.Document();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(doc.pageSize, QSizeF(210, 297));
  const auto labels = Barcodes(doc, 0);
  ASSERT_EQ(labels.size(), 6u);
  const QStringList codes{"8991234567891", "8991234567891", "TH01", "TH01", "96385074", "96385074"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const int slot = 4 + i;  // label 5 onwards, left to right, top to bottom
    EXPECT_EQ(labels[i].code, codes[i]);
    EXPECT_NEAR(labels[i].barcode.x(), slot % 3 * 70 + 4, 0.01);
    EXPECT_NEAR(labels[i].barcode.y(), 4.5 + slot / 3 * 36 + 13.52, 0.01);
  }

  const QString pdf = scratch.filePath("label.pdf");
  ExportReportPdf(doc, pdf, "Label");
  const QImage page = RenderedPage(pdf, scratch.path());
  ASSERT_FALSE(page.isNull());
  if (!QStandardPaths::findExecutable("zbarimg").isEmpty()) {
    for (const TLabelAt &l : labels)
      EXPECT_EQ(Decode(page, l.barcode.adjusted(-4, -2, 4, 2), scratch.path()), l.code);
  } else {
    ADD_FAILURE() << "zbarimg (zbar-tools) is not installed";
  }
  // Nothing is printed on the four labels skipped.
  const double px = 300 / 25.4;
  const QImage skipped = page.copy(QRectF(0, 4.5 * px, 210 * px, 36 * px).toRect());
  EXPECT_EQ(skipped.convertToFormat(QImage::Format_Grayscale8).constScanLine(skipped.height() / 2)[int(20 * px)], 255);

  TReportPreview preview;
  preview.resize(700, 900);
  preview.SetDocument(doc);
  preview.show();
  SaveScreenshot(&preview, "label-sheet");
}

TEST_F(CetakLabelTest, RollPrintsOneLabelPerPageAndStockCountsWholeUnits) {
  TfrmCetakLabel d({{"GL01"}, {"TH01"}, {"KP01"}}, false);
  choose(d, "Label rol 38 x 25 mm");
  EXPECT_FALSE(Child<QSpinBox>(&d, "spnMulai")->isEnabled());
  Child<QRadioButton>(&d, "rbStok")->setChecked(true);  // Gula 2.5 in stock: two labels; the others have none
  TReportDocument doc = d.Document();
  ASSERT_EQ(doc.pageCount(), 2);
  EXPECT_EQ(doc.pageSize, QSizeF(38, 25));
  const QString pdf = scratch.filePath("rol.pdf");
  ExportReportPdf(doc, pdf, "Label");
  const QImage page = RenderedPage(pdf, scratch.path());
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(Decode(page, QRectF(0, 0, 38, 25), scratch.path()), "8991234567891");
  // The price level chosen is the price printed.
  Child<QSpinBox>(&d, "spnLevelHarga")->setValue(2);
  QStringList texts;
  const TReportDocument level2 = d.Document();
  for (const TRenderedItem &i : level2.pages[0].items) texts << i.text;
  EXPECT_TRUE(texts.contains("Rp 14.000 / Pcs")) << texts.join(" | ").toStdString();
  // No stock anywhere: said, nothing printed.
  TfrmCetakLabel none({{"TH01"}}, false);
  Child<QRadioButton>(&none, "rbStok")->setChecked(true);
  EXPECT_THROW(none.Document(), EOvError);
}

// A purchase of 2 boxes of 12 Teh and 3 Gula: 24 and 3 labels, in the order of its lines.
TEST_F(CetakLabelTest, PurchaseGivesOneLabelPerBaseUnitReceived) {
  ExecSQL("insert into satuan (idsatuan, kode, satuan) values (2, 'BOX', 'Box')");
  ExecSQL("insert into barang_satuan values ('TH01', 1, 2, 12, 1)");
  ExecSQL("insert into belidetail (nofaktur, nourut, kodebarang, qty, idsatuan) values "
          "('BL0000009', 1, 'TH01', 2, 2), ('BL0000009', 2, 'GL01', 3, 1)");
  const QList<TLabelItem> items = PurchaseLabelItems("BL0000009");
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].kodebarang, "TH01");
  EXPECT_DOUBLE_EQ(items[0].quantity, 24);
  EXPECT_EQ(items[1].kodebarang, "GL01");
  EXPECT_DOUBLE_EQ(items[1].quantity, 3);
  TfrmCetakLabel d(items, true);
  EXPECT_TRUE(Child<QRadioButton>(&d, "rbDiterima")->isChecked());
  choose(d, "Label A4 4 x 10 (48 x 27 mm)");
  EXPECT_EQ(Barcodes(d.Document(), 0).size(), 27u);
  Child<QRadioButton>(&d, "rbSalinan")->setChecked(true);  // one label per line
  EXPECT_EQ(Barcodes(d.Document(), 0).size(), 2u);
}
