/*
 * Turns a TReportTemplate filled from a TReportInput into a TReportDocument of pages that hold
 * positioned items, and paints those pages. TLayout walks the bands in order (header, column
 * header, groups of detail rows with their group header and footer, summary), measures each band
 * before placing it, and starts a new page when a body band would pass the bottom limit; page
 * header and column header open each page and the page footer closes it. Positions are in
 * millimetres, which PaintReportPage converts with the device's logical dpi. RenderReport lays out
 * a second time when there are several pages so [PAGES] knows the count, and RenderLabels moves
 * each single-label page onto a slot of a label sheet.
 */
#include "reportengine/ReportRenderer.h"

#include "reportengine/ReportBarcode.h"
#include "reportengine/ReportExpression.h"
#include "data/OvFunctions.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <limits>

namespace {

// The same padding is subtracted when measuring a stretching text and when painting it, so
// measured and painted text wrap at the same width.
constexpr double TextPadding = 0.6;  // mm between a text and its frame
constexpr double MeasureDpi = 254;   // resolution at which stretching texts are measured

QFont objectFont(const TReportObject &o) {
  QFont f(o.fontFamily);
  f.setPointSizeF(o.fontSize);
  f.setBold(o.bold);
  f.setItalic(o.italic);
  f.setUnderline(o.underline);
  return f;
}

int textFlags(const TRenderedItem &item) {
  // The template's alignment flags are combined with word wrap for drawText.
  return int(item.align) | (item.wordWrap ? Qt::TextWordWrap : 0);
}

// Height in mm that a text needs at the given width.
double measureTextHeight(const QString &text, const QFont &font, double widthMm, bool wrap) {
  // Texts are measured on a 1 x 1 image at 254 dpi, ten pixels per millimetre, so the result does
  // not depend on the screen.
  static QImage reference = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(int(MeasureDpi / 0.0254));
    img.setDotsPerMeterY(int(MeasureDpi / 0.0254));
    return img;
  }();
  QFontMetricsF fm(font, &reference);
  // A 50 mm wide text is measured (50 - 1.2) x 10 = 488 pixels wide; the minimum of 1 pixel covers
  // a frame narrower than its padding.
  double widthPx = std::max(1.0, (widthMm - 2 * TextPadding) * MeasureDpi / 25.4);
  QRectF r = fm.boundingRect(QRectF(0, 0, widthPx, 1e6), wrap ? Qt::TextWordWrap : 0, text);
  // A block 120 pixels high needs 12 mm plus 1.2 mm of padding.
  return r.height() * 25.4 / MeasureDpi + 2 * TextPadding;
}

// Lays the template out once: the current position m_y, the last printed detail row and the page's
// first row are shared by place, startPage and finishPage, and run must be called only once per
// object.
class TLayout {
public:
  TLayout(const TReportTemplate &tpl, const TReportInput &input, int totalPages)
    : m_tpl(tpl), m_input(input), m_totalPages(totalPages) {
    m_scope.input = &input;
    m_scope.locale = QLocale(tpl.locale);
    m_detail = tpl.band(NBandKind::bkDetail);
    m_scope.detailAlias = m_detail && !m_detail->dataset.isEmpty() ? m_detail->dataset : input.mainAlias();
    // Without a detail band m_rows stays 0, so run places no groups and no detail rows; a named
    // data set that the input lacks raises.
    if (m_detail) {
      m_data = input.dataSet(m_scope.detailAlias);
      if (!m_data && !m_scope.detailAlias.isEmpty())
        throw EOvError(QString("Data \"%1\" dari band rincian tidak tersedia").arg(m_scope.detailAlias));
    }
    m_rows = m_data ? m_data->rowCount() : 0;
    // A page height of 0 or less means a continuous roll: m_bottom is the largest double so no
    // page break happens, and the length comes from the content.
    m_continuous = tpl.page.height <= 0;
    const TReportBand *footer = tpl.band(NBandKind::bkPageFooter);
    m_bottom = m_continuous ? std::numeric_limits<double>::max()
                            : tpl.page.height - tpl.page.marginBottom - (footer ? footer->height : 0);
  }

