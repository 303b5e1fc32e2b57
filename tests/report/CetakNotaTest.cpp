// Printing documents by number on the program's database.
#include "data/AppPaths.h"
#include "documents/DocumentKinds.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/TypeUnit.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "reportengine/ReportDesigner.h"
#include "reportengine/ReportPreview.h"
#include "tests/report/ReportTestHelpers.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fixture whose sales rows are inserted once for the whole suite and shared by every test. The two
// tests that add a sale of their own (JL0000002, JL0000003) delete it again before they end, so
// the shared rows stay as set up here.
class CetakNotaTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, not before each test.
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (idsatuan, kode, satuan) values (1,'PCS','Pcs'),(2,'KG','Kg')");
    ExecSQL("insert into gudang (idgudang, asalgudang) values (1,'Toko')");
    ExecSQL("insert into karyawan (idkaryawan, nik, nama) values (1,'K01','Siti')");
    ExecSQL("insert into barang (kodebarang, nama, idsatuan) values "
            "('B1','Gula Pasir',2),('B2','Minyak Goreng',1),('B3','Teh Celup',1)");
    // Lines: 2 x 15000 = 30000; 28000 less 10% = 25200; 4 x (1000 - 100) = 3600; together 58800.
    // The sale's 10% and 500 off leave 52420.
    ExecSQL("insert into jual (nonota, tanggal, idkaryawan, idpelanggan, idgudang, diskpersen, disknilai, iduser, posting) "
            "values ('JL0000001','2026-03-15',1,1,1,10,500,1,1)");
    ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual, diskpersen, disknilai) values "
            "('JL0000001',1,'B1','Gula Pasir',2,2,15000,0,0),"
            "('JL0000001',2,'B2','Minyak Goreng',1,1,28000,10,0),"
            "('JL0000001',3,'B3','Teh Celup',4,1,1000,0,100)");
  }
  // Company is global state. It is first filled with empty strings so that nothing from another
  // test leaks into a template, then given a name and address. ReportPath is saved because some
  // tests point it at the scratch folder, and TearDown puts it back.
  void SetUp() override {
    Company.Fill(QString());
    Company[NCompany::cpNama] = "Toko Sumber Rejeki";
    Company[NCompany::cpAlamat] = "Jl. Pahlawan 12";
    oldReportPath = ReportPath;
  }
  void TearDown() override { ReportPath = oldReportPath; }
  // The scratch folder serves as the report folder for the template tests and as the place for the
  // PDFs and setting.ini that the print tests write.
  TReportScratch scratch;
  // Collects what CetakNota would show the user. Tests read the list through messages->messages
  // and last() and empty it with clear().
  TPresenterScope messages;
  QString oldReportPath;
};

}  // namespace

