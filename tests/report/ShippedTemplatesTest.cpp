// Every template in the report folder reads only fields its data sets give and variables its
// window hands over, checked against the program's schema (a misspelt field would stop printing,
// a misspelt variable would print empty).
#include "data/AppPaths.h"
#include "data/OvFunctions.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "framework/OvReports.h"
#include "reportengine/ReportExpression.h"
#include "reportengine/ReportTemplate.h"
#include "tests/support/SchemaFixture.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Each list extends the one before: lists add title and user to the company's three names, period
// lists add four more.
const QStringList CompanyVariables = {"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan"};
const QStringList ListVariables = CompanyVariables + QStringList{"Judul", "NamaUser"};
const QStringList PeriodVariables = ListVariables + QStringList{"Tgl1", "Tanggal1", "Tgl2", "Tanggal2"};
// Names the check accepts even when no window hands them over; they are compared in upper case.
const QStringList Builtins = {"PAGE", "PAGES", "LINE", "DATE", "TIME", "NOW", "LOGO"};
// Appended after a date column to turn a single-document query into a year's range.
const QString Period = " between '2026-01-01' and '2026-12-31'";

// One template to check: the names its window hands over and its data sets in order; with two, the
// second feeds the detail band.
struct TShipped {
  QString file;
  QStringList variables;
  std::vector<std::pair<QString, QString>> dataSets;  // alias, SQL
};

