// The preview's exports driven through its menu and the dialogs it opens: a spreadsheet read back
// from its XML (and through a real spreadsheet program when one is installed), OpenDocument text
// and RTF holding the report's tables, JPEG pages at the chosen resolution, an export cancelled
// from its progress window, and a folder that cannot be written.
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "framework/OvReports.h"
#include "reportengine/ReportExportFiles.h"
#include "reportengine/ReportExportTable.h"
#include "reportengine/ReportPreview.h"
#include "reportengine/ReportXlsx.h"
#include "tests/report/ReportTestHelpers.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QImageReader>
#include <QStandardPaths>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {

// Codes with leading zeros, a decimal price, a whole quantity, a date, and a total under the price.
const char *const ListTemplate = R"(<report title="Daftar Harga">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <band type="header" height="8"><text w="190" h="8" bold="1">DAFTAR HARGA</text></band>
  <band type="columnheader" height="6">
    <text w="25" h="6">Barcode</text><text x="25" w="60" h="6">Nama Barang</text>
    <text x="85" w="35" h="6" align="right">Harga</text><text x="120" w="20" h="6" align="right">Qty</text>
    <text x="140" w="30" h="6">Tanggal</text></band>
  <band type="detail" height="6">
    <text w="25" h="6">[Barang."barcode"]</text><text x="25" w="60" h="6">[Barang."nama"]</text>
    <text x="85" w="35" h="6" align="right" format="number:2">[Barang."harga"]</text>
    <text x="120" w="20" h="6" align="right" format="number">[Barang."qty"]</text>
    <text x="140" w="30" h="6" format="date:dd/MM/yyyy">[Barang."tanggal"]</text></band>
  <band type="summary" height="6"><text x="85" w="35" h="6" align="right" format="number:2">[SUM('Barang', Barang."harga")]</text></band>
</report>)";

const char *const ItemsSql =
  "select '0012' as barcode, 'Gula Pasir' as nama, cast(12500.50 as decimal(15,2)) as harga, 3 as qty, "
  "cast('2026-12-01' as date) as tanggal union all "
  "select '8991234567890', 'Teh \"Melati\" & Co', 1234567.25, 12, cast('2026-12-02' as date) union all "
  "select '007', 'Kopi, Bubuk', 0, 1500, cast('2026-12-03' as date)";

// Answers the modal windows that open one after another, each with its own action, in order.
class TModalAnswers {
public:
  explicit TModalAnswers(std::vector<std::function<void(QWidget *)>> actions) : m_actions(std::move(actions)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget *w = QApplication::activeModalWidget();
      if (!w || !w->isVisible() || w == m_last || m_next >= m_actions.size()) return;
      m_last = w;
      m_actions[m_next++](w);
    });
    m_timer.start();
  }
  size_t Answered() const { return m_next; }
private:
  std::vector<std::function<void(QWidget *)>> m_actions;
  size_t m_next = 0;
  QWidget *m_last = nullptr;
  QTimer m_timer;
};

// Types the file name into the save dialog and presses Enter.
std::function<void(QWidget *)> SaveAs(const QString &path) {
  return [path](QWidget *w) {
    auto *edit = Child<QLineEdit>(w, "fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(path);
    // Pressed once this answer has returned: a question the dialog then asks (replace the file?)
    // is answered by the next one.
    QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
  };
}

QByteArray Unzipped(const QString &zip, const QString &member) {
  QProcess p;
  p.start("unzip", {"-p", zip, member});
  p.waitForFinished(30000);
  return p.readAllStandardOutput();
}

struct TCell {
  QString type, value, formula, style;
};

// The cells of the first sheet by reference ("A1"), strings written inline or shared.
std::map<QString, TCell> SheetCells(const QString &xlsx) {
  QStringList shared;
  QXmlStreamReader ss(Unzipped(xlsx, "xl/sharedStrings.xml"));
  while (!ss.atEnd())
    if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t") shared << ss.readElementText();
  std::map<QString, TCell> cells;
  QXmlStreamReader x(Unzipped(xlsx, "xl/worksheets/sheet1.xml"));
  QString ref;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == u"c") {
      ref = x.attributes().value("r").toString();
      cells[ref].type = x.attributes().value("t").toString();
      cells[ref].style = x.attributes().value("s").toString();
    } else if (x.name() == u"v") {
      TCell &c = cells[ref];
      c.value = x.readElementText();
      if (c.type == "s") c.value = shared.value(c.value.toInt());
    } else if (x.name() == u"t") {
      cells[ref].value = x.readElementText();
    } else if (x.name() == u"f") {
      cells[ref].formula = x.readElementText();
    }
  }
  return cells;
}