TEST_F(CetakNotaTest, UnknownKindAndMissingNumber) {
  // Kind 8 has no document setting, so CetakNota warns instead of printing, and SQLNota returns an
  // empty query for kinds 0 and 8.
  CetakNota(8, "JL0000001", 0);
  ASSERT_EQ(messages->messages.size(), 1u);
  EXPECT_EQ(messages->messages[0], std::make_pair(NMessageKind::mkWarning, QString("Setting nota belum tersedia")));
  EXPECT_TRUE(SQLNota(0, "x").isEmpty());
  EXPECT_TRUE(SQLNota(8, "x").isEmpty());
  messages->clear();
  // A null number shows nothing at all, whether the third argument is 0 or 1.
  CetakNota(1, QVariant(), 0);
  CetakNota(7, QVariant(), 1);
  EXPECT_TRUE(messages->messages.empty());
  // A well-formed number with no row behind it is reported with "Data tidak ditemukan".
  CetakNota(1, "JL9999999", 0);
  EXPECT_EQ(messages->last(), "Data tidak ditemukan");
  // In design mode a document without rows opens nothing and says nothing.
  messages->clear();
  CetakNota(2, QVariant(), 2);
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(CetakNotaTest, DocumentSelectsEndWithTheQuotedNumber) {
  const std::vector<std::pair<int, QString>> keys = {
    {1, "where j.nonota="}, {2, "where b.nofaktur="}, {3, "where st.nostoktaking="},
    {4, "where m.nomutasistok="}, {5, "where rj.noreturjual="}, {6, "where rb.noreturbeli="}, {7, "where j.nonota="}};
  for (const auto &[kind, key] : keys) {
    // The number contains a quote. The expected ending 'NO''1' shows it is doubled and wrapped as
    // SQL text, never pasted in raw.
    QString sql = SQLNota(kind, "NO'1");
    EXPECT_TRUE(sql.endsWith(key + "'NO''1'")) << kind;
    // Every document SELECT runs on the schema.
    EXPECT_NO_THROW(OpenReadOnlyQuery(sql)) << kind;
  }
  // The receipt reads the invoice's columns; its date carries the time of the sale and its
  // employee falls back on the user.
  auto invoice = OpenReadOnlyQuery(SQLNota(1, "JL1")), receipt = OpenReadOnlyQuery(SQLNota(7, "JL1"));
  // The comparison is by position, so the receipt's select must list the invoice's columns in the
  // same order, not just the same set.
  ASSERT_EQ(invoice->FieldCount(), receipt->FieldCount());
  for (int i = 0; i < invoice->FieldCount(); ++i) EXPECT_EQ(invoice->Field(i).name, receipt->Field(i).name);
}

// total: 58800 less the sale's 10% is 52920, less 500 gives 52420. disktotal is 58800 - 52420 =
// 6380. Row 1's subtotal is 28000 less 10% = 25200. total and subtotal1 are the sale's own values,
// repeated on each line row.
TEST_F(CetakNotaTest, ThreeLinesGiveThreeRowsWithTheSameTotal) {
  auto rows = OpenReadOnlyQuery(SQLNota(1, "JL0000001"));
  ASSERT_EQ(rows->RecordCount(), 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_DOUBLE_EQ(rows->Value(r, "total").toDouble(), 52420) << r;
    EXPECT_DOUBLE_EQ(rows->Value(r, "subtotal1").toDouble(), 58800) << r;
    EXPECT_EQ(rows->Value(r, "namapelanggan").toString(), "Pelanggan Umum");
  }
  EXPECT_DOUBLE_EQ(rows->Value(1, "subtotal").toDouble(), 25200);
  EXPECT_DOUBLE_EQ(rows->Value(0, "disktotal").toDouble(), 6380);
}

TEST_F(CetakNotaTest, PreviewHandsTheCompanyToATemplateAskingInLowerCase) {
  ReportPath = scratch.dir.path() + "/";
  // The header asks for one company field in lower case and one in upper case, and both are
  // filled, so the field lookup ignores case. The detail band prints once per row, giving three
  // texts after the header.
  scratch.write("NotaPenjualan.fr3", R"(<report><page width="100" height="100"/>
    <band type="header" height="5"><text w="80" h="5">[namaperusahaan] | [ALAMATPERUSAHAAN]</text></band>
    <band type="detail" height="5"><text w="80" h="5">[Nota."namabarang"] [Nota.total]</text></band></report>)");
  QStringList texts;
  // The callback runs on the next modal window CetakNota opens, here the preview, and collects the
  // texts of its first page.
  TOnNextModal answer([&](QWidget *w) {
    auto *preview = w->findChild<TReportPreview *>();
    ASSERT_NE(preview, nullptr);
    for (const auto &item : preview->Document().pages.at(0).items) texts << item.text;
  });
  CetakNota(1, "JL0000001", 0);
  EXPECT_EQ(texts, (QStringList{"Toko Sumber Rejeki | Jl. Pahlawan 12", "Gula Pasir 52420", "Minyak Goreng 52420",
                                "Teh Celup 52420"}));
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(CetakNotaTest, ReceiptPrintWithoutPrinterRaisesForTheCaller) {
  try {
    // Printing the receipt (third argument 1) with no such printer raises EOvError to the caller
    // instead of showing a message.
    CetakNota(7, "JL0000001", 1);
    ADD_FAILURE() << "printed without a printer";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Printer \"VelmoraTidakAda\" tidak ditemukan");
  }
}

TEST_F(CetakNotaTest, MissingTemplatePrintsNothingAndSaysNothing) {
  // The scratch folder holds no template. The preview opens with zero pages, and the receipt print
  // neither prints nor shows a message.
  ReportPath = scratch.dir.path() + "/";
  int pages = -1;
  TOnNextModal answer([&](QWidget *w) { pages = w->findChild<TReportPreview *>()->PageCount(); });
  CetakNota(1, "JL0000001", 0);
  EXPECT_EQ(pages, 0);
  CetakNota(7, "JL0000001", 1);
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(CetakNotaTest, ShippedSalesInvoiceAndDesignerScreenshots) {
  {
    TOnNextModal answer([&](QWidget *w) {
      w->resize(1000, 740);
      auto *preview = w->findChild<TReportPreview *>();
      ASSERT_EQ(preview->PageCount(), 1);
      SaveScreenshot(w, "report-preview-nota-penjualan");
    });
    CetakNota(1, "JL0000001", 0);
  }
  {
    TOnNextModal answer([&](QWidget *w) {
      auto *designer = qobject_cast<TfrmReportDesigner *>(w);
      ASSERT_NE(designer, nullptr);
      // Each designer is checked for a preview error before its screenshot is saved, so a broken
      // shipped template fails the test.
      designer->Select(2, 0);
      EXPECT_TRUE(designer->PreviewError().isEmpty()) << designer->PreviewError().toStdString();
      SaveScreenshot(w, "report-designer-nota-pos");
    });
    // With third argument 2 CetakNota opens the report designer instead of a preview.
    CetakNota(7, "JL0000001", 2);
  }
  {
    TOnNextModal answer([&](QWidget *w) {
      auto *designer = qobject_cast<TfrmReportDesigner *>(w);
      ASSERT_NE(designer, nullptr);
      designer->Select(1, 1);
      EXPECT_TRUE(designer->PreviewError().isEmpty()) << designer->PreviewError().toStdString();
      SaveScreenshot(w, "report-designer-nota-penjualan");
    });
    CetakNota(1, "JL0000001", 2);
  }
  EXPECT_TRUE(messages->messages.empty());
}

TEST_F(CetakNotaTest, ACreditInvoicePrintsItsTermAndDueDate) {
  ExecSQL("insert into jual (nonota, tanggal, idkaryawan, idpelanggan, idgudang, idtermin, jatuhtempo, iduser, posting) "
          "values ('JL0000002','2026-03-15',1,1,1,3,'2026-03-22',1,1)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual, diskpersen, disknilai) "
          "values ('JL0000002',1,'B1','Gula Pasir',1,2,15000,0,0)");
  const QString pdf = scratch.dir.filePath("nota.pdf");
  TIniFile ini(scratch.dir.filePath("setting.ini"));
  // The printer name is a file path ending in .pdf, so the invoice is written to that file and
  // read back with PdfText.
  ini.WriteString("printer", "name", pdf);  // "printed" into a PDF file
  ini.UpdateFile();
  // The test expects term 3 to print as "Kredit 7 Hari" and the due date in the form "22 Maret
  // 2026".
  CetakNota(1, "JL0000002", 1);
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QRegularExpression("Termin\\s+Kredit 7 Hari"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Jatuh Tempo\\s+22 Maret 2026"))) << text.toStdString();
  EXPECT_TRUE(messages->messages.empty());
  // The lines are deleted before their sale.
  ExecSQL("delete from jualdetail where nonota='JL0000002'");
  ExecSQL("delete from jual where nonota='JL0000002'");
}

TEST_F(CetakNotaTest, AReturnPrintsWhatTheCustomerPaidForTheGoodsBack) {
  // Five sold at 20,000 less 10% on the line (18,000 each, 90,000 in all) with 9,000 off the note: the
  // customer paid 16,200 a unit. Two come back.
  ExecSQL("insert into jual (nonota, tanggal, idkaryawan, idpelanggan, idgudang, subtotal, diskpersen, disknilai, iduser, "
          "posting) values ('JL0000003','2026-03-15',1,1,1,90000,0,9000,1,1)");
  ExecSQL("insert into jualdetail (nonota, nourut, kodebarang, namabarang, qty, idsatuan, hargajual, diskpersen, disknilai) "
          "values ('JL0000003',1,'B1','Gula Pasir',5,2,20000,10,0)");
  ExecSQL("insert into returjual (noreturjual, tanggal, nonota, idkaryawan, idgudangretur, iduser, posting) "
          "values ('RJ0000001','2026-03-16','JL0000003',1,1,1,1)");
  // The return line carries no price, so the printed unit price must come from the sale. 20000
  // less 10% is 18000 a unit, 90000 for five. The 9000 off the note is 10% of 90000, leaving 16200
  // a unit, and two units give 32400.
  ExecSQL("insert into returjual_detail (noreturjual, kodebarang, qty, idsatuan) values ('RJ0000001','B1',2,2)");
  const QString pdf = scratch.dir.filePath("retur.pdf");
  TIniFile ini(scratch.dir.filePath("setting.ini"));
  ini.WriteString("printer", "name", pdf);
  ini.UpdateFile();
  CetakNota(dkReturJual, "RJ0000001", 1);
  const QString text = PdfText(pdf);
  // The amounts are expected with a dot between thousands.
  EXPECT_TRUE(text.contains(QRegularExpression("16\\.200\\s+32\\.400"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Total retur\\s+32\\.400"))) << text.toStdString();
  EXPECT_TRUE(messages->messages.empty());
  // This clears every return row, the detail table first, because the return is the only one the
  // suite inserts.
  for (const char *t : {"returjual_detail", "returjual"}) ExecSQL(QString("delete from ") + t);
  ExecSQL("delete from jualdetail where nonota='JL0000003'");
  ExecSQL("delete from jual where nonota='JL0000003'");
}
