/*
 * Shows a report window. The constructor builds the option panel of period, filter and view
 * choices and restores the saved filter. _TampilkanExecute turns the filter into SQL, reads the
 * rows and refreshes the grid columns, footer totals, chart and stock-card note. Printing builds a
 * layout from the current view's visible columns, supplies the chart as a picture and passes
 * company, period and totals as report variables. m_totals is recomputed on each display and feeds
 * both the footer and the printed summary.
 */
#include "framework/LaporanForm.h"

#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "data/DataSetQueries.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "framework/ButtonImages.h"
#include "framework/DBGrid.h"
#include "framework/LaporanChart.h"
#include "framework/LongRead.h"
#include "framework/OvComponents.h"
#include "framework/OptionButton.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Grid display formats by column format; text columns get an empty format.
QString displayFormat(NLapFormat format) {
  switch (format) {
    case NLapFormat::lfMoney: return "#,##0";
    case NLapFormat::lfQty: return "#,##0.##";
    case NLapFormat::lfPercent: return "#,##0.0";
    case NLapFormat::lfInt: return "#,##0";
    case NLapFormat::lfText: break;
  }
  return {};
}

// The printed format of a column's values.
QString printFormat(NLapFormat format) {
  switch (format) {
    case NLapFormat::lfMoney:
    // Money and integer columns print alike; text columns get no printed format.
    case NLapFormat::lfInt: return "number";
    case NLapFormat::lfQty: return "number:auto";
    case NLapFormat::lfPercent: return "number:1";
    case NLapFormat::lfText: break;
  }
  return {};
}

// A button of the option panel with its caption beside its glyph.
QToolButton *commandButton(const QString &name, QAction *action, QWidget *parent) {
  QToolButton *b = NewOptionButton(name, action, parent);
  // Step buttons with empty captions show their glyph only.
  b->setToolButtonStyle(action->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  b->setMinimumHeight(27);
  return b;
}

TReportObject textObject(double x, double y, double w, double h, const QString &text, double size, bool bold = false) {
  TReportObject o;
  o.rect = QRectF(x, y, w, h);
  o.text = text;
  o.fontSize = size;
  o.bold = bold;
  return o;
}

}  // namespace

TfrmLaporan::TfrmLaporan(const TLaporanDef &def, QObject *owner) : TfrmData(owner), m_def(def) {
  setObjectName("frmLaporan_" + def.key);
  setWindowTitle(def.caption);
  SetTitle(pnlTitle, def.caption);
  SetHakAkses(def.idMenu);
  // A report's rows are not edited here, so the insert, edit and delete actions are hidden.
  for (QAction *a : {_Insert, _Edit, _Delete}) a->setVisible(false);
  // The rows are the report's; the keyword only narrows what is already there.
  SearchRefetches = false;
  _Tampilkan = NewAction("_Tampilkan", "Tampilkan", biFilter, {Qt::Key_F5}, [this] { _TampilkanExecute(); });
  createOptionPanel();
  fillChoices();
  // The report file name capitalises the key's first letter; key "stok" gives "LaporanStok.fr3".
  // The copy is needed because replace changes the string it is called on.
  SetReport(ReportPath + "Laporan" + QString(def.key).replace(0, 1, def.key.left(1).toUpper()) + ".fr3", "Laporan");

  TLapFilter start;
  // Prefers the server's date when the connection knows it, else the local date.
  const QDate today = OvDB && OvDB->ServerTime.isValid() ? OvDB->ServerTime.date() : QDate::currentDate();
  // Example: on 15 March, 1 - 15 days back from the 15th gives 1 March, and sampai becomes 1 March
  // plus 30 days, which is 31 March.
  start.dari = def.openOnToday ? today : today.addDays(1 - today.day());
  start.sampai = def.openOnToday ? today : start.dari.addDays(start.dari.daysInMonth() - 1);
  // An as-of report asks one date, so both ends start at today.
  if (def.asks & laAsOf) start.dari = start.sampai = today;
  start.n = def.nDefault;
  start.m = def.mDefault;
  // The saved filter text is read against start, the defaults built above.
  SetFilter(TLapFilter::FromText(LoadLaporanFilter(def.key), start));
  connect(dbgDaftar, &TDBGrid::rowDoubleClicked, this, [this] {
    // Opening a row needs a handler and an open, non-empty result; RunGuarded wraps the handler.
    if (OnRowOpen && qryDaftar->Active() && !qryDaftar->IsEmpty()) RunGuarded([this] { OnRowOpen(this); });
  });
}

