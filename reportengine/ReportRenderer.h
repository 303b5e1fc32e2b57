#pragma once
// Lays a template out over its data into pages of positioned items, and paints a page on any
// painter (printer, preview, PDF, picture). Positions are millimetres from the paper's top left.

#include "reportengine/ReportData.h"
#include "reportengine/ReportTemplate.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <vector>

class QPainter;

struct TRenderedItem {
  NReportObjectKind kind = NReportObjectKind::okText;
  QRectF rect;
  QString text;
  QFont font;
  Qt::Alignment align;
  bool wordWrap = false;
  QColor color;
  QColor fill;
  double lineWidth = 0.2;
  QString borders;
  QImage image;
  bool checked = false;
  QString symbology;  // a barcode's symbology as the template names it ("" follows the code)
};

struct TRenderedPage {
  std::vector<TRenderedItem> items;
};

struct TReportDocument {
  QSizeF pageSize;  // millimetres; a continuous roll is as long as its content
  std::vector<TRenderedPage> pages;
  int pageCount() const { return int(pages.size()); }
};

// Raises EOvError when an expression of the template is not valid or names an unknown field.
TReportDocument RenderReport(const TReportTemplate &tpl, const TReportInput &input);
// A label template over its rows: one label per row, placed on the template's sheets from label
// startAt (1-based, so that a half-used sheet is not wasted); without a sheet one label per page.
TReportDocument RenderLabels(const TReportTemplate &tpl, const TReportInput &input, int startAt = 1);
// Paints one page at the painter's device resolution, the paper's top left at the origin.
void PaintReportPage(QPainter &painter, const TReportDocument &doc, int page);
