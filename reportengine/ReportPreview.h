#pragma once
// The on-screen preview of a rendered report: pages with zoom and paging, a button to print and a
// menu to export (PDF, spreadsheet, OpenDocument text, RTF, CSV, PNG, JPEG). Lives embedded in a
// window's panel or inside a modal dialog.

#include "reportengine/ReportRenderer.h"
#include "reportengine/ReportTemplate.h"

#include <QPrinter>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QToolBar;

class TReportPreview : public QWidget {
  Q_OBJECT
public:
  explicit TReportPreview(QWidget *parent = nullptr);

  void SetDocument(TReportDocument doc);
  const TReportDocument &Document() const { return m_doc; }
  QString Title;                          // suggested export file name and PDF title
  // The rows behind the report: the CSV export writes them, the spreadsheet export its columns as
  // ExportTemplate's detail band shows them (fields of ExportAlias). Without them CSV is hidden
  // and the spreadsheet holds the pages' tables.
  const TReportData *ExportData = nullptr;
  TReportTemplate ExportTemplate;
  QString ExportAlias;
  // Runs the print button; the preview shows the error it raises.
  std::function<void(const TReportDocument &)> OnPrint;
  void SetCloseVisible(bool visible);

  int PageCount() const;
  int CurrentPage() const;  // 1-based
  void SetCurrentPage(int page);
  void ZoomIn();
  void ZoomOut();
  void ScrollBy(int wheelDelta);
  QPrintPreviewWidget *View() const { return m_view; }

signals:
  void closeRequested();

private:
  void paintPages(QPrinter *printer);
  void updatePageLabel();
  void print();
  void exportAs(int format);  // index in the export menu
  QString askFileName(const QString &filter, const QString &suffix);

  TReportDocument m_doc;
  QPrinter m_printer;
  QToolBar *m_toolBar;
  QPrintPreviewWidget *m_view;
  QLabel *m_lblPage;
  QAction *m_actCsv;
  QAction *m_actClose;
};

// Shows a preview in a modal window titled "Pratinjau - " and the preview's Title, closed by the
// preview's close button. setup fills the preview (document, title, print) before the window opens.
void ExecPreviewDialog(QWidget *parent, const std::function<void(TReportPreview *)> &setup, QSize size);