TfrmLaporan::~TfrmLaporan() = default;

void TfrmLaporan::createOptionPanel() {
  // The panel sits left of the grid at a fixed width; it is inserted into pnlData further down.
  auto *panel = new TPanel("pnlOption", pnlData);
  panel->setFixedWidth(255);
  auto *option = new QVBoxLayout(panel);
  option->setContentsMargins(4, 4, 4, 4);
  option->setSpacing(6);

  auto *period = new QGridLayout;
  period->setSpacing(3);
  // An as-of report hides Dari, relabels Sampai and hides the month steps.
  const bool asOf = m_def.asks & laAsOf;
  dtpDari = NewDatePicker("dtpDari", "dd MMMM yyyy", panel);
  dtpSampai = NewDatePicker("dtpSampai", "dd MMMM yyyy", panel);
  auto *lblDari = new QLabel("Dari", panel);
  period->addWidget(lblDari, 0, 0);
  period->addWidget(dtpDari, 0, 1, 1, 3);
  period->addWidget(new QLabel(asOf ? "Per tanggal" : "Sampai", panel), 1, 0);
  period->addWidget(dtpSampai, 1, 1, 1, 3);
  lblDari->setVisible(!asOf);
  dtpDari->setVisible(!asOf);
  auto stepAction = [this](const QString &name, const QString &caption, int image, const QString &tip, NPeriodStep s) {
    QAction *a = NewAction(name, caption, image, {}, [this, s] { step(s); });
    a->setToolTip(tip);
    return a;
  };
  // Each step action calls step(), which sets both dates and shows the report again.
  btnPrevMonth = commandButton("btnPrevMonth", stepAction("_PrevMonth", "", biMonthBack, "Bulan sebelumnya", NPeriodStep::psPrevMonth), panel);
  btnThisMonth = commandButton("btnThisMonth", stepAction("_ThisMonth", "Bulan ini", biToday, "Bulan ini", NPeriodStep::psThisMonth), panel);
  btnNextMonth = commandButton("btnNextMonth", stepAction("_NextMonth", "", biMonthStep, "Bulan berikutnya", NPeriodStep::psNextMonth), panel);
  btnPrevDay = commandButton("btnPrevDay", stepAction("_PrevDay", "", biDayBack, "Hari sebelumnya", NPeriodStep::psPrevDay), panel);
  btnToday = commandButton("btnToday", stepAction("_Today", "Hari ini", biToday, "Hari ini", NPeriodStep::psToday), panel);
  btnNextDay = commandButton("btnNextDay", stepAction("_NextDay", "", biDayStep, "Hari berikutnya", NPeriodStep::psNextDay), panel);
  period->addWidget(btnPrevMonth, 2, 1);
  period->addWidget(btnThisMonth, 2, 2);
  period->addWidget(btnNextMonth, 2, 3);
  period->addWidget(btnPrevDay, 3, 1);
  period->addWidget(btnToday, 3, 2);
  period->addWidget(btnNextDay, 3, 3);
  // A report of one day steps by days only; the buttons follow their actions.
  for (QToolButton *b : {btnPrevMonth, btnThisMonth, btnNextMonth}) b->defaultAction()->setVisible(!asOf);
  option->addLayout(period);

  auto *filters = new QGridLayout;
  filters->setSpacing(4);
  int row = 0;
  // Every row gets its label and widget whether asked or not; unasked ones are only hidden, so row
  // numbers stay in order.
  auto addRow = [&](const QString &caption, QWidget *w, bool shown) {
    auto *label = new QLabel(caption, panel);
    filters->addWidget(label, row, 0);
    filters->addWidget(w, row, 1);
    label->setVisible(shown);
    w->setVisible(shown);
    ++row;
  };
  cmbTampilan = new QComboBox(panel);
  cmbTampilan->setObjectName("cmbTampilan");
  for (const TLapView &v : m_def.views) cmbTampilan->addItem(v.name);
  addRow("Tampilan", cmbTampilan, m_def.views.size() > 1);
  cmbGudang = new QComboBox(panel);
  cmbGudang->setObjectName("cmbGudang");
  addRow("Gudang", cmbGudang, m_def.asks & laGudang);
  cmbKategori = new QComboBox(panel);
  cmbKategori->setObjectName("cmbKategori");
  addRow("Kategori", cmbKategori, m_def.asks & laKategori);
  auto *item = new QWidget(panel);
  auto *itemRow = new QHBoxLayout(item);
  itemRow->setContentsMargins(0, 0, 0, 0);
  itemRow->setSpacing(2);
  edtBarang = new QLineEdit(item);
  edtBarang->setObjectName("edtBarang");
  edtBarang->setPlaceholderText("kode / barcode");
  btnBarang = new QToolButton(item);
  btnBarang->setObjectName("btnBarang");
  btnBarang->setText("...");
  itemRow->addWidget(edtBarang);
  itemRow->addWidget(btnBarang);
  addRow("Barang", item, m_def.asks & laBarang);
  connect(btnBarang, &QToolButton::clicked, this, [this] {
    RunGuarded([this] {
      // A missing finder or an empty result leaves the item field unchanged.
      if (!FindItem) return;
      const QString kode = FindItem(edtBarang->text().trimmed());
      if (kode.isEmpty()) return;
      edtBarang->setText(kode);
      // A picked item shows the report at once.
      _Tampilkan->trigger();
    });
  });
  connect(edtBarang, &QLineEdit::returnPressed, _Tampilkan, &QAction::trigger);
  spnN = new QSpinBox(panel);
  spnN->setObjectName("spnN");
  spnN->setRange(1, 3650);
  addRow(m_def.nCaption, spnN, m_def.asks & laN);
  spnM = new QSpinBox(panel);
  spnM->setObjectName("spnM");
  spnM->setRange(1, 3650);
  addRow(m_def.mCaption, spnM, m_def.asks & laM);
  filters->setColumnStretch(1, 1);
  option->addLayout(filters);

  btnTampilkan = commandButton("btnTampilkan", _Tampilkan, panel);
  btnTampilkan->setMinimumHeight(36);
  option->addWidget(btnTampilkan);
  m_commands = new QVBoxLayout;
  m_commands->setSpacing(3);
  option->addLayout(m_commands);
  option->addStretch();
  SetActionGlyphs({btnPrevMonth, btnThisMonth, btnNextMonth, btnPrevDay, btnToday, btnNextDay, btnTampilkan});
  // Assumes pnlData's layout is a QHBoxLayout; index 0 puts the panel before the grid.
  static_cast<QHBoxLayout *>(pnlData->layout())->insertWidget(0, panel);
  // activated fires only on a user's choice, not on setCurrentIndex, so SetFilter does not run the
  // report.
  connect(cmbTampilan, &QComboBox::activated, _Tampilkan, &QAction::trigger);

  chvLaporan = new QChartView(pnlGrid);
  chvLaporan->setObjectName("chvLaporan");
  chvLaporan->setRenderHint(QPainter::Antialiasing);
  chvLaporan->setMinimumHeight(250);
  chvLaporan->setChart(new QChart);
  auto *grid = static_cast<QVBoxLayout *>(pnlGrid->layout());
  // The chart and the grid share the height in the ratio 4 to 5.
  grid->insertWidget(0, chvLaporan, 4);
  grid->setStretchFactor(dbgDaftar, 5);
  lblKeterangan = new QLabel(pnlGrid);
  lblKeterangan->setObjectName("lblKeterangan");
  lblKeterangan->setWordWrap(true);
  // Shown only after a stock-card display fills it.
  lblKeterangan->setVisible(false);
  grid->addWidget(lblKeterangan);
}

