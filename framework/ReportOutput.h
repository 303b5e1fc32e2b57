#pragma once
// Where rendered reports go: a printer, PDF and PNG files, and the data as CSV.

#include "framework/ReportRenderer.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// Gives the device the report's paper size, without margins (the template has its own).
void SetReportPageLayout(QPagedPaintDevice &device, const QSizeF &pageSizeMm);
// Paints every page on a printer or PDF writer already set up with SetReportPageLayout.
// Returns false when the device refuses a new page or the painting cannot start or end.
bool PaintReportDocument(QPagedPaintDevice &device, const TReportDocument &doc);

// Prints on the named printer, or on the system's default printer when the name is empty. Raises
// EOvError when no printer is installed, the named one does not exist or the printer refuses.
// A document without pages prints nothing. A printer name ending in ".pdf" writes that PDF file.
void PrintReportDocument(const TReportDocument &doc, const QString &printerName, const QString &jobName);

// Raise EOvError when the file cannot be written.
void ExportReportPdf(const TReportDocument &doc, const QString &fileName, const QString &title);
// One picture per page: the file name itself for a single page, else "name-1.png", "name-2.png"...
// Returns the files written.
QStringList ExportReportPng(const TReportDocument &doc, const QString &fileName, int dpi = 150);
// The rows with a first line of field names, comma separated, texts quoted where needed.
void ExportReportCsv(const TReportData &data, const QString &fileName);