// The number format code of a cell style index.
QString StyleFormat(const QString &xlsx, const QString &style) {
  std::map<QString, QString> codes{{"0", "General"}, {"14", "m/d/yyyy"}};
  QStringList xfs;
  QXmlStreamReader x(Unzipped(xlsx, "xl/styles.xml"));
  bool inCellXfs = false;
  while (!x.atEnd()) {
    auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement && x.name() == u"numFmt")
      codes[x.attributes().value("numFmtId").toString()] = x.attributes().value("formatCode").toString();
    if (x.name() == u"cellXfs") inCellXfs = t == QXmlStreamReader::StartElement;
    if (inCellXfs && t == QXmlStreamReader::StartElement && x.name() == u"xf")
      xfs << x.attributes().value("numFmtId").toString();
  }
  return codes[xfs.value(style.toInt(), "0")];
}

class ExportTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ConnectEmptyTestDatabase(); }
  void SetUp() override {
    items = OpenQuery(ItemsSql);
    report.FileName = scratch.write("DaftarHarga.fr3", ListTemplate);
    report.Alias = "Barang";
    report.Dataset = items.get();
    host.resize(900, 600);
    report.PreviewIn = &host;
    report.Preview();
    preview = report.EmbeddedPreview();
    ASSERT_NE(preview, nullptr);
  }
  // Picks the format in the preview's export menu; the dialogs it opens are answered in order.
  void exportVia(const char *action, std::vector<std::function<void(QWidget *)>> answers) {
    TModalAnswers answer(std::move(answers));
    Child<QAction>(preview, action)->trigger();
  }
  QString path(const QString &name) const { return scratch.dir.filePath(name); }
  QStringList leftovers() const { return QDir(scratch.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"); }

  TReportScratch scratch;
  TPresenterScope messages;
  std::unique_ptr<TOvDataSet> items;
  TOvReport report;
  QWidget host;
  TReportPreview *preview = nullptr;
};

}  // namespace

TEST_F(ExportTest, SpreadsheetHoldsNumbersDatesTextCodesAndATotalFormula) {
  const QString xlsx = path("daftar.xlsx");
  exportVia("actXlsx", {SaveAs(xlsx)});
  ASSERT_TRUE(QFile::exists(xlsx)) << messages->last().toStdString();
  EXPECT_TRUE(leftovers().isEmpty());
  auto cells = SheetCells(xlsx);

  // Header from the report's column header, bold and frozen.
  EXPECT_EQ(cells["A1"].value, "Barcode");
  EXPECT_EQ(cells["B1"].value, "Nama Barang");
  EXPECT_TRUE(Unzipped(xlsx, "xl/worksheets/sheet1.xml").contains("<pane ySplit=\"1\""));
  // Codes stay text with their zeros; a 13-digit barcode does not become 8.99E+12.
  struct TExpect { const char *ref, *type, *value, *format; };
  for (const TExpect &e : std::initializer_list<TExpect>{
         {"A2", "inlineStr", "0012", "General"},
         {"A3", "inlineStr", "8991234567890", "General"},
         {"A4", "inlineStr", "007", "General"},
         {"B3", "inlineStr", "Teh \"Melati\" & Co", "General"},
         {"C2", "", "12500.5", "#,##0.00"},
         {"C3", "", "1234567.25", "#,##0.00"},
         {"D4", "", "1500", "#,##0"},
         {"E2", "", "46357", "dd/mm/yyyy"},  // days since 1899-12-30
       }) {
    SCOPED_TRACE(e.ref);
    EXPECT_EQ(cells[e.ref].type, e.type);
    EXPECT_EQ(cells[e.ref].value, e.value);
    EXPECT_EQ(StyleFormat(xlsx, cells[e.ref].style), e.format);
  }
  // The report totals the price: a formula under it, the other columns none.
  EXPECT_EQ(cells["A5"].value, "Total");
  EXPECT_EQ(cells["C5"].formula, "SUM(C2:C4)");
  EXPECT_EQ(cells["C5"].value.toDouble(), 1247067.75);
  EXPECT_TRUE(cells["D5"].formula.isEmpty());
}