std::vector<TShipped> shippedTemplates() {
  std::vector<TShipped> t;
  // Kinds 1 to 7 index names from 0, so kind 1 is NotaPenjualan; each document template gets
  // SQLNota's query for its kind with the number x.
  for (int kind = 1; kind <= 7; ++kind) {
    static const char *const names[] = {"NotaPenjualan", "NotaPembelian", "NotaPenyesuaianStok", "NotaMutasiStok",
                                        "NotaReturJual", "NotaReturBeli", "NotaPenjualanPOS"};
    // The receipt also learns whether it is a copy; its payments come with its data.
    const QStringList variables = kind == 7 ? CompanyVariables + QStringList{"Salinan"} : CompanyVariables;
    t.push_back({QString(names[kind - 1]) + ".fr3", variables, {{"Nota", SQLNota(kind, "x")}}});
  }
  // Master lists: one data set each, read with the list variables.
  const std::vector<std::tuple<QString, QString, QString>> lists = {
    {"DataJabatan.fr3", "Jabatan", "select * from jabatan"},
    {"DataKaryawan.fr3", "Karyawan", "select k.*, j.nama jabatan from karyawan k left join jabatan j on j.id=k.idjabatan"},
    {"DataPelanggan.fr3", "Pelanggan", "select * from pelanggan"},
    {"DataSupplier.fr3", "Supplier", "select * from supplier"},
    {"DataGudang.fr3", "Gudang", "select * from gudang"},
    {"DataTermin.fr3", "Termin", "select * from termin"},
    {"DataKategori.fr3", "Kategori", "select * from kategori where true"},
    {"DataSatuan.fr3", "Satuan", "select * from satuan"},
    {"DataBarang.fr3", "Barang",
     "select b.*, s.satuan, k.kategori, bh.idharga, COALESCE(IF(b.idsatuan=bh.idsatuan, bh.hargajual,   "
     "bh.hargajual/bt.jumlahasli)     ,0) hargajual, COALESCE((select Sum(ks.stok_in)-SUM(ks.stok_out)  from kartu_stok ks"
     "    where ks.kodebarang=b.kodebarang ),0) totalstok from barang b left join satuan s on s.idsatuan=b.idsatuan "
     "left join kategori k on k.idkategori=b.idkategori left join barang_harga bh on  bh.kodebarang=b.kodebarang    "
     "and bh.idharga=1 left join barang_satuan bt on  bt.kodebarang=b.kodebarang    and bt.idsatuan_konv=bh.idsatuan where true"},
  };
  for (const auto &[file, alias, sql] : lists) t.push_back({file, ListVariables, {{alias, sql}}});

  // Period lists hand a header query as Laporan and, as the detail's data set, the document-lines
  // query with its single-document where clause replaced by a date range.
  t.push_back({"DataPenjualanBarang.fr3", PeriodVariables, {
    {"Laporan", "select j.nonota, j.idpelanggan, j.tanggal, @subtotal:= (select sum((jd.hargajual*(1-jd.diskpersen/100)"
                "-jd.disknilai)*jd.qty) FROM jualdetail jd where jd.nonota=j.nonota) subtotal1, j.diskpersen, "
                "((j.diskpersen/100)*@subtotal) disknominal, j.disknilai,(j.disknilai+((j.diskpersen/100)*@subtotal)) disktotal, "
                "coalesce((@subtotal-(j.diskpersen/100*@subtotal) -j.disknilai),0) total, p.nama namapelanggan,p.alamat, "
                "j.posting,j.penerimaan,j.retur from jual j left join pelanggan p on p.idpelanggan=j.idpelanggan"},
    {"PenjualanBarang", SQLNota(1, "x").replace("where j.nonota='x'", "where j.tanggal" + Period)}}});
  t.push_back({"DataReturJual.fr3", PeriodVariables, {
    {"Laporan", "select rj.*,k.nama namakaryawan,g.asalgudang, j.tanggal tanggaljual,p.nama namapelanggan,p.alamat "
                "from returjual rj left join karyawan k on k.idkaryawan=rj.idkaryawan left join gudang g on "
                "g.idgudang=rj.idgudangretur left join jual j on j.nonota=rj.nonota left join pelanggan p on p.idpelanggan=j.idpelanggan"},
    {"ReturJual", SQLNota(5, "x").replace("where rj.noreturjual='x'", "where rj.tanggal" + Period)}}});
  t.push_back({"DataPembelianBarang.fr3", PeriodVariables, {
    {"Laporan", "select b.nofaktur, b.idsupplier, b.tanggal, b.diskpersen, ((b.diskpersen/100)*b.subtotal) disknominal, "
                "b.disknilai,(b.disknilai+((b.diskpersen/100)*b.subtotal)) disktotal, "
                "coalesce((b.subtotal-(b.diskpersen/100*b.subtotal)-b.disknilai),0) total, s.nama namasupplier, s.alamat , "
                "b.posting, b.pembayaran, b.retur, b.idgudang, g.asalgudang namagudang from beli b left join supplier s on "
                "s.idsupplier=b.idsupplier left join gudang g on g.idgudang=b.idgudang"},
    {"PembelianBarang", SQLNota(2, "x").replace("where b.nofaktur='x'", "where b.tanggal" + Period)}}});
  t.push_back({"DataReturBeli.fr3", PeriodVariables, {
    {"Laporan", "select rb.*,k.nama namakaryawan,g.asalgudang, b.tanggal tanggalbeli,s.nama namasupplier,s.alamat from "
                "returbeli rb left join karyawan k on k.idkaryawan=rb.idkaryawan left join gudang g on g.idgudang=rb.idgudang "
                "left join beli b on b.nofaktur=rb.nofaktur left join supplier s on s.idsupplier=b.idsupplier"},
    {"ReturBeli", SQLNota(6, "x").replace("where rb.noreturbeli='x'", "where rb.tanggal" + Period)}}});
  t.push_back({"DataPenyesuaianStok.fr3", PeriodVariables, {
    {"Laporan", "select st.*, tp.tipe, (select sum(sd.qty*sd.harga) from stoktaking_detail sd where "
                "sd.nostoktaking=st.nostoktaking) total1 from stoktaking st left join stoktaking_tipe tp on tp.id=st.idtipe"},
    {"PenyesuaianStok", "select sd.*, g.asalgudang, s.satuan, st.*, tp.tipe, (select sum(sd.qty*sd.harga)    from "
                        "stoktaking_detail sd    where sd.nostoktaking=st.nostoktaking) total1 from stoktaking st left join "
                        "stoktaking_detail sd on sd.nostoktaking=st.nostoktaking left join gudang g on g.idgudang=sd.idgudang "
                        "left join satuan s on s.idsatuan=sd.idsatuan left join stoktaking_tipe tp on tp.id=st.idtipe "
                        "where st.tanggal" + Period}}});
  t.push_back({"DataMutasiStok.fr3", PeriodVariables, {
    {"Laporan", "select m.*, g1.asalgudang gudangasal,g2.asalgudang gudangtujuan, k.nama namakaryawan from mutasistok m "
                "left join gudang g1 on g1.idgudang=m.idgudang_asal left join gudang g2 on g2.idgudang=m.idgudang_tujuan "
                "left join karyawan k on k.idkaryawan=m.idkaryawan"},
    {"MutasiStok", SQLNota(4, "x").replace("where m.nomutasistok='x'", "where m.tanggal" + Period)}}});
  // The shift report reads the lines the program makes of the shift's figures.
  t.push_back({"LaporanShift.fr3", CompanyVariables + QStringList{"Shift", "Kasir", "Komputer", "Dibuka", "Ditutup", "Status"},
               {{"Z", "select '' bagian, '' keterangan, '' nilai, 0 tebal"}}});
  // Label stock: the rows of the label run.
  for (const QString &file : QDir(ReportPath).entryList({"Label*.fr3"}))
    t.push_back({file, {"NamaPerusahaan"}, {{"Label", "select '' kode, '' kodebarang, '' nama, 0 harga, '' satuan"}}});
  return t;
}

