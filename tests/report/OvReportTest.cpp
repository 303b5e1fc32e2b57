// TOvReport over data sets of small literal queries: variables, preview embedded and modal,
// printing without a printer, the designer, and the exports.
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "framework/OvReports.h"
#include "reportengine/ReportDesigner.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportPreview.h"
#include "tests/report/ReportTestHelpers.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Two header placeholders are written in other cases than the names given to SetVariables, so the
// header only fills if variable lookup ignores case. The summary counts the rows of "Barang" and
// reads a field of the second data set "Baris", which the fixture binds to a one-row query giving
// 7.
const char *const ListTemplate = R"(<report title="Daftar">
  <page width="100" height="80" left="5" top="5" right="5" bottom="5"/>
  <band type="header" height="6"><text w="90" h="6">[namaperusahaan] / [JUDUL]</text></band>
  <band type="detail" height="5"><text w="60" h="5">[Barang."nama"]</text>
    <text x="60" w="30" h="5" align="right">[Barang.qty]</text></band>
  <band type="summary" height="5"><text w="90" h="5">[COUNT()] baris, [Baris.jumlah] di data kedua</text></band>
</report>)";

// Three rows in a fixed order (Gula 2, Teh 1, Kopi 3); the expected page texts and PDF contents
// follow this order.
const char *const ItemsSql = "select 'Gula' as nama, 2 as qty union all select 'Teh', 1 union all select 'Kopi', 3";

class OvReportTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ConnectEmptyTestDatabase(); }
  // Each test starts from a fresh report: main data under the alias "Barang", a second data set
  // named "Baris", the template written into the scratch folder, and two variables.
  void SetUp() override {
    items = OpenQuery(ItemsSql);
    // Leaves the cursor on the last row before any report runs, so a test that finds RecNo() at 0
    // afterwards knows the report moved it rather than leaving it where it was.
    items->MoveTo(2);
    extra = OpenQuery("select 7 as jumlah");
    report.AddDataset("Baris", extra.get());
    report.FileName = scratch.write("Daftar.fr3", ListTemplate);
    report.Alias = "Barang";
    report.Dataset = items.get();
    report.SetVariables({"NamaPerusahaan", "Judul"}, {"Toko Maju", "Data Barang"});
  }
  TReportScratch scratch;
  TPresenterScope messages;
  std::unique_ptr<TOvDataSet> items, extra;
  TOvReport report;
};

// Collects the text items of one page in document order and skips every other object kind; the
// first page is used unless another is asked for.
QStringList pageTexts(const TReportDocument &doc, int page = 0) {
  QStringList t;
  for (const auto &item : doc.pages[page].items)
    if (item.kind == NReportObjectKind::okText) t << item.text;
  return t;
}

}  // namespace

TEST_F(OvReportTest, VariablesByNameWithoutRegardToCase) {
  QVariant v;
  report.GetVariable("judul", v);
  EXPECT_EQ(v, "Data Barang");
  report.GetVariable("NAMAPERUSAHAAN", v);
  EXPECT_EQ(v, "Toko Maju");
  // A name that is not defined must leave the value untouched, so a preset value shows that the
  // lookup wrote nothing.
  v = "tetap";
  report.GetVariable("TidakAda", v);
  EXPECT_EQ(v, "tetap");
  report.SetVariables({"A", "B"}, {1});  // lengths differ: the old variables stay
  report.GetVariable("Judul", v);
  EXPECT_EQ(v, "Data Barang");
  // A second call with equal lengths replaces the whole set, so the company name set before is
  // gone and the value stays invalid.
  report.SetVariables({"Judul"}, {"Baru"});
  v = QVariant();
  report.GetVariable("namaperusahaan", v);
  EXPECT_FALSE(v.isValid());
}