void TfrmLaporan::fillChoices() {
  auto fill = [](QComboBox *box, const QString &sql, const QString &all) {
    box->clear();
    // The first entry, with id 0, stands for every entry.
    box->addItem(all, 0);
    auto rows = OpenQuery(sql);
    // Column 0 is the id kept as item data; column 1 is the shown name.
    for (int r = 0; r < rows->RecordCount(); ++r) box->addItem(rows->Value(r, 1).toString(), rows->Value(r, 0).toInt());
  };
  // Combos that are not asked stay empty; their currentData is then invalid and reads as id 0.
  if (m_def.asks & laGudang) fill(cmbGudang, "select idgudang, asalgudang from gudang order by asalgudang", "(Semua gudang)");
  if (m_def.asks & laKategori)
    fill(cmbKategori, "select idkategori, kategori from kategori order by kategori", "(Semua kategori)");
}

QToolButton *TfrmLaporan::AddCommand(const QString &name, QAction *action) {
  auto *b = commandButton(name, action, pnlData);
  b->setMinimumHeight(36);
  m_commands->addWidget(b);
  SetActionGlyphs({b});
  // Widgets added to an already shown parent stay hidden until shown.
  b->show();  // added to a window that may already be shown
  return b;
}

const TLapView &TfrmLaporan::CurrentView() const {
  // An index of -1, with nothing selected, maps to the first view.
  return m_def.views[std::clamp(cmbTampilan->currentIndex(), 0, int(m_def.views.size()) - 1)];
}