  TReportDocument run() {
    startPage();
    // The header is placed before m_inDetail is set, so the column header it might be followed by
    // is placed only once here and repeats on later pages only while detail rows print.
    place(NBandKind::bkHeader, 0, 0, m_rows, 0);
    m_inDetail = m_detail != nullptr;
    if (m_inDetail) place(NBandKind::bkColumnHeader, 0, 0, m_rows, 0);
    const TReportBand *groupHeader = m_tpl.band(NBandKind::bkGroupHeader);
    int row = 0;
    while (row < m_rows) {
      // Aggregates in group and detail bands run over the group (the whole data without groups).
      int first = row;
      int end = groupHeader ? groupEndFrom(row, *groupHeader) : m_rows;
      // The group header is kept together with the height of the group's first detail row, so it
      // is not left alone at the bottom of a page.
      place(NBandKind::bkGroupHeader, row, first, end, 0, false, detailHeight(row, first, end));
      for (; row < end; ++row) place(NBandKind::bkDetail, row, first, end, row + 1, true);
      // The group footer is evaluated at the group's last row.
      place(NBandKind::bkGroupFooter, end - 1, first, end, 0);
    }
    m_inDetail = false;
    // With no rows the summary is evaluated at row -1.
    place(NBandKind::bkSummary, m_rows - 1, 0, m_rows, 0);
    finishPage();
    // A roll's page is as long as the content plus the bottom margin, recorded by the last
    // finishPage.
    m_doc.pageSize = QSizeF(m_tpl.page.width, m_continuous ? m_rollLength : m_tpl.page.height);
    return std::move(m_doc);
  }

private:
  QVariant groupKey(int row, const TReportBand &gh) {
    TExpressionScope s = m_scope;
    s.row = row;
    return EvaluateReportExpression(gh.group, s);
  }
  // A group is a run of consecutive rows with equal keys: keys A, A, B, A give the groups [0,2),
  // [2,3) and [3,4).
  int groupEndFrom(int start, const TReportBand &gh) {
    QVariant key = groupKey(start, gh);
    int end = start + 1;
    while (end < m_rows && groupKey(end, gh) == key) ++end;
    return end;
  }

  void startPage() {
    m_doc.pages.emplace_back();
    m_y = m_tpl.page.marginTop;
    m_pageHasBody = false;
    // Before any detail row m_lastRow is -1, so the first page starts at row 0 and the headers are
    // evaluated at row 0.
    m_pageFirstRow = m_lastRow + 1;
    place(NBandKind::bkPageHeader, std::max(0, m_lastRow + 1), 0, m_rows, 0);
    if (m_inDetail) place(NBandKind::bkColumnHeader, std::max(0, m_lastRow + 1), 0, m_rows, 0);
  }

  void finishPage() {
    const TReportBand *footer = m_tpl.band(NBandKind::bkPageFooter);
    if (footer) {
      // For a roll the footer follows the content directly; for pages it sits just above the
      // bottom margin.
      double y = m_continuous ? m_y : m_tpl.page.height - m_tpl.page.marginBottom - footer->height;
      // The footer's aggregates run over the detail rows printed on this page, [m_pageFirstRow,
      // m_lastRow + 1).
      TExpressionScope s = scope(std::max(0, m_lastRow), m_pageFirstRow, m_lastRow + 1, 0);
      if (bandVisible(*footer, s)) m_y = y + layoutBand(*footer, s, y, false);
    }
    m_rollLength = m_y + m_tpl.page.marginBottom;
  }

  TExpressionScope scope(int row, int first, int end, int line) const {
    TExpressionScope s = m_scope;
    s.row = row;
    s.rangeFirst = first;
    s.rangeEnd = end;
    // The number of pages made so far is the current page's 1-based number.
    s.page = int(m_doc.pages.size());
    s.pages = m_totalPages;
    s.line = line;
    return s;
  }

  bool bandVisible(const TReportBand &band, const TExpressionScope &s) const {
    // A band without a condition always prints.
    return band.when.trimmed().isEmpty() || ReportValueIsTrue(EvaluateReportExpression(band.when, s));
  }

  // The height of the detail band at a row (0 when it does not print there).
  double detailHeight(int row, int first, int end) {
    // The detail's line number is row + 1, as in run.
    TExpressionScope s = scope(row, first, end, row + 1);
    return m_detail && bandVisible(*m_detail, s) ? layoutBand(*m_detail, s, 0, true) : 0;
  }

  // Places a band at the current position, starting a new page first when it does not fit together
  // with keepWith millimetres of what must follow it on the same page (a group header's first row).
  void place(NBandKind kind, int row, int first, int end, int line, bool isDetail = false, double keepWith = 0) {
    const TReportBand *band = m_tpl.band(kind);
    // Page and column headers never cause a break, and a body band breaks only when the page
    // already holds body, so a band taller than the page still goes on a fresh page instead of
    // breaking forever.
    if (!band) return;
    TExpressionScope s = scope(row, first, end, line);
    if (!bandVisible(*band, s)) return;
    bool body = kind != NBandKind::bkPageHeader && kind != NBandKind::bkColumnHeader;
    // The band is measured at position 0 first to decide the break; the placing call below lays it
    // out again at m_y.
    double height = layoutBand(*band, s, 0, true);
    if (body && m_pageHasBody && m_y + height + keepWith > m_bottom) {
      finishPage();
      startPage();
      // The scope is rebuilt after a break because its page number has changed.
      s = scope(row, first, end, line);
    }
    m_y += layoutBand(*band, s, m_y, false);
    if (body) m_pageHasBody = true;
    if (isDetail) m_lastRow = row;
  }

