#pragma once
// Where rendered reports go: a printer, PDF, PNG and JPEG files, and the data as CSV.

#include "reportengine/ReportRenderer.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class TExportProgress;

// Gives the device the report's paper size, without margins (the template has its own).
void SetReportPageLayout(QPagedPaintDevice &device, const QSizeF &pageSizeMm);
// Paints every page on a printer or PDF writer already set up with SetReportPageLayout.
// Returns false when the device refuses a new page or the painting cannot start or end.
bool PaintReportDocument(QPagedPaintDevice &device, const TReportDocument &doc);

// Prints on the named printer, or on the system's default printer when the name is empty. Raises
// EOvError when no printer is installed, the named one does not exist or the printer refuses.
// A document without pages prints nothing. A printer name ending in ".pdf" writes that PDF file.
void PrintReportDocument(const TReportDocument &doc, const QString &printerName, const QString &jobName);

// The exports write under a temporary name and rename at the end (see ReportExportFiles.h): they
// raise EOvError saying in Indonesian why a file cannot be written, and EExportCancelled when the
// progress given is cancelled; either way no file is left.
void ExportReportPdf(const TReportDocument &doc, const QString &fileName, const QString &title,
                     TExportProgress *progress = nullptr);
// One picture per page ("PNG" or "JPEG") at dpi dots per inch: the file name itself for a single
// page, else "name-1.png", "name-2.png"... Returns the files written.
QStringList ExportReportImages(const TReportDocument &doc, const QString &fileName, const char *format, int dpi,
                               TExportProgress *progress = nullptr);
inline QStringList ExportReportPng(const TReportDocument &doc, const QString &fileName, int dpi = 150) {
  return ExportReportImages(doc, fileName, "PNG", dpi);
}
// The rows with a first line of field names, comma separated, texts quoted where needed.
void ExportReportCsv(const TReportData &data, const QString &fileName, TExportProgress *progress = nullptr);