TLapFilter TfrmLaporan::Filter() const {
  TLapFilter f;
  // An as-of report has one date, so both ends take the Sampai date.
  f.dari = (m_def.asks & laAsOf) ? dtpSampai->date() : dtpDari->date();
  f.sampai = dtpSampai->date();
  f.idgudang = cmbGudang->currentData().toInt();
  f.idkategori = cmbKategori->currentData().toInt();
  f.kodebarang = edtBarang->text().trimmed();
  f.view = std::max(0, cmbTampilan->currentIndex());
  f.n = spnN->value();
  f.m = spnM->value();
  return f;
}

void TfrmLaporan::SetFilter(const TLapFilter &f) {
  dtpDari->setDate(f.dari);
  dtpSampai->setDate(f.sampai);
  // An id not in the list, where findData returns -1, falls back to the first "all" entry.
  auto pick = [](QComboBox *box, int id) { box->setCurrentIndex(std::max(0, box->findData(id))); };
  pick(cmbGudang, f.idgudang);
  pick(cmbKategori, f.idkategori);
  edtBarang->setText(f.kodebarang);
  // A saved view index beyond the current views is clamped to the last one.
  cmbTampilan->setCurrentIndex(std::clamp(f.view, 0, int(m_def.views.size()) - 1));
  spnN->setValue(f.n);
  spnM->setValue(f.m);
}

void TfrmLaporan::step(NPeriodStep which) {
  const QDate today = QDate::currentDate();
  // The anchor is the one date of an as-of report, else the start date.
  const auto [from, to] = SteppedPeriod(which, (m_def.asks & laAsOf) ? dtpSampai->date() : dtpDari->date(), today);
  dtpDari->setDate(from);
  dtpSampai->setDate(to);
  _Tampilkan->trigger();
}