// The template's data sets opened over their queries, as the program hands them to the template.
struct TShippedData {
  // Each query is opened, wrapped as a source and added under its alias, keeping the order of the
  // data sets.
  explicit TShippedData(const TShipped &shipped) {
    for (const auto &[alias, sql] : shipped.dataSets) {
      queries.push_back(OpenReadOnlyQuery(sql));
      sources.push_back(std::make_unique<TReportDataSetSource>(queries.back().get()));
      input.dataSets.emplace_back(alias, sources.back().get());
    }
  }
  // Held through unique_ptr so the raw pointers in input stay valid as the vectors grow; members
  // are destroyed in reverse order, input first, then the sources, then the queries they read.
  std::vector<std::unique_ptr<TOvDataSet>> queries;
  std::vector<std::unique_ptr<TReportDataSetSource>> sources;
  TReportInput input;
};

// Evaluates every expression of the template once, at no row: fields must exist, values are empty.
void checkExpressions(const TReportTemplate &tpl, const TReportInput &input) {
  // An unknown column, data set or function makes the calls below throw EOvError, which ends the
  // check at the first error.
  TExpressionScope s;
  s.input = &input;
  s.locale = QLocale(tpl.locale);
  for (const TReportBand &band : tpl.bands) {
    // A band reads its own data set or the input's main alias, but a detail band with a data set
    // overrides that for every band, so headers of period lists resolve bare fields against the
    // lines.
    s.detailAlias = band.dataset.isEmpty() ? input.mainAlias() : band.dataset;
    if (const TReportBand *detail = tpl.band(NBandKind::bkDetail); detail && !detail->dataset.isEmpty())
      s.detailAlias = detail->dataset;
    // Group and condition expressions are evaluated only when set.
    for (const QString &e : {band.group, band.when})
      if (!e.isEmpty()) EvaluateReportExpression(e, s);
    for (const TReportObject &o : band.objects) {
      if (!o.when.isEmpty()) EvaluateReportExpression(o.when, s);
      // Text is expanded with its own format, a barcode with none, and a check box's text is one
      // whole expression without brackets.
      if (o.kind == NReportObjectKind::okText) ExpandReportText(o.text, s, o.format);
      if (o.kind == NReportObjectKind::okBarcode) ExpandReportText(o.text, s, {});
      if (o.kind == NReportObjectKind::okCheckBox) EvaluateReportExpression(o.text, s);
    }
  }
}

}  // namespace

