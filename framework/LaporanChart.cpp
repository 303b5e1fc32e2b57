/*
 * Builds a Qt chart from a report view's rows. Labels and values come from the first count rows,
 * and each bar field becomes a bar set coloured in rotation. An optional red line series overlays
 * the bars, and one value axis spans the lowest and highest value plotted by either. The chart is
 * returned without a parent.
 */
#include "framework/LaporanChart.h"

#include "data/OvDataSet.h"
#include "data/OvFunctions.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPen>
#include <cmath>

namespace {

// Bar sets cycle through these three colours, so a fourth bar field takes the first again.
const QColor BarColors[] = {QColor(0x1f, 0x4e, 0x79), QColor(0x2e, 0x7d, 0x32), QColor(0xef, 0x6c, 0x00)};

QString captionOf(const TLapView &view, const QString &field) {
  for (const TLapColumn &c : view.columns)
    if (c.field == field) return c.caption;
  // A field missing from the columns uses its own name as the series caption.
  return field;
}

bool moneyField(const TLapView &view, const QString &field) {
  for (const TLapColumn &c : view.columns)
    if (c.field == field) return c.format == NLapFormat::lfMoney;
  return false;
}

// A value axis with round steps labelled like the grid ("Rp 1.250.000"; quantities without "Rp").
QCategoryAxis *valueAxis(double low, double high, bool money) {
  // The axis always includes zero and spans at least 1, so an all-zero chart still gets a range.
  low = std::min(0.0, low);
  high = std::max(high, low + 1);
  const double raw = (high - low) / 5;
  // Example: low 0, high 1,250,000 gives raw 250,000 and magnitude 100,000. The factors 1 and 2
  // fall short, so 2.5 gives a step of 250,000, first 0, last 1,250,000 and six labels.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * magnitude >= raw) {
      step = m * magnitude;
      break;
    }
  const double first = std::floor(low / step) * step, last = std::ceil(high / step) * step;
  auto *axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis->setRange(first, last);
  axis->setStartValue(first);
  // The half-step margin keeps the last label despite rounding drift from repeated addition.
  for (double v = first; v <= last + step / 2; v += step)
    axis->append((money ? "Rp " : "") + FormatNumber(v, 0) + QString(int(std::round((v - first) / step)), QChar(0x200B)), v);
  QFont f = axis->labelsFont();
  f.setPointSizeF(8);
  axis->setLabelsFont(f);
  return axis;
}

}  // namespace

QChart *NewLaporanChart(const TLapView &view, const TOvDataSet &rows) {
  auto *chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  const TLapChart &c = view.chart;
  if (c.kind == NLapChart::lcNone || rows.RecordCount() == 0) return chart;
  // A maxPoints of zero or less plots every row.
  const int count = c.maxPoints > 0 ? std::min(c.maxPoints, rows.RecordCount()) : rows.RecordCount();
  const bool horizontal = c.kind == NLapChart::lcHorizontalBars;
  // Horizontal bars list the first row at the top.
  auto rowAt = [&](int i) { return horizontal ? count - 1 - i : i; };
  QStringList labels;
  for (int i = 0; i < count; ++i) {
    QString label = rows.Value(rowAt(i), c.label).toString();
    // Example: a 30-character label becomes its first 26 characters plus the ellipsis.
    if (label.size() > 28) label = label.left(26) + "…";
    labels << label;
  }
  // Starting at zero keeps zero inside the axis even when every value is positive.
  double low = 0, high = 0;
  QAbstractBarSeries *bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                        : static_cast<QAbstractBarSeries *>(new QBarSeries);
  int colour = 0;
  for (const QString &field : c.bars) {
    auto *set = new QBarSet(captionOf(view, field));
    set->setColor(BarColors[colour++ % 3]);
    for (int i = 0; i < count; ++i) {
      const double v = rows.Value(rowAt(i), field).toDouble();
      *set << v;
      low = std::min(low, v), high = std::max(high, v);
    }
    bars->append(set);
  }
  chart->addSeries(bars);
  QLineSeries *line = nullptr;
  if (!c.line.isEmpty()) {
    line = new QLineSeries;
    line->setName(captionOf(view, c.line));
    line->setPen(QPen(QColor(0xc6, 0x28, 0x28), 2.5));
    line->setPointsVisible(true);
    for (int i = 0; i < count; ++i) {
      const double v = rows.Value(rowAt(i), c.line).toDouble();
      // The x position i puts each point on the i-th category.
      line->append(i, v);
      low = std::min(low, v), high = std::max(high, v);
    }
    chart->addSeries(line);
  }
  auto *categories = new QBarCategoryAxis;
  categories->append(labels);
  QFont f = categories->labelsFont();
  // More than 16 labels get a smaller font.
  f.setPointSizeF(count > 16 ? 7 : 8);
  categories->setLabelsFont(f);
  // Vertical charts with more than 10 categories slant their labels to avoid overlap.
  if (!horizontal && count > 10) categories->setLabelsAngle(-60);
  // Money labels follow the first bar field; with no bar fields value(0) is empty, so the labels
  // show plain numbers.
  QCategoryAxis *values = valueAxis(low, high, moneyField(view, c.bars.value(0)));
  chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  bars->attachAxis(categories);
  bars->attachAxis(values);
  if (line) {
    line->attachAxis(categories);
    line->attachAxis(values);
  }
  // A lone bar set needs no legend.
  if (c.bars.size() == 1 && !line) chart->legend()->setVisible(false);
  return chart;
}