void TfrmLaporan::applyView() {
  const TLapView &view = CurrentView();
  QVector<TGridColumn> columns;
  QStringList names, formats;
  for (const TLapColumn &c : view.columns) {
    TGridColumn g;
    g.FieldName = c.field;
    g.Title = c.caption;
    g.Width = c.width;
    g.Visible = c.visible;
    columns << g;
    // Only non-text columns get a display format, paired with their field names by position.
    if (c.format != NLapFormat::lfText) names << c.field, formats << displayFormat(c.format);
  }
  dbgDaftar->SetColumns(columns);
  SetFieldFormats(qryDaftar, names, formats);
}

void TfrmLaporan::_TampilkanExecute() {
  const TLapFilter filter = Filter();
  // An as-of report has a single date, so only period reports check the order of the two dates.
  if (!(m_def.asks & laAsOf) && filter.dari > filter.sampai) RaiseError("Tanggal awal melewati tanggal akhir");
  const QString sql = LaporanSQL(m_def, filter);
  // The filter is saved before the rows are read, so it is kept even when the read fails.
  SaveLaporanFilter(m_def.key, filter.ToText());
  // The grid takes the current view's columns and formats before its rows are loaded.
  applyView();
  // A year of a big shop can take longer than the shared connection waits for an answer.
  TPackedRows rows = ReadLongRows(this, "Menyiapkan " + m_def.caption + "...", sql);
  qryDaftar->Close();
  SetListSQL(sql);
  qryDaftar->SetSQL(sql);
  qryDaftar->Load(std::move(rows));
  // Totals are recomputed on each load; the footer and the printed summary both read them.
  m_totals = LaporanTotals(CurrentView(), *qryDaftar);
  _OnGetTotalExecute();
  const TLapView &view = CurrentView();
  QChart *old = chvLaporan->chart();
  chvLaporan->setChart(NewLaporanChart(view, *qryDaftar));
  // setChart does not delete the chart it replaces, so the old one is deleted after the swap.
  delete old;
  chvLaporan->setVisible(view.chart.kind != NLapChart::lcNone);
  if (m_def.id == NLaporan::lpKartuStok) {
    const TKartuStokSaldo saldo = KartuStokSaldo(filter);
    lblKeterangan->setText(filter.kodebarang + " - " + (saldo.nama.isEmpty() ? "(barang tidak ada)" : saldo.nama) +
                           ": " + saldo.Keterangan(filter.sampai));
    // The balance note is green when the stock card's balance matches, red otherwise.
    lblKeterangan->setStyleSheet(saldo.Cocok() ? "color: #1b5e20; font-weight: bold;" : "color: #b71c1c; font-weight: bold;");
    lblKeterangan->setVisible(true);
  }
}

void TfrmLaporan::_OnGetTotalExecute() {
  if (!qryDaftar->Active()) return;
  QStringList fields, texts;
  QVector<Qt::Alignment> alignments;
  const TLapView &view = CurrentView();
  for (const TLapColumn &c : view.columns) {
    if (!c.visible) continue;
    QString text;
    // The first visible column holds the row count, such as "Total (12 baris)".
    if (fields.isEmpty()) text = "Total (" + QString::number(qryDaftar->RecordCount()) + " baris)";
    else if (m_totals.contains(c.field)) text = FormatFieldValue(m_totals.value(c.field), displayFormat(c.format));
    fields << c.field;
    texts << text;
    alignments << (fields.size() == 1 ? Qt::AlignLeft : Qt::AlignRight);
  }
  ShowFooter(fields, texts, alignments, false);
}