TEST(ShippedTemplates, ReadOnlyTheFieldsAndVariablesTheyAreGiven) {
  // Every query below needs the schema, so the test database is created first.
  CreateTestDatabase();
  QSet<QString> checked;
  for (const TShipped &shipped : shippedTemplates()) {
    SCOPED_TRACE(shipped.file.toStdString());
    TReportTemplate tpl;
    // A load failure ends the whole test, since ASSERT returns from the test body.
    ASSERT_NO_THROW(tpl = LoadReportTemplate(ReportPath + shipped.file));
    EXPECT_FALSE(tpl.bands.empty());
    // A period list runs its detail over the lines handed as the second data set.
    const TReportBand *detail = tpl.band(NBandKind::bkDetail);
    ASSERT_NE(detail, nullptr);
    // Single-data-set templates must leave the detail's data set empty; two-set templates must
    // name the second alias.
    EXPECT_EQ(detail->dataset, shipped.dataSets.size() > 1 ? shipped.dataSets[1].first : QString());
    TShippedData data(shipped);
    TReportInput &input = data.input;
    QStringList unknown;
    // Returns true only for names the window hands over, leaving the value empty; a name neither
    // handed nor built in is recorded, so a misspelt one is reported with its template.
    input.variable = [&](const QString &name, QVariant &) {
      bool known = false;
      for (const QString &v : shipped.variables) known = known || v.compare(name, Qt::CaseInsensitive) == 0;
      if (!known && !Builtins.contains(name.toUpper())) unknown << name;
      return known;
    };
    // A failing expression is recorded as a non-fatal failure, so the remaining templates are
    // still checked.
    try {
      checkExpressions(tpl, input);
    } catch (const EOvError &e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();
    checked << shipped.file;
  }
  // Nothing in the folder goes unchecked.
  for (const QString &file : QDir(ReportPath).entryList({"*.fr3"}))
    EXPECT_TRUE(checked.contains(file)) << file.toStdString();
  // Counting what is pushed: 7 documents, 9 lists, 6 period lists and the shift report make 23, so
  // 29 means six label files; the loop above fails for any .fr3 file left unchecked.
  EXPECT_EQ(checked.size(), 29);
}

// A company address of two lines fits the lists' page header: the address grows, and the phone,
// the rule and the title move down below it instead of overlapping or clipping it.
TEST(ShippedTemplates, ListHeadersFitATwoLineAddress) {
  CreateTestDatabase();
  // A long first line and a second line after the line break, so the address needs more than one
  // line of the header.
  const QString address = "Jl. Raya Darmo Permai III No. 45, Kompleks Ruko Blok B-12, Kelurahan Pradah Kalikendal, "
                          "Kecamatan Dukuh Pakis\r\nSurabaya 60226";
  for (const TShipped &shipped : shippedTemplates()) {
    // Only the templates whose names begin with Data have their page header checked here.
    if (!shipped.file.startsWith("Data")) continue;
    SCOPED_TRACE(shipped.file.toStdString());
    const TReportTemplate tpl = LoadReportTemplate(ReportPath + shipped.file);
    TShippedData data(shipped);
    TReportInput &input = data.input;
    // Every variable is answered, the rest with x, so no variable prints empty.
    input.variable = [&](const QString &name, QVariant &value) {
      if (name.compare("AlamatPerusahaan", Qt::CaseInsensitive) == 0) value = address;
      else if (name.compare("TelpPerusahaan", Qt::CaseInsensitive) == 0) value = "031-7345678";
      else if (name.compare("Judul", Qt::CaseInsensitive) == 0) value = "Daftar";
      else value = QString("x");
      return true;
    };
    // Rendered over the test database's data; only the first page's items are searched.
    const TReportDocument doc = RenderReport(tpl, input);
    ASSERT_FALSE(doc.pages.empty());
    const TRenderedItem *addressItem = nullptr, *phone = nullptr, *title = nullptr;
    for (const TRenderedItem &i : doc.pages.front().items) {
      if (i.text.startsWith("Jl. Raya")) addressItem = &i;
      if (i.text.startsWith("Telp. ")) phone = &i;
      // The title is matched in capitals, so the template shows Judul in upper case.
      if (i.text == "DAFTAR") title = &i;
    }
    ASSERT_TRUE(addressItem && phone && title);
    EXPECT_GT(addressItem->rect.height(), 5.5);  // more than the one line the template draws
    // The 0.01 tolerance absorbs rounding in the millimetre positions.
    EXPECT_GE(phone->rect.top(), addressItem->rect.bottom() - 0.01);
    EXPECT_GE(title->rect.top(), phone->rect.bottom() - 0.01);
  }
}