  // Builds the band's items at vertical position y and returns the band's height; with
  // measureOnly nothing is added to the page.
  double layoutBand(const TReportBand &band, const TExpressionScope &s, double y, bool measureOnly) {
    // Objects below a stretching text move down by as much as it grew.
    const auto &objects = band.objects;
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort keeps objects with equal tops in template order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return objects[a].rect.top() < objects[b].rect.top(); });
    std::vector<double> shift(objects.size(), 0), grow(objects.size(), 0);
    double height = band.height;
    std::vector<TRenderedItem> items;
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t i = order[k];
      const TReportObject &o = objects[i];
      // An object moves down by the largest shift plus growth among the objects already placed
      // whose bottom is at or above its top, with 0.01 mm tolerance, so shifts chain: if A grows 5
      // mm and B below it grows 3 mm, C below B moves 8 mm.
      for (size_t m = 0; m < k; ++m) {
        size_t j = order[m];
        if (grow[j] > 0 && objects[j].rect.bottom() <= o.rect.top() + 0.01)
          shift[i] = std::max(shift[i], shift[j] + grow[j]);
      }
      // A hidden object keeps a growth of 0, so nothing below it moves on its account.
      if (!o.when.trimmed().isEmpty() && !ReportValueIsTrue(EvaluateReportExpression(o.when, s))) continue;
      TRenderedItem item = renderObject(o, s);
      item.rect.translate(m_tpl.page.marginLeft, y + shift[i]);
      // Only a stretched text differs from its template height, so only it has a growth.
      grow[i] = item.rect.height() - o.rect.height();
      // The band is never shorter than its template height but grows to take in its lowest item.
      height = std::max(height, item.rect.bottom() - y);
      items.push_back(std::move(item));
    }
    if (!measureOnly) {
      auto &page = m_doc.pages.back().items;
      for (auto &item : items) page.push_back(std::move(item));
    }
    return height;
  }

  TRenderedItem renderObject(const TReportObject &o, const TExpressionScope &s) {
    TRenderedItem item;
    item.kind = o.kind;
    item.rect = o.rect;
    item.color = o.color;
    item.fill = o.fill;
    item.lineWidth = o.lineWidth;
    switch (o.kind) {
      case NReportObjectKind::okText:
        item.text = ExpandReportText(o.text, s, o.format);
        item.font = objectFont(o);
        item.align = o.align;
        item.wordWrap = o.wordWrap;
        item.borders = o.borders;
        if (o.stretch) {
          double needed = measureTextHeight(item.text, item.font, o.rect.width(), o.wordWrap);
          // Stretching only grows a text; a text needing less height keeps its frame.
          if (needed > o.rect.height()) item.rect.setHeight(needed);
        }
        break;
      case NReportObjectKind::okCheckBox:
        item.checked = ReportValueIsTrue(EvaluateReportExpression(o.text, s));
        break;
      case NReportObjectKind::okPicture:
        item.image = picture(o.source);
        break;
      case NReportObjectKind::okBarcode:
        // The barcode's text is expanded without a format and trimmed; format carries the
        // symbology instead.
        item.text = ExpandReportText(o.text, s, {}).trimmed();
        item.symbology = o.format;
        break;
      case NReportObjectKind::okLine:
      case NReportObjectKind::okBox:
        break;
    }
    return item;
  }

  QImage picture(const QString &source) {
    // Each source is looked up once per layout, and a picture not found is cached as a null image
    // too.
    auto it = m_pictures.find(source);
    if (it != m_pictures.end()) return it->second;
    QImage img;
    // Named input pictures come first, then "logo" from the input's bytes; "file:a.png" reads
    // imageFolder followed by "a.png". Any other source gives a null image.
    if (m_input.pictures.contains(source)) img = m_input.pictures.value(source);
    else if (source == "logo") img = QImage::fromData(m_input.logo);
    else if (source.startsWith("file:")) img = QImage(m_input.imageFolder + source.mid(5));
    m_pictures[source] = img;
    return img;
  }

  const TReportTemplate &m_tpl;
  const TReportInput &m_input;
  int m_totalPages;
  TExpressionScope m_scope;
  const TReportBand *m_detail = nullptr;
  const TReportData *m_data = nullptr;
  int m_rows = 0;
  bool m_continuous = false;
  double m_bottom = 0;
  double m_y = 0;
  double m_rollLength = 0;
  bool m_inDetail = false;
  bool m_pageHasBody = false;
  int m_lastRow = -1;
  int m_pageFirstRow = 0;
  std::map<QString, QImage> m_pictures;
  TReportDocument m_doc;
};

}  // namespace