TEST_F(OvReportTest, EmbeddedPreviewShowsTheRowsAndClosesOnRequest) {
  QWidget host;
  host.resize(640, 480);
  report.PreviewIn = &host;
  std::vector<QString> events;
  bool frozenDuringPrepare = false;
  report.OnPrepare = [&](TOvReport *r) {
    events.push_back("prepare");
    // Read while OnPrepare runs: the report must be running and the data set's signals blocked at
    // that moment.
    frozenDuringPrepare = r->Dataset->signalsBlocked() && r->Running();
  };
  report.OnPreview = [&](TOvReport *) { events.push_back("preview"); };
  report.OnAfterShow = [&](TOvReport *) { events.push_back("aftershow"); };
  report.Preview();
  EXPECT_EQ(events, (std::vector<QString>{"prepare", "preview", "aftershow"}));
  EXPECT_TRUE(frozenDuringPrepare);
  EXPECT_FALSE(report.Running());
  EXPECT_FALSE(items->signalsBlocked());
  EXPECT_EQ(items->RecNo(), 0);  // back on the first row
  ASSERT_TRUE(report.IsShowing());
  TReportPreview *preview = report.EmbeddedPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->parentWidget(), &host);
  EXPECT_EQ(preview->geometry(), host.rect());
  host.resize(800, 500);
  // After the host is resized, the preview only fits it again once ResizePreview is called.
  report.ResizePreview();
  EXPECT_EQ(preview->geometry(), host.rect());
  ASSERT_EQ(preview->PageCount(), 1);
  // Header with both variables filled, then name and quantity per row, then the summary: 3 rows
  // counted and 7 taken from "Baris".
  EXPECT_EQ(pageTexts(preview->Document()),
            (QStringList{"Toko Maju / Data Barang", "Gula", "2", "Teh", "1", "Kopi", "3", "3 baris, 7 di data kedua"}));
  host.show();
  SaveScreenshot(&host, "report-preview-embedded");
  // Wheel steps of 120 with and without Ctrl are sent before closing; nothing is asserted about
  // the zoom or position they produce.
  report.ScrollPreview(120, Qt::ControlModifier);
  report.ScrollPreview(-120, Qt::NoModifier);
  report.ClosePreview();
  EXPECT_FALSE(report.IsShowing());
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(OvReportTest, ControlEnableLeavesTheDataSetLive) {
  report.ControlEnable = true;
  bool blocked = true;
  // The flag starts true, so the test also fails if OnPrepare is never called.
  report.OnPrepare = [&](TOvReport *r) { blocked = r->Dataset->signalsBlocked(); };
  QWidget host;
  report.PreviewIn = &host;
  report.Preview();
  EXPECT_FALSE(blocked);
}

TEST_F(OvReportTest, ModalPreviewWhenThereIsNoHost) {
  int pages = -1;
  QStringList texts;
  // With no PreviewIn the preview opens as a modal window, so its pages are read, and printing is
  // tried, from inside the answer before the window closes.
  TOnNextModal answer([&](QWidget *w) {
    auto *preview = w->findChild<TReportPreview *>();
    ASSERT_NE(preview, nullptr);
    pages = preview->PageCount();
    texts = pageTexts(preview->Document());
    // Printing from the preview without a printer warns and keeps the preview open.
    preview->findChild<QAction *>("actCetak")->trigger();
    EXPECT_TRUE(w->isVisible());
  });
  report.Preview();
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(texts.contains("Kopi"));
  EXPECT_FALSE(report.IsShowing());
  // The expected warning joins a heading and the printer error with "\r\n".
  EXPECT_EQ(messages->last(), "Tidak bisa mencetak\r\nPesan kesalahan : Printer \"VelmoraTidakAda\" tidak ditemukan");
}

TEST_F(OvReportTest, AClosedDataSetIsOpenedAndItsViewsHearOfIt) {
  TOvDataSet closed(OvDB);
  closed.SetSQL(ItemsSql);
  // Previewing a closed data set must open it and notify bound views exactly once: one reset and
  // one move to row 0.
  QSignalSpy resets(&closed, &TOvDataSet::resetDone);
  QSignalSpy moves(&closed, &TOvDataSet::currentChanged);
  report.Dataset = &closed;
  QWidget host;
  report.PreviewIn = &host;
  report.Preview();
  EXPECT_TRUE(closed.Active());
  EXPECT_EQ(resets.count(), 1);
  ASSERT_EQ(moves.count(), 1);
  EXPECT_EQ(moves.at(0).at(0).toInt(), 0);
  EXPECT_EQ(report.EmbeddedPreview()->PageCount(), 1);
}

