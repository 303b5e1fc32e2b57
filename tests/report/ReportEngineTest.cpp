// The template format, the expression language and the layout, over rows held in memory.
#include "data/OvFunctions.h"
#include "reportengine/ReportExpression.h"
#include "reportengine/ReportRenderer.h"
#include "reportengine/ReportTemplate.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Wraps page and band XML in a report element; either part may be empty, so a case can leave out
// the page element or the bands.
QByteArray report(const QString &page, const QString &bands) {
  return QString("<report title=\"Uji\">%1%2</report>").arg(page, bands).toUtf8();
}

// Every text of the rendered pages, page by page.
std::vector<QStringList> texts(const TReportDocument &doc) {
  std::vector<QStringList> pages;
  for (const auto &page : doc.pages) {
    QStringList t;
    for (const auto &item : page.items)
      if (item.kind == NReportObjectKind::okText) t << item.text;
    pages.push_back(t);
  }
  return pages;
}

struct Sales {
  // harga appears twice: the second column is read as harga_2 while plain harga names the first,
  // as the expression cases show (row 1: 2 + 4000 = 4002).
  TReportMemoryData data{{"nonota", "namabarang", "qty", "harga", "tanggal", "harga"},
                         {{"JL01", "Gula", 2.0, 15000.0, QDate(2026, 3, 15), 1.0},
                          {"JL01", "Teh", 1.5, 4000.0, QDate(2026, 3, 15), 2.0},
                          {"JL02", "Kopi", 3.0, 2500.0, QDate(2026, 3, 16), 3.0}}};
  // A second data set with two documents; its totals add to 36000 + 7500 = 43500.
  TReportMemoryData documents{{"nonota", "total"}, {{"JL01", 36000.0}, {"JL02", 7500.0}}};
  TReportInput input;
  Sales() {
    input.dataSets.push_back({"Nota", &data});
    input.dataSets.push_back({"Laporan", &documents});
    // Answers NamaPerusahaan in any case; every other name returns false and evaluates to empty
    // text.
    input.variable = [](const QString &name, QVariant &value) {
      if (name.compare("NamaPerusahaan", Qt::CaseInsensitive) != 0) return false;
      value = "Toko Maju";
      return true;
    };
  }
  // Builds a scope at one row of Nota with the range covering all three rows, so aggregates such
  // as SUM and COUNT run over the whole data set whatever the row.
  TExpressionScope scope(int row) const {
    TExpressionScope s;
    s.input = &input;
    s.detailAlias = "Nota";
    s.row = row;
    s.rangeFirst = 0;
    s.rangeEnd = data.rowCount();
    return s;
  }
};

}  // namespace

TEST(ReportTemplate, SavedTemplateReadsBackTheSame) {
  // Height 0, a printer name and every text attribute are set so the round trip covers them; the
  // group header comes after the detail in the file.
  TReportTemplate tpl = ParseReportTemplate(report(
    "<page width=\"80\" height=\"0\" left=\"4\" top=\"3\" right=\"4\" bottom=\"5\" printer=\"pos\"/>",
    "<band type=\"detail\" height=\"6\"><text x=\"1\" y=\"0.5\" w=\"30\" h=\"5\" size=\"8\" bold=\"1\" "
    "align=\"right\" valign=\"top\" wrap=\"1\" stretch=\"1\" format=\"number:2\" borders=\"lb\" "
    "when=\"LINE &gt; 1\" fill=\"#eeeeee\">[Nota.\"qty\"] &amp; more</text>"
    "<picture x=\"0\" y=\"0\" w=\"10\" h=\"10\" source=\"logo\"/><line x=\"0\" y=\"5\" w=\"70\" h=\"0\" width=\"0.4\"/>"
    "<checkbox x=\"60\" y=\"0\" w=\"4\" h=\"4\">Nota.posting</checkbox></band>"
    "<band type=\"groupheader\" height=\"5\" group=\"Nota.nonota\"/>"));
  // Writing, reading and writing again must give the same XML.
  TReportTemplate again = ParseReportTemplate(ReportTemplateXml(tpl));
  EXPECT_EQ(ReportTemplateXml(again), ReportTemplateXml(tpl));
  ASSERT_EQ(again.bands.size(), 2u);
  EXPECT_EQ(again.bands[0].kind, NBandKind::bkGroupHeader);  // printing order, not file order
  EXPECT_EQ(again.page.height, 0);
  EXPECT_EQ(again.page.printer, "pos");
  const TReportObject &t = again.bands[1].objects[0];
  // The XML entity is decoded, and the quotes inside the brackets are kept as written.
  EXPECT_EQ(t.text, "[Nota.\"qty\"] & more");
  EXPECT_EQ(t.rect, QRectF(1, 0.5, 30, 5));
  EXPECT_TRUE(t.bold && t.wordWrap && t.stretch);
  EXPECT_EQ(t.align, Qt::AlignRight | Qt::AlignTop);
  EXPECT_EQ(t.format, "number:2");
  EXPECT_EQ(t.borders, "lb");
  EXPECT_EQ(t.when, "LINE > 1");
  // Objects keep their file order: text, picture, line, then the check box at index 3.
  EXPECT_EQ(again.bands[1].objects[3].kind, NReportObjectKind::okCheckBox);
}