TEST_F(ExportTest, SpreadsheetProgramReadsTheSameValues) {
  if (QStandardPaths::findExecutable("soffice").isEmpty())
    GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed: the spreadsheet is not opened by Calc";
  const QString xlsx = path("calc.xlsx");
  exportVia("actXlsx", {SaveAs(xlsx)});
  ASSERT_TRUE(QFile::exists(xlsx));
  QProcess calc;
  // UTF-8, comma separated, the cells as shown.
  calc.start("soffice", {"-env:UserInstallation=file://" + path("lo-profile"), "--headless", "--convert-to",
                         "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                         "--outdir", path("csv"), xlsx});
  ASSERT_TRUE(calc.waitForFinished(120000));
  QFile csv(path("csv/calc.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << calc.readAllStandardError().toStdString();
  // Calc writes the cells as shown: the column's thousands separators and decimals, the codes with
  // their zeros, the dates as the column formats them, and the total computed by its formula.
  EXPECT_EQ(QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts),
            (QStringList{"Barcode,Nama Barang,Harga,Qty,Tanggal",
                         "0012,Gula Pasir,\"12,500.50\",3,01/12/2026",
                         "8991234567890,\"Teh \"\"Melati\"\" & Co\",\"1,234,567.25\",12,02/12/2026",
                         "007,\"Kopi, Bubuk\",0.00,\"1,500\",03/12/2026",
                         "Total,,\"1,247,067.75\",,"}));
}

TEST_F(ExportTest, OpenDocumentAndRtfHoldTheReportsTables) {
  const QString odt = path("daftar.odt"), rtf = path("daftar.rtf");
  exportVia("actOdt", {SaveAs(odt)});
  exportVia("actRtf", {SaveAs(rtf)});
  ASSERT_TRUE(QFile::exists(odt)) << messages->last().toStdString();
  ASSERT_TRUE(QFile::exists(rtf));

  // The ODF content: the title as a paragraph, then one table with the header and the three rows.
  QXmlStreamReader x(Unzipped(odt, "content.xml"));
  int tables = 0;
  QList<QStringList> rows;
  QStringList paragraphsOutside;
  int depth = 0;
  while (!x.atEnd()) {
    auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement && x.name() == u"table" && x.prefix() == u"table") ++tables, ++depth;
    if (t == QXmlStreamReader::EndElement && x.name() == u"table" && x.prefix() == u"table") --depth;
    if (t == QXmlStreamReader::StartElement && x.name() == u"table-row") rows << QStringList();
    if (t == QXmlStreamReader::StartElement && x.name() == u"p") {
      QString text = x.readElementText(QXmlStreamReader::IncludeChildElements);
      if (depth > 0) rows.last() << text;
      else if (!text.isEmpty()) paragraphsOutside << text;
    }
  }
  EXPECT_EQ(tables, 1);
  EXPECT_EQ(paragraphsOutside, (QStringList{"DAFTAR HARGA", "1.247.067,75"}));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], (QStringList{"Barcode", "Nama Barang", "Harga", "Qty", "Tanggal"}));
  EXPECT_EQ(rows[1], (QStringList{"0012", "Gula Pasir", "12.500,50", "3", "01/12/2026"}));
  EXPECT_EQ(rows[3], (QStringList{"007", "Kopi, Bubuk", "0,00", "1.500", "03/12/2026"}));

  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray r = f.readAll();
  EXPECT_TRUE(r.startsWith("{\\rtf1"));
  EXPECT_EQ(r.count("\\trowd"), 4);
  EXPECT_EQ(r.count("\\cell "), 20);
  EXPECT_TRUE(r.contains("\\intbl Teh \"Melati\" & Co\\cell "));
  EXPECT_EQ(r.count('{'), r.count('}'));
}

