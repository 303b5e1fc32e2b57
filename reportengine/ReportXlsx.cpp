/*
 * Writes a TExportTable into a one-sheet xlsx workbook through libxlsxwriter in constant-memory
 * mode. Because of that mode, everything that must come before the rows is set up first: the cell
 * formats, the column widths and the bold frozen header. The rows then go out strictly top to
 * bottom. Number columns get a thousands-separated format whose decimals come from shownDecimals,
 * date columns get a day/month/year format, and the total row gets a bold copy of each format.
 * Column sums are added up while writing and stored as the cached results of the SUM formulas. The
 * workbook goes to a staged temp file, which is committed only after a successful close.
 */
#include "reportengine/ReportXlsx.h"

#include "data/OvFunctions.h"
#include "reportengine/ReportExportFiles.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <xlsxwriter.h>

namespace {

bool isNumber(const TExportColumn &c) { return c.kind == NFieldKind::fkInteger || c.kind == NFieldKind::fkFloat; }
bool isDate(const TExportColumn &c) { return c.kind == NFieldKind::fkDate || c.kind == NFieldKind::fkDateTime; }

// Decimals a column shows: its own, or for "as the values have" the most any value has, up to four.
int shownDecimals(const TExportTable &t, int c) {
  const TExportColumn &col = t.columns[c];
  if (col.kind == NFieldKind::fkInteger) return 0;
  if (col.decimals >= 0) return col.decimals;
  int most = 0;
  for (const auto &row : t.rows) {
    // Worked: 1.5 prints as "1.5000" and chops to "1.5", giving 1. The value 10 chops to "10." and
    // gives 0, because chopping stops at the point. The loop stops early at four, the most that
    // 'f',4 can show.
    QString s = QString::number(row[c].toDouble(), 'f', 4);
    while (s.endsWith('0')) s.chop(1);
    most = std::max(most, int(s.size() - s.indexOf('.') - 1));
    if (most == 4) break;
  }
  return most;
}

QString cellText(const QVariant &v, const TExportColumn &col) {
  // Only the width pass uses this text, so a date is measured by a pattern as long as its
  // formatted cell rather than by its stored value.
  if (col.kind == NFieldKind::fkDate) return "00/00/0000";
  if (col.kind == NFieldKind::fkDateTime) return "00/00/0000 00:00";
  return v.toString();
}

lxw_datetime toExcel(const QVariant &v) {
  // A date-only value becomes midnight of that day. Milliseconds are folded into fractional
  // seconds, since lxw_datetime holds seconds as a double.
  const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
  return {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
          dt.time().second() + dt.time().msec() / 1000.0};
}

QByteArray columnLetters(int c) {
  QByteArray s;
  // Bijective base 26. Index 0 gives A and 25 gives Z. Index 27 becomes 28: the remainder 1 gives
  // 'B', then 1 gives 'A', so the result is AB.
  for (++c; c > 0; c = (c - 1) / 26) s.prepend(char('A' + (c - 1) % 26));
  return s;
}

// Closes (and writes) the workbook once, whether the export ends, fails or is cancelled.
struct TWorkbook {
  lxw_workbook *wb;
  lxw_error close() {
    lxw_workbook *w = wb;
    // Clearing wb before closing makes any second call do nothing, whether it comes from the
    // destructor after an explicit close or after a throw.
    wb = nullptr;
    return w ? workbook_close(w) : LXW_NO_ERROR;
  }
  ~TWorkbook() { close(); }
};

}  // namespace