TEST(ReportTemplate, MalformedTemplatesAreRefusedWithFileLineAndReason) {
  // Each case pairs broken XML with a piece of the message it must raise; the first, an unclosed
  // element, only checks the line marker.
  const std::vector<std::pair<QByteArray, QString>> cases = {
    {"<report><band type=\"detail\" height=\"5\">", "baris"},
    {"<laporan/>", "elemen utama harus <report>"},
    {report("", "<band type=\"badan\" height=\"5\"/>"), "jenis band \"badan\" tidak dikenal"},
    {report("", "<band type=\"detail\" height=\"lima\"/>"), "atribut \"height\" dari <band> harus angka"},
    {report("", "<band type=\"detail\" height=\"5\"><txt/></band>"), "elemen <txt> tidak dikenal"},
    {report("", "<band type=\"detail\" height=\"5\"><text x=\"1\" colour=\"red\"/></band>"), "atribut \"colour\" tidak dikenal"},
    {report("", "<band type=\"detail\"/><band type=\"detail\"/>"), "band \"detail\" muncul dua kali"},
    {report("", "<band type=\"groupheader\"/>"), "memerlukan atribut group"},
    {report("", "<band type=\"detail\"><picture source=\"foto\"/></band>"), "source=\"logo\""},
    {report("", "<band type=\"detail\"><text align=\"middle\"/></band>"), "align \"middle\" tidak dikenal"},
    {report("<page width=\"20\" left=\"10\" right=\"10\"/>", ""), "lebar halaman lebih kecil dari margin"},
  };
  // Every message must open with the fixed prefix naming the path passed to the parser, then the
  // line; the reason may come anywhere after it.
  for (const auto &[xml, reason] : cases) {
    try {
      ParseReportTemplate(xml, "/x/Rusak.fr3");
      ADD_FAILURE() << "accepted: " << xml.toStdString();
    } catch (const EOvError &e) {
      EXPECT_TRUE(e.message().startsWith("Template laporan tidak valid: /x/Rusak.fr3, baris ")) << e.what();
      EXPECT_TRUE(e.message().contains(reason)) << e.what();
    }
  }
}

// A missing file raises EOvError instead of giving an empty template.
TEST(ReportTemplate, UnreadableFileRaises) {
  EXPECT_THROW(LoadReportTemplate("/nonexistent/Tidak.fr3"), EOvError);
}

TEST(ReportExpression, ValuesFieldsVariablesAndFunctions) {
  Sales s;
  // Worked figures from Sales: row 0 gives 2 x 15000 = 30000 and row 1 gives 1.5 x 4000 = 6000, so
  // the SUM over all rows is 30000 + 6000 + 7500 = 43500; COUNT('Laporan') + SUM('Laporan', ...)
  // is 2 + 43500 = 43502; MAX - MIN of harga is 15000 - 2500 = 12500; AVG of qty is 6.5 / 3, shown
  // as 2,2 with one decimal. The number formats group thousands with a dot and use a comma for
  // decimals, while unformatted numbers keep a dot. Division by zero and an unanswered variable
  // both give empty text.
  const std::vector<std::tuple<QString, int, QString, QString>> cases = {
    // expression, row, format, expected text
    {"Nota.\"namabarang\"", 1, "", "Teh"},
    {"Nota.NAMABARANG", 2, "", "Kopi"},
    {"\"namabarang\"", 0, "", "Gula"},
    {"namaperusahaan", 0, "", "Toko Maju"},
    {"NAMAPERUSAHAAN", 0, "", "Toko Maju"},
    {"VariabelLain", 0, "", ""},
    {"Nota.qty * Nota.harga", 0, "number", "30.000"},
    {"Nota.qty * Nota.harga", 1, "number:2", "6.000,00"},
    {"Nota.qty", 1, "number:auto", "1,5"},
    {"Nota.qty", 1, "", "1.5"},
    {"SUM(Nota.qty * Nota.harga)", 0, "number", "43.500"},
    {"COUNT()", 0, "", "3"},
    {"COUNT('Laporan') + SUM('Laporan', Laporan.total)", 2, "number", "43.502"},
    {"Laporan.nonota + Nota.nonota", 2, "", "JL01JL02"},
    {"Nota.harga_2 + Nota.HARGA", 1, "", "4002"},
    {"MAX(Nota.harga) - MIN(Nota.harga)", 0, "", "12500"},
    {"AVG(Nota.qty)", 0, "number:1", "2,2"},
    {"IIF(Nota.qty > 1.5, 'banyak', 'sedikit')", 1, "", "sedikit"},
    {"UPPER(Nota.namabarang) + ' ' + LOWER('ABC')", 0, "", "GULA abc"},
    {"'Rp ' + FORMATNUMBER(Nota.harga, 0)", 0, "", "Rp 15.000"},
    {"FORMATNUMBER(Nota.qty)", 1, "", "1,5"},
    {"Nota.tanggal", 0, "date:dd MMMM yyyy", "15 Maret 2026"},
    {"FORMATDATE(Nota.tanggal, 'dd/MM/yy')", 2, "", "16/03/26"},
    {"Nota.harga / 0", 0, "", ""},
    {"(1 + 2) * 3 = 9 and not (2 < 1) or false", 0, "", "true"},
    {"'it''s'", 0, "", "it's"},
    {"ROUND(2.345, 2)", 0, "", "2.35"},
  };
  // Each case evaluates, then formats with the scope's locale; the row applies to Nota, while
  // Laporan, which is not the detail alias, gives JL01 though the row is 2.
  for (const auto &[expr, row, format, expected] : cases)
    EXPECT_EQ(FormatReportValue(EvaluateReportExpression(expr, s.scope(row)), format, s.scope(row).locale), expected)
      << expr.toStdString();
}

