/*
 * Builds export tables in two ways. From data, detail-band texts that consist of exactly one
 * bracketed field become columns, ordered left to right. Each takes its title from the
 * column-header text above it, its number format from the object and its total from the summary
 * text. Without such texts every field is taken. From a rendered document, each page's texts are
 * grouped into lines by their tops. Lines with a single text become paragraphs, and runs of lines
 * with several texts become tables whose columns are clustered left edges.
 */
#include "reportengine/ReportExportTable.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

struct TShownField {
  int column;   // in the data
  const TReportObject *object;
};

bool overlaps(const QRectF &a, const QRectF &b) {
  // Only horizontal extent counts, and the two spans must share more than half a millimetre; rects
  // that merely touch do not overlap.
  return a.left() < b.right() - 0.5 && b.left() < a.right() - 0.5;
}

// Returns the first text object whose horizontal span overlaps rect, wherever it stands
// vertically; returns null when the template lacks the band.
const TReportObject *textAbove(const TReportBand *band, const QRectF &rect) {
  if (!band) return nullptr;
  for (const TReportObject &o : band->objects)
    if (o.kind == NReportObjectKind::okText && overlaps(o.rect, rect)) return &o;
  return nullptr;
}

QString plainTitle(const QString &text) {
  QString t = text;
  // Strips every bracketed expression, so "Total [PAGE]" gives "Total"; a header made only of
  // expressions becomes empty and the field name stays.
  return t.remove(QRegularExpression("\\[[^\\]]*\\]")).trimmed();
}

}  // namespace

TExportTable ExportTableOfData(const TReportData &data, const TReportTemplate *tpl, const QString &alias) {
  std::vector<TShownField> shown;
  const TReportBand *detail = tpl ? tpl->band(NBandKind::bkDetail) : nullptr;
  if (detail) {
    // Matches a whole text of the form [alias."field"], capturing the alias and the field name;
    // any other text around or inside the brackets means the object is not a column.
    static const QRegularExpression single("^\\[\\s*(\\w+)\\.\"([^\"]+)\"\\s*\\]$");
    for (const TReportObject &o : detail->objects) {
      if (o.kind != NReportObjectKind::okText) continue;
      auto m = single.match(o.text.trimmed());
      // An empty alias accepts fields of any alias; otherwise the alias must match, ignoring case.
      if (!m.hasMatch() || (!alias.isEmpty() && m.captured(1).compare(alias, Qt::CaseInsensitive) != 0)) continue;
      int c = data.fieldIndex(m.captured(2));
      if (c >= 0) shown.push_back({c, &o});
    }
    // stable_sort keeps band order for objects with the same x.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const TShownField &a, const TShownField &b) { return a.object->rect.x() < b.object->rect.x(); });
  }

  TExportTable table;
  auto addColumn = [&](int c, const TReportObject *o) {
    TExportColumn col;
    col.title = data.fieldName(c);
    col.kind = data.fieldKind(c);
    col.decimals = data.fieldDecimals(c);
    if (col.decimals >= 31) col.decimals = -1;  // a floating column without a scale
    if (o) {
      if (const TReportObject *h = textAbove(tpl->band(NBandKind::bkColumnHeader), o->rect)) {
        const QString t = plainTitle(h->text);
        if (!t.isEmpty()) col.title = t;
      }
      if (o->format.startsWith("number")) {
        const QString arg = o->format.section(':', 1);
        if (col.kind == NFieldKind::fkString) col.kind = NFieldKind::fkFloat;
        // "number" gives 0 decimals, "number:auto" gives -1 and "number:2" gives 2; a string field
        // shown with a number format is exported as a float.
        col.decimals = arg.isEmpty() ? 0 : arg == "auto" ? -1 : arg.toInt();
      }
      // The column is totalled only when the summary text over it both calls SUM( and names this
      // field in double quotes.
      if (const TReportObject *s = textAbove(tpl->band(NBandKind::bkSummary), o->rect))
        col.total = s->text.contains("SUM(", Qt::CaseInsensitive) &&
                    s->text.contains('"' + data.fieldName(c) + '"', Qt::CaseInsensitive);
    }
    table.columns.push_back(col);
  };
  std::vector<int> source;
  // Without template columns, every field is taken in data order, with no header, format or total
  // lookup.
  if (shown.empty()) {
    for (int c = 0; c < data.fieldCount(); ++c) {
      addColumn(c, nullptr);
      source.push_back(c);
    }
  } else {
    for (const TShownField &f : shown) {
      addColumn(f.column, f.object);
      source.push_back(f.column);
    }
  }
  table.rows.reserve(data.rowCount());
  for (int r = 0; r < data.rowCount(); ++r) {
    QVector<QVariant> row;
    row.reserve(int(source.size()));
    for (int c : source) row << data.value(r, c);
    table.rows.push_back(std::move(row));
  }
  return table;
}