QImage TfrmLaporan::ChartImage(const QSize &size) const {
  // Returns a null image when the view has no chart or there are no rows to draw.
  if (CurrentView().chart.kind == NLapChart::lcNone || !qryDaftar->Active() || qryDaftar->IsEmpty()) return {};
  // A chart of its own, laid out at the printed size rather than the window's: shown without
  // reaching the screen, so that its layout runs before it is drawn.
  QChartView view;
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.setRenderHint(QPainter::Antialiasing);
  view.setChart(NewLaporanChart(CurrentView(), *qryDaftar));
  view.resize(size);
  view.show();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QImage image(size, QImage::Format_ARGB32);
  // An ARGB32 image starts uninitialised, so it is filled white before the chart is drawn.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  view.render(&p);
  return image;
}

QString TfrmLaporan::periodText() const {
  const TLapFilter f = Filter();
  if (m_def.asks & laAsOf) return "Per tanggal " + FormatDate("dd mmmm yyyy", f.sampai);
  // For reports by item, the note's text before its first colon gives the item code and name.
  if (m_def.asks & laBarang) return lblKeterangan->text().section(':', 0, 0) + ", periode " + FormatDate("dd mmmm yyyy", f.dari) +
                                    " s/d " + FormatDate("dd mmmm yyyy", f.sampai);
  return "Periode " + FormatDate("dd mmmm yyyy", f.dari) + " s/d " + FormatDate("dd mmmm yyyy", f.sampai);
}

