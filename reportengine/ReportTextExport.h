#pragma once
// The text exports: the report's pages as OpenDocument text and as RTF, each page's lines of
// texts side by side as a table and single texts as paragraphs, a page break between pages.

#include "reportengine/ReportRenderer.h"

class TExportProgress;

// Raise EOvError when the file cannot be written, EExportCancelled when progress is cancelled.
void ExportReportOdt(const TReportDocument &doc, const QString &fileName, TExportProgress &progress);
void ExportReportRtf(const TReportDocument &doc, const QString &fileName, TExportProgress &progress);