TReportDocument RenderReport(const TReportTemplate &tpl, const TReportInput &input) {
  TReportDocument first = TLayout(tpl, input, 1).run();
  // A one-page result is already right, since it was laid out with a page count of 1.
  if (first.pageCount() == 1) return first;
  // [PAGES] needs the page count: lay out again knowing it.
  return TLayout(tpl, input, first.pageCount()).run();
}

void PaintReportPage(QPainter &p, const TReportDocument &doc, int page) {
  // A page index outside the document paints nothing.
  if (page < 0 || page >= doc.pageCount()) return;
  const double sx = p.device()->logicalDpiX() / 25.4;
  const double sy = p.device()->logicalDpiY() / 25.4;
  auto px = [&](const QRectF &r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
  auto pen = [&](const TRenderedItem &item) {
    QPen pen(item.color);
    // Line widths are in millimetres and at least one device pixel wide.
    pen.setWidthF(std::max(1.0, item.lineWidth * sx));
    return pen;
  };
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const TRenderedItem &item : doc.pages[page].items) {
    QRectF r = px(item.rect);
    switch (item.kind) {
      case NReportObjectKind::okLine:
        p.setPen(pen(item));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
      case NReportObjectKind::okBox:
        // A box with a line width of 0 has no outline, only its fill.
        p.setPen(item.lineWidth > 0 ? pen(item) : QPen(Qt::NoPen));
        p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
      case NReportObjectKind::okText: {
        if (item.fill.isValid()) p.fillRect(r, item.fill);
        if (!item.borders.isEmpty()) {
          p.setPen(pen(item));
          if (item.borders.contains('l')) p.drawLine(r.topLeft(), r.bottomLeft());
          if (item.borders.contains('t')) p.drawLine(r.topLeft(), r.topRight());
          if (item.borders.contains('r')) p.drawLine(r.topRight(), r.bottomRight());
          if (item.borders.contains('b')) p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        p.save();
        p.setClipRect(r);
        p.setFont(item.font);
        p.setPen(item.color);
        // The padding is taken only left and right, and the clip keeps overflowing text inside the
        // frame.
        p.drawText(r.adjusted(TextPadding * sx, 0, -TextPadding * sx, 0), textFlags(item), item.text);
        p.restore();
        break;
      }
      case NReportObjectKind::okPicture: {
        if (item.image.isNull()) break;
        // A picture is scaled to fit its frame without distortion and centred.
        QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        QRectF target(r.topLeft() + QPointF((r.width() - size.width()) / 2, (r.height() - size.height()) / 2), size);
        p.drawImage(target, item.image);
        break;
      }
      case NReportObjectKind::okBarcode:
        PaintBarcode(p, r, item.text, item.symbology);
        break;
      case NReportObjectKind::okCheckBox: {
        // The box is a square as large as the shorter side, centred; the tick and its width scale
        // with that side.
        double side = std::min(r.width(), r.height());
        QRectF box(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        p.setPen(pen(item));
        p.drawRect(box);
        if (item.checked) {
          QPainterPath tick;
          tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.55);
          tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.78);
          tick.lineTo(box.left() + side * 0.82, box.top() + side * 0.22);
          QPen tp = pen(item);
          tp.setWidthF(std::max(1.0, side * 0.12));
          p.setPen(tp);
          p.drawPath(tick);
        }
        break;
      }
    }
  }
  p.restore();
}

TReportDocument RenderLabels(const TReportTemplate &tpl, const TReportInput &input, int startAt) {
  // The label is the page: each row fills one (the detail band is as high as the label).
  TReportDocument labels = RenderReport(tpl, input);
  const TLabelSheet &sheet = tpl.labels;
  // A sheet without slots leaves each label on its own page.
  if (sheet.perSheet() <= 0) return labels;
  TReportDocument doc;
  doc.pageSize = QSizeF(sheet.width, sheet.height);
  // startAt counts from 1 on the first sheet: with 10 slots, startAt 3 skips 2 slots, and startAt
  // 13 skips 2 as well.
  const int skipped = std::max(0, startAt - 1) % sheet.perSheet();
  for (int i = 0; i < labels.pageCount(); ++i) {
    const int slot = skipped + i;
    // A new sheet begins when the slot reaches the next sheet.
    if (slot / sheet.perSheet() >= doc.pageCount()) doc.pages.emplace_back();
    // Slots run across before down: slot 2 with 2 columns is column 0 of row 1, placed at left,
    // and one label height plus vgap below top.
    const int column = slot % sheet.perSheet() % sheet.columns, row = slot % sheet.perSheet() / sheet.columns;
    const QPointF origin(sheet.left + column * (tpl.page.width + sheet.hgap), sheet.top + row * (tpl.page.height + sheet.vgap));
    for (TRenderedItem item : labels.pages[i].items) {
      item.rect.translate(origin);
      doc.pages.back().items.push_back(std::move(item));
    }
  }
  return doc;
}