void ExportReportXlsx(const TExportTable &table, const QString &fileName, TExportProgress &progress) {
  TStagedFiles files;
  const QByteArray temp = QFile::encodeName(files.Temp(fileName));
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go to disk as written: a long list needs no more memory
  TWorkbook book{workbook_new_opt(temp.constData(), &options)};
  // workbook_new_opt returns null on failure. The error names fileName, not the temp file.
  if (!book.wb) throw EOvError(CannotWriteMessage(fileName, ENOMEM));
  lxw_worksheet *ws = workbook_add_worksheet(book.wb, "Laporan");

  const int cols = int(table.columns.size());
  // The header row is written only when at least one column has a title.
  const bool header = std::any_of(table.columns.begin(), table.columns.end(),
                                  [](const TExportColumn &c) { return !c.title.isEmpty(); });
  lxw_format *bold = workbook_add_format(book.wb);
  format_set_bold(bold);
  std::vector<lxw_format *> formats(cols, nullptr), totalFormats(cols, nullptr);
  for (int c = 0; c < cols; ++c) {
    const TExportColumn &col = table.columns[c];
    QByteArray code;
    if (isNumber(col)) {
      const int d = shownDecimals(table, c);
      // Worked: 2 decimals give "#,##0.00" and 0 decimals give "#,##0".
      code = d > 0 ? "#,##0." + QByteArray(d, '0') : "#,##0";
    } else if (col.kind == NFieldKind::fkDate) {
      code = "dd/mm/yyyy";
    } else if (col.kind == NFieldKind::fkDateTime) {
      code = "dd/mm/yyyy hh:mm";
    }
    // Text and boolean columns keep a null format in both vectors, so their cells use the workbook
    // default.
    if (code.isEmpty()) continue;
    formats[c] = workbook_add_format(book.wb);
    format_set_num_format(formats[c], code.constData());
    totalFormats[c] = workbook_add_format(book.wb);
    format_set_num_format(totalFormats[c], code.constData());
    format_set_bold(totalFormats[c]);
  }

  // Widths from the data (characters), before any row: the sheet is written row by row.
  for (int c = 0; c < cols; ++c) {
    qsizetype chars = table.columns[c].title.size();
    // Only the first 2000 rows are sampled, and number values get 4 extra characters for
    // separators. Worked: title "Qty" (3) against the value "125000" (6+4=10) gives clamp(12, 6,
    // 60) = 12.
    for (size_t r = 0; r < table.rows.size() && r < 2000; ++r)
      chars = std::max(chars, cellText(table.rows[r][c], table.columns[c]).size() + (isNumber(table.columns[c]) ? 4 : 0));
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), double(std::clamp<qsizetype>(chars + 2, 6, 60)), nullptr);
  }

  lxw_row_t row = 0;
  if (header) {
    // Freezes the panes at row 1, so the header stays in view while the data scrolls.
    worksheet_freeze_panes(ws, 1, 0);
    for (int c = 0; c < cols; ++c)
      worksheet_write_string(ws, row, lxw_col_t(c), table.columns[c].title.toUtf8().constData(), bold);
    ++row;
  }
  // firstData is the zero-based first data row: 1 with a header, 0 without. The SUM ranges start
  // there.
  const lxw_row_t firstData = row;
  std::vector<double> sums(cols, 0.0);
  const qint64 total = qint64(table.rows.size());
  for (qint64 r = 0; r < total; ++r, ++row) {
    // Progress is reported every 2000 rows, starting with row 0. Per the header's contract, a
    // cancel surfaces here as EExportCancelled.
    if (r % 2000 == 0) progress.Step(r, total);
    const auto &values = table.rows[size_t(r)];
    for (int c = 0; c < cols; ++c) {
      const QVariant &v = values[c];
      // A null value leaves the cell empty and adds nothing to the sum.
      if (v.isNull()) continue;
      const TExportColumn &col = table.columns[c];
      const lxw_col_t lc = lxw_col_t(c);
      if (isNumber(col)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // A value in a number column that does not convert falls through to the text write below
        // and is not summed.
        if (ok) {
          sums[c] += d;
          worksheet_write_number(ws, row, lc, d, formats[c]);
          continue;
        }
      } else if (isDate(col) && (v.toDate().isValid() || v.toDateTime().isValid())) {
        lxw_datetime dt = toExcel(v);
        worksheet_write_datetime(ws, row, lc, &dt, formats[c]);
        continue;
      } else if (col.kind == NFieldKind::fkBoolean) {
        worksheet_write_boolean(ws, row, lc, v.toBool(), nullptr);
        continue;
      }
      worksheet_write_string(ws, row, lc, v.toString().toUtf8().constData(), nullptr);
    }
  }
  // The total row is written only when at least one column is flagged for a total.
  if (std::any_of(table.columns.begin(), table.columns.end(), [](const TExportColumn &c) { return c.total; })) {
    // The "Total" label goes into column 0 only when column 0 is not itself totalled.
    if (!table.columns.front().total) worksheet_write_string(ws, row, 0, "Total", bold);
    for (int c = 0; c < cols; ++c) {
      if (!table.columns[c].total) continue;
      const QByteArray letters = columnLetters(c);
      // Excel rows are one-based, hence the +1. Worked: with a header and 3 rows, firstData is 1
      // and row is 4, giving SUM(B2:B4) in row 5. With no rows, the max keeps the range B2:B2
      // instead of reversing it.
      const QByteArray formula = "=SUM(" + letters + QByteArray::number(firstData + 1) + ":" + letters +
                                 QByteArray::number(std::max(firstData + 1, row)) + ")";
      // sums[c] is stored as the formula's cached result, so a reader that does not recalculate
      // still shows the total.
      worksheet_write_formula_num(ws, row, lxw_col_t(c), formula.constData(), totalFormats[c], sums[c]);
    }
  }
  progress.Step(total, total);
  // errno is cleared so that a stale value is not reported. EIO is used when the close sets none.
  errno = 0;
  if (book.close() != LXW_NO_ERROR) throw EOvError(CannotWriteMessage(fileName, errno ? errno : EIO));
  progress.Step(total, total);  // a Cancel pressed while the file was being closed still counts
  // Reached only after a successful close; any throw above skips the commit.
  files.Commit();
}
