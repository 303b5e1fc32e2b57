#pragma once
// The spreadsheet export: an .xlsx workbook of one sheet with real number and date cells.

#include "reportengine/ReportExportTable.h"

class TExportProgress;

// Number and date cells carry the column's format (thousands separators, its decimals), text
// columns stay text (a code 0012 keeps its zeros), the header row is bold and frozen, widths follow
// the data, and columns the report totals get a SUM formula under them. Raises EOvError when the
// file cannot be written, EExportCancelled when progress is cancelled.
void ExportReportXlsx(const TExportTable &table, const QString &fileName, TExportProgress &progress);