namespace {

constexpr double LineTolerance = 1.0;    // mm: texts whose tops differ less stand on one line
constexpr double ColumnTolerance = 1.5;  // mm: left edges closer than this are one column

struct TLine {
  double top;
  std::vector<const TRenderedItem *> items;
};

std::vector<TLine> pageLines(const TRenderedPage &page) {
  std::vector<const TRenderedItem *> texts;
  for (const TRenderedItem &i : page.items)
    if (i.kind == NReportObjectKind::okText && !i.text.trimmed().isEmpty()) texts.push_back(&i);
  std::stable_sort(texts.begin(), texts.end(), [](auto *a, auto *b) { return a->rect.top() < b->rect.top(); });
  std::vector<TLine> lines;
  for (const TRenderedItem *i : texts) {
    // A new line starts when a text's top is more than 1 mm below the top of the line's first
    // text. Example: tops 10.0, 10.8 and 11.5 give two lines, because 10.8 − 10.0 is 0.8 but 11.5
    // − 10.0 is 1.5.
    if (lines.empty() || i->rect.top() - lines.back().top > LineTolerance) lines.push_back({i->rect.top(), {}});
    lines.back().items.push_back(i);
  }
  for (TLine &l : lines)
    std::stable_sort(l.items.begin(), l.items.end(), [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
  return lines;
}

int columnOf(const std::vector<double> &columns, double x) {
  int best = 0;
  for (int c = 0; c < int(columns.size()); ++c)
    if (std::abs(columns[c] - x) < std::abs(columns[best] - x)) best = c;
  return best;
}

// Columns are gathered over every line of the run. A left edge within 1.5 mm of a recorded one
// joins it, otherwise it starts a new column, and the first edge seen stays the column's position.
TPageBlock tableOf(const std::vector<TLine> &lines, size_t from, size_t to) {
  TPageBlock block;
  for (size_t l = from; l < to; ++l)
    for (const TRenderedItem *i : lines[l].items) {
      double x = i->rect.left();
      bool known = std::any_of(block.columns.begin(), block.columns.end(),
                               [x](double c) { return std::abs(c - x) < ColumnTolerance; });
      if (!known) block.columns.push_back(x);
    }
  std::sort(block.columns.begin(), block.columns.end());
  for (size_t l = from; l < to; ++l) {
    QStringList row;
    for (size_t c = 0; c < block.columns.size(); ++c) row << QString();
    for (const TRenderedItem *i : lines[l].items) {
      QString &cell = row[columnOf(block.columns, i->rect.left())];
      // Texts that fall into the same column on one line are joined with a space.
      cell += (cell.isEmpty() ? "" : " ") + i->text.trimmed();
    }
    block.rows.push_back(row);
  }
  return block;
}

}  // namespace

std::vector<std::vector<TPageBlock>> DocumentBlocks(const TReportDocument &doc) {
  std::vector<std::vector<TPageBlock>> pages;
  for (const TRenderedPage &page : doc.pages) {
    std::vector<TPageBlock> blocks;
    const std::vector<TLine> lines = pageLines(page);
    size_t l = 0;
    while (l < lines.size()) {
      // A single-text line becomes a one-column paragraph block at that text's left edge.
      if (lines[l].items.size() == 1) {
        blocks.push_back({{lines[l].items.front()->rect.left()}, {{lines[l].items.front()->text.trimmed()}}});
        ++l;
        continue;
      }
      // The table run ends at the next single-text line or at the end of the page.
      size_t end = l;
      while (end < lines.size() && lines[end].items.size() > 1) ++end;
      blocks.push_back(tableOf(lines, l, end));
      l = end;
    }
    pages.push_back(std::move(blocks));
  }
  return pages;
}

TExportTable ExportTableOfDocument(const TReportDocument &doc) {
  TExportTable table;
  // Starts at 1 so that a document without any text still has one column.
  size_t width = 1;
  for (const auto &page : DocumentBlocks(doc))
    for (const TPageBlock &b : page)
      for (const QStringList &r : b.rows) {
        QVector<QVariant> row;
        for (const QString &cell : r) row << cell;
        width = std::max<size_t>(width, row.size());
        table.rows.push_back(row);
      }
  // The columns keep their defaults (empty title, string kind); shorter rows are padded with
  // invalid QVariants.
  table.columns.resize(width);
  for (auto &row : table.rows) row.resize(int(width));
  return table;
}