TEST(ReportExpression, TextExpansionAndErrors) {
  Sales s;
  // A doubled opening bracket prints one literal bracket, so [[No] stays as the text [No] instead
  // of starting an expression.
  EXPECT_EQ(ExpandReportText("[[No] [Nota.nonota]: [Nota.\"namabarang\"] x[Nota.qty]", s.scope(0), ""), "[No] JL01: Gula x2");
  // The format applies to each bracketed value: SUM(Nota.qty) is 2 + 1.5 + 3 = 6.5, shown as 6,5.
  EXPECT_EQ(ExpandReportText("Total [SUM(Nota.qty)]", s.scope(0), "number:1"), "Total 6,5");
  // Each broken text must raise EOvError containing its reason, including harga_3, which doesn't
  // exist though harga_2 does.
  const std::vector<std::pair<QString, QString>> errors = {
    {"[Nota.warna]", "kolom \"warna\" tidak ada pada data \"Nota\""},
    {"[Barang.nama]", "data \"Barang\" tidak dikenal"},
    {"[1 +]", "ekspresi tidak lengkap"},
    {"[HITUNG(1)]", "fungsi HITUNG tidak dikenal"},
    {"[IIF(1, 2)]", "IIF memerlukan 3 argumen"},
    {"[1 2]", "tidak diharapkan \"2\""},
    {"[Nota.qty", "tanpa tanda ] penutup"},
    {"[Nota.harga_3]", "kolom \"harga_3\" tidak ada"},
    {"[SUM('Barang', 1)]", "data \"Barang\" tidak dikenal"},
    {"[Nota.namabarang - 1]", "\"-\" memerlukan angka"},
  };
  for (const auto &[text, reason] : errors) {
    try {
      ExpandReportText(text, s.scope(0), "");
      ADD_FAILURE() << "accepted: " << text.toStdString();
    } catch (const EOvError &e) {
      EXPECT_TRUE(e.message().contains(reason)) << e.what();
    }
  }
  try {
    // Evaluated directly, an unclosed quote gives the whole message, which quotes the expression
    // in brackets.
    EvaluateReportExpression("'abc", s.scope(0));
    ADD_FAILURE() << "unterminated string accepted";
  } catch (const EOvError &e) {
    EXPECT_EQ(e.message(), "Ekspresi ['abc] tidak valid: tanda kutip ' tanpa penutup");
  }
}