TEST_F(OvReportTest, EmptyDataShowsNothingAndAMissingTemplateGivesAnEmptyReport) {
  QWidget host;
  report.PreviewIn = &host;
  bool after = false;
  report.OnAfterShow = [&](TOvReport *) { after = true; };
  // The query keeps the columns but returns no rows: no preview is shown, yet OnAfterShow still
  // fires.
  auto none = OpenQuery("select 'x' as nama, 1 as qty from dual where false");
  report.Dataset = none.get();
  report.Preview();
  EXPECT_FALSE(report.IsShowing());
  EXPECT_TRUE(after);

  report.Dataset = items.get();
  report.FileName = scratch.dir.filePath("TidakAda.fr3");
  report.Preview();
  ASSERT_TRUE(report.IsShowing());
  // A template file that does not exist yields a preview with zero pages rather than an error.
  EXPECT_EQ(report.EmbeddedPreview()->PageCount(), 0);
  report.ShowFor = NShowReport::srPrint;
  report.Execute();  // nothing to print, so no printer is needed
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(OvReportTest, PrintingWithoutAPrinterRaisesAndRestoresTheDataSet) {
  report.ShowFor = NShowReport::srPrint;
  try {
    report.Execute();
    ADD_FAILURE() << "printed on a printer that does not exist";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Printer \"VelmoraTidakAda\" tidak ditemukan");
  }
  // Even when printing throws, the report stops running, the data set's signals are unblocked and
  // the cursor is on row 0.
  EXPECT_FALSE(report.Running());
  EXPECT_FALSE(items->signalsBlocked());
  EXPECT_EQ(items->RecNo(), 0);

  // The template may name its own printer key; it falls back to "name".
  TIniFile ini(OvDB->SettingsFile());
  ini.WriteString("printer", "pos", "KasirTidakAda");
  ini.UpdateFile();
  EXPECT_EQ(ReportPrinterName("pos"), "KasirTidakAda");
  EXPECT_EQ(ReportPrinterName("dapur"), "VelmoraTidakAda");

  // Runs only on a machine with no printers at all, where the message is about no printer being
  // installed rather than a named printer not being found. The first Execute checks the exception
  // type, the second reads its message.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    TReportScratch noPrinter("");
    report.FileName = noPrinter.write("Daftar.fr3", ListTemplate);
    EXPECT_THROW(report.Execute(), EOvError);
    try {
      report.Execute();
    } catch (const EOvError &e) {
      EXPECT_EQ(e.message(), "Tidak ada printer yang terpasang");
    }
  }
}

TEST_F(OvReportTest, MalformedTemplateIsRefusedWithAClearError) {
  report.FileName = scratch.write("Rusak.fr3", "<report><band type=\"detail\" height=\"5\"><text>[Barang.nama]</band></report>");
  QWidget host;
  report.PreviewIn = &host;
  try {
    report.Preview();
    ADD_FAILURE() << "malformed template accepted";
  } catch (const EOvError &e) {
    EXPECT_TRUE(e.message().startsWith("Template laporan tidak valid: " + report.FileName + ", baris 1:")) << e.what();
  }
  EXPECT_FALSE(report.IsShowing());
  // The failed preview must not leave the data set's signals blocked.
  EXPECT_FALSE(items->signalsBlocked());
}

TEST_F(OvReportTest, DesignerMovesAnObjectAndSavesTheTemplate) {
  bool designerShown = false;
  TOnNextModal answer([&](QWidget *w) {
    auto *designer = qobject_cast<TfrmReportDesigner *>(w);
    ASSERT_NE(designer, nullptr);
    designerShown = report.IsShowing();
    ASSERT_EQ(designer->Preview()->PageCount(), 1);
    auto *insert = designer->findChild<QComboBox *>("cbxSisipkan");
    // Each field, variable and the page number must be offered at an index of at least 1, so none
    // of them sits in the combo's first slot.
    for (const char *offered : {"Barang.\"nama\"", "Baris.\"jumlah\"", "NamaPerusahaan", "PAGE"})
      EXPECT_GE(insert->findText(offered), 1) << offered;
    designer->Select(0, 0);
    // Activating an insert entry appends the field reference to the end of the selected object's
    // text, here the header object chosen by Select(0, 0).
    emit insert->activated(insert->findText("Baris.\"jumlah\""));
    EXPECT_EQ(designer->CurrentObject()->text, "[namaperusahaan] / [JUDUL][Baris.\"jumlah\"]");
    designer->Select(1, 1);  // the detail band's quantity
    designer->ChangeCurrentObject([](TReportObject &o) {
      o.rect.moveLeft(40);
      o.bold = true;
    });
    // A new object that names a missing column makes the preview report an error; deleting it must
    // clear the error, which leaves the detail band with its two objects when saved.
    designer->AddObject(NReportObjectKind::okText);
    designer->ChangeCurrentObject([](TReportObject &o) { o.text = "[Barang.warna]"; });
    designer->RefreshPreview();
    EXPECT_TRUE(designer->PreviewError().contains("kolom \"warna\" tidak ada pada data \"Barang\""));
    designer->DeleteSelected();
    designer->RefreshPreview();
    EXPECT_TRUE(designer->PreviewError().isEmpty());
    EXPECT_TRUE(designer->Save());
  });
  report.Design();
  EXPECT_TRUE(designerShown);
  EXPECT_FALSE(report.IsShowing());
  TReportTemplate saved = LoadReportTemplate(report.FileName);
  const TReportObject &qty = saved.band(NBandKind::bkDetail)->objects[1];
  EXPECT_EQ(qty.rect.x(), 40);
  EXPECT_TRUE(qty.bold);
  EXPECT_EQ(saved.band(NBandKind::bkDetail)->objects.size(), 2u);
}