TEST_F(ExportTest, JpegPagesAtTheChosenResolution) {
  const QString jpg = path("daftar.jpg");
  exportVia("actJpeg", {[](QWidget *w) {
                          auto *dpi = w->findChild<QSpinBox *>();
                          ASSERT_NE(dpi, nullptr);
                          dpi->setValue(100);
                          QTest::keyClick(dpi, Qt::Key_Return);
                        },
                        SaveAs(jpg)});
  QImage page(jpg);
  ASSERT_FALSE(page.isNull()) << messages->last().toStdString();
  EXPECT_EQ(QImageReader(jpg).format(), "jpeg");
  EXPECT_EQ(page.width(), qRound(210 / 25.4 * 100));
  EXPECT_EQ(page.height(), qRound(297 / 25.4 * 100));
}

TEST_F(ExportTest, AFolderThatCannotBeWrittenIsSaidInIndonesianAndLeavesNothing) {
  exportVia("actPdf", {SaveAs(path("tidak-ada/daftar.pdf"))});
  EXPECT_EQ(messages->last(), "File tidak bisa ditulis: " + path("tidak-ada/daftar.pdf") + " (folder tidak ada)");
  EXPECT_FALSE(QDir(path("tidak-ada")).exists());
  EXPECT_TRUE(leftovers().isEmpty());
}

// A long list: its progress window shows, Batal stops it, and the file of that name from before
// is still there untouched, with no temporary file beside it.
TEST(ExportCancel, CancelledExportLeavesNoHalfFile) {
  TPresenterScope messages;
  QTemporaryDir dir;
  const QString xlsx = dir.filePath("panjang.xlsx");
  {
    QFile old(xlsx);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("lama");
  }
  std::vector<QVector<QVariant>> rows;
  for (int i = 0; i < 400000; ++i)
    rows.push_back({QString("%1").arg(i, 8, 10, QChar('0')), QString("Barang nomor %1").arg(i), i * 1.5, i});
  TReportMemoryData data({"kode", "nama", "harga", "qty"}, std::move(rows));
  QWidget host;
  TReportPreview preview(&host);
  preview.ExportData = &data;
  preview.SetDocument({QSizeF(210, 297), {TRenderedPage{}}});
  host.show();

  bool pressed = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto *progress = preview.findChild<QProgressDialog *>("dlgEkspor");
    if (!progress || !progress->isVisible() || pressed) return;
    SaveScreenshot(progress, "export-progress");
    QPushButton *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Batal");
    QTest::mouseClick(cancel, Qt::LeftButton);
    pressed = true;
  });
  watch.start();
  {
    // The file dialog asks before replacing the file: yes.
    TModalAnswers answer({SaveAs(xlsx), [](QWidget *w) {
                            auto *box = qobject_cast<QMessageBox *>(w);
                            ASSERT_NE(box, nullptr);
                            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                          }});
    Child<QAction>(&preview, "actXlsx")->trigger();
  }
  EXPECT_TRUE(pressed) << "the export ended before its progress window showed";
  QFile f(xlsx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "lama");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"panjang.xlsx"});
  EXPECT_TRUE(messages->messages.empty());
}