TEST(ReportLayout, BandsRepeatPerRowPageAndGroup) {
  Sales s;
  // The page is 60 mm tall with 5 mm margins and every band is 5 mm, so the page breaks depend
  // only on how many bands fit.
  TReportTemplate tpl = ParseReportTemplate(report(
    "<page width=\"100\" height=\"60\" left=\"5\" top=\"5\" right=\"5\" bottom=\"5\"/>",
    "<band type=\"pageheader\" height=\"5\"><text w=\"50\" h=\"5\">[NamaPerusahaan]</text></band>"
    "<band type=\"header\" height=\"5\"><text w=\"50\" h=\"5\">Awal [Nota.namabarang]</text></band>"
    "<band type=\"columnheader\" height=\"5\"><text w=\"50\" h=\"5\">Kolom</text></band>"
    "<band type=\"groupheader\" height=\"5\" group=\"Nota.nonota\"><text w=\"50\" h=\"5\">Nota [Nota.nonota]</text></band>"
    "<band type=\"detail\" height=\"5\"><text w=\"50\" h=\"5\">[LINE]. [Nota.namabarang]</text></band>"
    "<band type=\"groupfooter\" height=\"5\"><text w=\"50\" h=\"5\">Jumlah [COUNT()]</text></band>"
    "<band type=\"summary\" height=\"5\"><text w=\"50\" h=\"5\">Akhir [Nota.namabarang] [SUM(Nota.qty)]</text></band>"
    "<band type=\"pagefooter\" height=\"5\"><text w=\"50\" h=\"5\">Hal [PAGE]/[PAGES]</text></band>"));
  TReportDocument doc = RenderReport(tpl, s.input);
  // 50 mm between the margins less the page footer: 9 bands of 5 mm per page.
  ASSERT_EQ(doc.pageCount(), 2);
  // Page 1 holds nine bands: page header, header, column header, the first group header, two
  // details, its group footer, the second group header and its first detail. LINE counts across
  // groups, so Kopi is 3.
  EXPECT_EQ(texts(doc)[0], (QStringList{"Toko Maju", "Awal Gula", "Kolom", "Nota JL01", "1. Gula", "2. Teh",
                                         "Jumlah 2", "Nota JL02", "3. Kopi", "Hal 1/2"}));
  // Page 2 repeats the page and column headers but not the header; the summary reads the last row,
  // Kopi, and SUM(Nota.qty) = 6.5 over all rows.
  EXPECT_EQ(texts(doc)[1], (QStringList{"Toko Maju", "Kolom", "Jumlah 1", "Akhir Kopi 6.5", "Hal 2/2"}));
  // The page footer sits at the bottom of the page.
  EXPECT_DOUBLE_EQ(doc.pages[0].items.back().rect.top(), 50);

  // A group header that would end a page without its first row starts the next page.
  tpl.page.height = 55;
  // At 55 mm only 8 bands fit above the footer; the eighth would be the group header for JL02 with
  // no room for its row, so it moves and page 1 ends after the first group's footer.
  doc = RenderReport(tpl, s.input);
  ASSERT_EQ(doc.pageCount(), 2);
  // mid(6) skips the six texts before the first group's footer.
  EXPECT_EQ(texts(doc)[0].mid(6), (QStringList{"Jumlah 2", "Hal 1/2"}));
  EXPECT_EQ(texts(doc)[1].mid(0, 4), (QStringList{"Toko Maju", "Kolom", "Nota JL02", "3. Kopi"}));
}

TEST(ReportLayout, RollGrowsWithContentAndStretchingTextPushesObjectsBelow) {
  Sales s;
  // Height 0 makes a roll page. The band needs qty over 1.5, so Gula (2) and Kopi (3) print; tiga
  // needs qty over 2, so only Kopi adds it, giving 2 + 3 = 5 items.
  TReportTemplate tpl = ParseReportTemplate(report(
    "<page width=\"80\" height=\"0\" left=\"4\" top=\"3\" right=\"4\" bottom=\"5\"/>",
    "<band type=\"detail\" height=\"8\" when=\"Nota.qty &gt; 1.5\">"
    "<text x=\"0\" y=\"0\" w=\"12\" h=\"4\" wrap=\"1\" stretch=\"1\">[Nota.namabarang] panjang sekali sampai terlipat</text>"
    "<text x=\"0\" y=\"4\" w=\"40\" h=\"4\">[Nota.qty]</text>"
    "<text x=\"40\" y=\"4\" w=\"30\" h=\"4\" when=\"Nota.qty &gt; 2\">tiga</text></band>"));
  TReportDocument doc = RenderReport(tpl, s.input);
  ASSERT_EQ(doc.pageCount(), 1);
  const auto &items = doc.pages[0].items;
  ASSERT_EQ(items.size(), 5u);  // Teh is left out by the band's condition, "tiga" printed once
  // The wrapping text stretches past its 4 mm height, and the qty text set at y 4 below it moves
  // to the new bottom.
  EXPECT_GT(items[0].rect.height(), 4);
  EXPECT_DOUBLE_EQ(items[1].rect.top(), items[0].rect.bottom());
  EXPECT_DOUBLE_EQ(doc.pageSize.width(), 80);
  // A roll page is as tall as its content plus the 5 mm bottom margin, while the width stays as
  // set.
  EXPECT_DOUBLE_EQ(doc.pageSize.height(), items.back().rect.bottom() + 5);
}

TEST(ReportLayout, UnknownDetailDataSetRaises) {
  Sales s;
  // The template parses; the data set named by the detail band is only found missing when
  // rendering.
  TReportTemplate tpl = ParseReportTemplate(report("", "<band type=\"detail\" dataset=\"Barang\"/>"));
  EXPECT_THROW(RenderReport(tpl, s.input), EOvError);
}
