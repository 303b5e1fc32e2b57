/*
 * Writes a rendered report as OpenDocument text or RTF. DocumentBlocks turns each page into blocks
 * that are either a single text or a table of rows and columns. Both exports build the whole
 * output before writing it to the path that TStagedFiles::Temp returns, report progress once per
 * page, and call Commit only after the write has succeeded.
 */
#include "reportengine/ReportTextExport.h"

#include "data/OvFunctions.h"
#include "reportengine/ReportExportFiles.h"
#include "reportengine/ReportExportTable.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <cerrno>

namespace {

// Widths of a table's columns in mm: from one column's left edge to the next, the last one to the
// widest text's end on the page (at least 20 mm).
std::vector<double> columnWidths(const TPageBlock &b, double pageWidth) {
  // Example: a 210 mm page with columns starting at 10, 60 and 120 mm gives 50, 60 and max(20, 210
  // - 120 - 10) = 80 mm.
  std::vector<double> w;
  for (size_t c = 0; c < b.columns.size(); ++c)
    w.push_back(c + 1 < b.columns.size() ? b.columns[c + 1] - b.columns[c] : std::max(20.0, pageWidth - b.columns[c] - 10));
  return w;
}

}  // namespace

void ExportReportOdt(const TReportDocument &doc, const QString &fileName, TExportProgress &progress) {
  TStagedFiles files;
  const QString temp = files.Temp(fileName);
  const auto pages = DocumentBlocks(doc);
  QTextDocument text;
  QTextCursor cursor(&text);
  for (size_t p = 0; p < pages.size(); ++p) {
    progress.Step(qint64(p), qint64(pages.size()));
    bool first = true;
    for (const TPageBlock &b : pages[p]) {
      QTextBlockFormat blockFormat;
      // Only a page's first block carries the page break, so each later page starts on a new
      // sheet.
      if (p > 0 && first) blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      // The very first block goes into the empty paragraph a new QTextDocument already holds, so
      // the output does not open with a blank line.
      if (!(p == 0 && first)) cursor.insertBlock(blockFormat);
      first = false;
      if (!b.IsTable()) {
        // A non-table block holds its single text in the first cell of its first row.
        cursor.insertText(b.rows.front().front());
        continue;
      }
      QTextTableFormat tableFormat;
      tableFormat.setBorder(0.5);
      tableFormat.setCellPadding(2);
      tableFormat.setCellSpacing(0);
      QList<QTextLength> widths;
      // Fixed lengths are in points: 50 mm × 72 / 25.4 ≈ 141.7 pt.
      for (double w : columnWidths(b, doc.pageSize.width())) widths << QTextLength(QTextLength::FixedLength, w * 72 / 25.4);
      tableFormat.setColumnWidthConstraints(widths);
      QTextTable *table = cursor.insertTable(int(b.rows.size()), int(b.columns.size()), tableFormat);
      for (int r = 0; r < int(b.rows.size()); ++r)
        for (int c = 0; c < int(b.columns.size()); ++c) table->cellAt(r, c).firstCursorPosition().insertText(b.rows[r][c]);
      // insertTable leaves the cursor in the first cell; moving to the end puts the next block
      // after the table.
      cursor.movePosition(QTextCursor::End);
    }
  }
  QTextDocumentWriter writer(temp, "odf");
  // Cleared first so that a stale errno is not reported; when the writer sets none, EIO is used.
  errno = 0;
  if (!writer.write(&text)) throw EOvError(CannotWriteMessage(fileName, errno ? errno : EIO));
  progress.Step(1, 1);
  files.Commit();
}

namespace {

// Text in RTF: its control characters escaped, anything outside ASCII as \uN? .
QByteArray rtfText(const QString &s) {
  QByteArray out;
  for (QChar ch : s) {
    const ushort u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') out += '\\' + QByteArray(1, char(u));
    else if (u == '\n') out += "\\line ";
    else if (u == '\t') out += "\\tab ";
    else if (u < 0x20) continue;
    else if (u < 0x80) out += char(u);
    else out += "\\u" + QByteArray::number(qint16(u)) + "?";
  }
  return out;
}

// There are 1440 twips per inch: 10 mm gives qRound(566.93) = 567, the margin written below.
int twips(double mm) { return qRound(mm * 1440 / 25.4); }

}  // namespace

void ExportReportRtf(const TReportDocument &doc, const QString &fileName, TExportProgress &progress) {
  TStagedFiles files;
  const QString temp = files.Temp(fileName);
  const auto pages = DocumentBlocks(doc);
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\uc1\n";
  out += "\\paperw" + QByteArray::number(twips(doc.pageSize.width())) + "\\paperh" +
         QByteArray::number(twips(doc.pageSize.height() > 0 ? doc.pageSize.height() : 297)) +
         "\\margl567\\margr567\\margt567\\margb567\\fs18\n";
  for (size_t p = 0; p < pages.size(); ++p) {
    progress.Step(qint64(p), qint64(pages.size()));
    if (p > 0) out += "\\page\n";
    for (const TPageBlock &b : pages[p]) {
      if (!b.IsTable()) {
        out += "\\pard " + rtfText(b.rows.front().front()) + "\\par\n";
        continue;
      }
      // Each row repeats its own definition, and \cellx gives each cell's cumulative right edge;
      // e.g. widths of 50, 60 and 80 mm give 2835, 6237 and 10772 twips.
      QByteArray rowDef = "\\trowd\\trgaph60";
      int right = 0;
      for (double w : columnWidths(b, doc.pageSize.width())) {
        right += twips(w);
        rowDef += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(right);
      }
      for (const QStringList &r : b.rows) {
        out += rowDef + "\n";
        for (const QString &cell : r) out += "\\pard\\intbl " + rtfText(cell) + "\\cell ";
        out += "\\row\n";
      }
      // An empty paragraph ends the table so that the next block does not join its last row.
      out += "\\pard\\par\n";
    }
  }
  out += "}\n";
  QFile f(temp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size() || !f.flush())
    throw EOvError(CannotWriteMessage(fileName, errno ? errno : EIO));
  f.close();
  progress.Step(1, 1);
  files.Commit();
}
