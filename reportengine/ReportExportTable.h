#pragma once
// The report as tables for the text and spreadsheet exports: the list's columns as the report
// shows them (with their headers, formats and totals), or the laid-out pages read back as rows.

#include "reportengine/ReportData.h"
#include "reportengine/ReportRenderer.h"
#include "reportengine/ReportTemplate.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

struct TExportColumn {
  QString title;
  NFieldKind kind = NFieldKind::fkString;
  int decimals = 0;     // number columns; -1: as many as the values have
  bool total = false;   // the report shows the column's sum under it
};

struct TExportTable {
  std::vector<TExportColumn> columns;
  std::vector<QVector<QVariant>> rows;
};

// The columns of the template's detail band that show one field of the data (in the order they
// stand on the paper), titled by the column header above each and formatted as the band formats
// them; every field of the data when the template shows none. A copy: an export reads it on
// another thread.
TExportTable ExportTableOfData(const TReportData &data, const TReportTemplate *tpl, const QString &alias);

// A page read back as blocks: runs of lines with several texts side by side become a table whose
// columns are where the texts start; a line with one text is a paragraph.
struct TPageBlock {
  std::vector<double> columns;     // left edge of each column, mm; one column for a paragraph
  std::vector<QStringList> rows;   // one cell per column
  bool IsTable() const { return columns.size() > 1; }
};
std::vector<std::vector<TPageBlock>> DocumentBlocks(const TReportDocument &doc);
// Every table row of every page, padded to the widest (a document without its data, as a sheet).
TExportTable ExportTableOfDocument(const TReportDocument &doc);