TEST_F(OvReportTest, ExportsPdfPngAndCsv) {
  TReportDocument doc = report.Render(LoadReportTemplate(report.FileName));
  const QString pdf = scratch.dir.filePath("daftar.pdf");
  ExportReportPdf(doc, pdf, "Daftar");
  QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("Toko Maju / Data Barang")) << text.toStdString();
  EXPECT_TRUE(text.contains("Kopi"));

  // PNG width follows page width and dpi: 100 mm / 25.4 * 72 = 283.46, rounded to 283 pixels.
  QStringList pngs = ExportReportPng(doc, scratch.dir.filePath("daftar.png"), 72);
  ASSERT_EQ(pngs.size(), 1);
  QImage img(pngs[0]);
  EXPECT_EQ(img.width(), qRound(100 / 25.4 * 72));

  // A name holding a comma and quotes, a decimal and a date: in the CSV the name is quoted with
  // its inner quotes doubled, the date is written as yyyy-MM-dd and each line ends with CRLF.
  auto odd = OpenQuery("select 'Gula, \"putih\"' as nama, 2.5 as qty, cast('2026-03-15' as date) as tgl");
  TReportDataSetSource source(odd.get());
  const QString csv = scratch.dir.filePath("data.csv");
  ExportReportCsv(source, csv);
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "nama,qty,tgl\r\n\"Gula, \"\"putih\"\"\",2.5,2026-03-15\r\n");
}

TEST_F(OvReportTest, ReceiptPdfCarriesItemsTotalAndCompany) {
  // Two item lines of one receipt share the header fields; payment method and amount paid each
  // hold two lines joined by "\n".
  auto sale = OpenQuery(
    "select 'JP0000012' as nonota, cast('2026-03-15' as date) as tanggal, 'Siti' as namakaryawan, "
    "'Gula Pasir 1 kg' as namabarang, 2 as qty, 'Kg' as satuan, 15000 as hargajual, 30000 as subtotal, "
    "34000 as subtotal1, 500 as disktotal, 33500 as total, 'QRIS Q-5\nTunai' as pembayaran, "
    "'20.000\n20.000' as jumlahbayar, 6500 as kembali, 0 as kurang "
    "union all select 'JP0000012', '2026-03-15', 'Siti', 'Teh Celup Melati', 4, 'Pak', 1000, 4000, 34000, 500, 33500, "
    "'QRIS Q-5\nTunai', '20.000\n20.000', 6500, 0");
  report.Dataset = sale.get();
  report.Alias = "Nota";
  // Uses the receipt template from ReportPath rather than the scratch folder; its page is expected
  // to be 80 mm wide.
  report.FileName = ReportPath + "NotaPenjualanPOS.fr3";
  report.SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan"},
                      {"Toko Sumber Rejeki", "Jl. Pahlawan 12", "024-555"});
  TReportTemplate tpl = LoadReportTemplate(report.FileName);
  TReportDocument doc = report.Render(tpl);
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_DOUBLE_EQ(doc.pageSize.width(), 80);
  const QString pdf = scratch.dir.filePath("struk.pdf");
  ExportReportPdf(doc, pdf, "Struk");
  QString text = PdfText(pdf);
  // Amounts are expected with a dot as thousands separator, for example 33500 shown as "33.500".
  for (const char *expected : {"Toko Sumber Rejeki", "Gula Pasir 1 kg", "Teh Celup Melati", "33.500", "JP0000012",
                               "QRIS Q-5", "Kembali", "6.500"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}