TReportTemplate TfrmLaporan::printedLayout() const {
  const TLapView &view = CurrentView();
  TReportTemplate t;
  t.title = m_def.caption;
  int total = 0;
  for (const TLapColumn &c : view.columns)
    if (c.visible) total += c.width;
  // Example: visible widths adding up to 820 exceed 700, so the page is A4 landscape, 297 by 210
  // mm.
  const bool landscape = total > 700;
  t.page.width = landscape ? 297 : 210;
  t.page.height = landscape ? 210 : 297;
  const double width = t.contentWidth();
  const QColor blue(0x1f, 0x4e, 0x79);
  const bool chart = view.chart.kind != NLapChart::lcNone;
  // A landscape page leaves less height, so the chart picture is lower there.
  const double chartHeight = landscape ? 70 : 85;

  TReportBand head;
  head.kind = NBandKind::bkPageHeader;
  head.height = 24;
  // Bracketed texts are report expressions that read the variables set in _OnPrepareReportExecute.
  head.objects.push_back(textObject(0, 0, width, 6, "[NamaPerusahaan]", 12, true));
  head.objects.push_back(textObject(0, 6, width, 5, "[AlamatPerusahaan]", 8));
  TReportObject title = textObject(0, 12, width, 7, "[UPPER(Judul)]", 13, true);
  title.align = Qt::AlignHCenter | Qt::AlignVCenter;
  title.color = blue;
  head.objects.push_back(title);
  TReportObject period = textObject(0, 19, width, 5, "[Periode]", 8);
  period.align = Qt::AlignHCenter | Qt::AlignVCenter;
  head.objects.push_back(period);
  t.bands.push_back(head);

  if (chart) {
    TReportBand picture;
    picture.kind = NBandKind::bkHeader;
    picture.height = chartHeight + 2;
    TReportObject o;
    o.kind = NReportObjectKind::okPicture;
    o.rect = QRectF(0, 1, width, chartHeight);
    o.source = "chart";
    picture.objects.push_back(o);
    t.bands.push_back(picture);
  }

  TReportBand columns, detail, summary;
  columns.kind = NBandKind::bkColumnHeader;
  columns.height = 9;
  detail.kind = NBandKind::bkDetail;
  detail.height = 5;
  summary.kind = NBandKind::bkSummary;
  summary.height = 7;
  TReportObject fill;
  fill.kind = NReportObjectKind::okBox;
  fill.rect = QRectF(0, 0, width, 9);
  fill.fill = blue;
  fill.lineWidth = 0;
  columns.objects.push_back(fill);
  double x = 0;
  bool first = true;
  for (const TLapColumn &c : view.columns) {
    if (!c.visible) continue;
    // Each column's printed width is its share of the total; a width of 80 out of 400 on 190 mm of
    // content gives 38 mm.
    const double w = width * c.width / total;
    const Qt::Alignment align = (c.format == NLapFormat::lfText ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    // The 0.5 offset and the width minus 1 leave a small gap on each side of every cell.
    TReportObject caption = textObject(x + 0.5, 0, w - 1, 9, c.caption, 7, true);
    caption.color = Qt::white;
    caption.wordWrap = true;
    caption.align = align;
    columns.objects.push_back(caption);
    TReportObject value = textObject(x + 0.5, 0, w - 1, 5, "[Laporan.\"" + c.field + "\"]", 7);
    value.format = printFormat(c.format);
    value.align = align;
    detail.objects.push_back(value);
    // The first visible column prints "TOTAL"; the others print their T_ variable.
    TReportObject sum = textObject(x + 0.5, 1, w - 1, 6, first ? QString("TOTAL") : "[T_" + c.field + "]", 7, true);
    sum.format = printFormat(c.format);
    sum.align = align;
    // Only columns with a total get a summary cell, matching the T_ variables that are set.
    if (first || m_totals.contains(c.field)) summary.objects.push_back(sum);
    x += w;
    first = false;
  }
  TReportObject rule;
  rule.kind = NReportObjectKind::okLine;
  rule.rect = QRectF(0, 5, width, 0);
  rule.lineWidth = 0.1;
  rule.color = QColor(0xcc, 0xcc, 0xcc);
  detail.objects.push_back(rule);
  // push_back copied the light detail rule, so the same object is reused as the blue summary rule.
  rule.rect = QRectF(0, 0.5, width, 0);
  rule.lineWidth = 0.3;
  rule.color = blue;
  summary.objects.push_back(rule);
  t.bands.push_back(columns);
  t.bands.push_back(detail);
  t.bands.push_back(summary);

  TReportBand foot;
  foot.kind = NBandKind::bkPageFooter;
  foot.height = 6;
  TReportObject who = textObject(0, 1, width * 0.7, 5, "Dicetak oleh [NamaUser], [FORMATDATE(NOW, 'dd/MM/yyyy HH:mm')]", 7);
  who.color = QColor(0x77, 0x77, 0x77);
  foot.objects.push_back(who);
  TReportObject page = textObject(width * 0.7, 1, width * 0.3, 5, "Halaman [PAGE] dari [PAGES]", 7);
  page.align = Qt::AlignRight | Qt::AlignVCenter;
  page.color = who.color;
  foot.objects.push_back(page);
  t.bands.push_back(foot);
  return t;
}

void TfrmLaporan::_CetakExecute() {
  if (Report) {
    Report->DefaultTemplate = printedLayout();
    // A page wider than 250 mm is landscape, so it gets a wider, lower chart picture.
    Report->SetPicture("chart", ChartImage(Report->DefaultTemplate.page.width > 250 ? QSize(1250, 320) : QSize(950, 430)));
  }
  // The base class prints once the layout and the chart picture are in place.
  TfrmData::_CetakExecute();
}

void TfrmLaporan::_OnPrepareReportExecute() {
  if (!Report) return;
  QStringList names = {"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Periode", "NamaUser",
                       "Tgl1", "Tgl2", "Keterangan"};
  const TLapFilter f = Filter();
  // Judul adds the view's name when the report has more than one view.
  QVariantList values = {Company[NCompany::cpNama], Company[NCompany::cpAlamat], Company[NCompany::cpTelp],
                         m_def.caption + (m_def.views.size() > 1 ? " - " + CurrentView().name : QString()),
                         periodText(), CurrentUser.nama, f.dari, f.sampai,
                         lblKeterangan->isVisible() ? lblKeterangan->text() : QString()};
  // Each total becomes a T_ variable that the summary's [T_field] objects read.
  for (auto it = m_totals.cbegin(); it != m_totals.cend(); ++it) names << "T_" + it.key(), values << it.value();
  Report->SetVariables(names, values);
}
