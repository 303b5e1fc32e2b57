/*
 * Implements TReportPreview, a widget that shows a TReportDocument in a QPrintPreviewWidget, with
 * a toolbar to print, export, zoom and page. The preview widget asks for its pages through
 * paintRequested, and paintPages answers by painting every page of m_doc on m_printer, whose
 * layout SetDocument takes from the document's page size. Printing is handed to the OnPrint
 * callback; an export takes an entry of the Formats table, asks for a file name, copies what it
 * reads and runs the writer through RunExportJob. ExportData has to be set before SetDocument,
 * since that is where the CSV action is shown or hidden. ExecPreviewDialog puts one preview in a
 * modal dialog.
 */
#include "reportengine/ReportPreview.h"

#include "data/OvFunctions.h"
#include "ui/OvMessages.h"
#include "reportengine/ReportExportFiles.h"
#include "reportengine/ReportExportJob.h"
#include "reportengine/ReportExportTable.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportTextExport.h"
#include "reportengine/ReportXlsx.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

enum class NExport { Pdf, Xlsx, Odt, Rtf, Csv, Png, Jpeg };

// One entry of the export menu: the action's object name, the menu text, the file dialog's filter
// and the suffix of the suggested file name.
struct TFormat {
  NExport kind;
  const char *action;
  QString text, filter, suffix;
};

// Built once on first use; the menu passes each entry's position to exportAs, which indexes this
// vector with it, so the order here is the order of the menu.
const std::vector<TFormat> &Formats() {
  static const std::vector<TFormat> formats{
    {NExport::Pdf, "actPdf", "PDF (.pdf)", "PDF (*.pdf)", ".pdf"},
    {NExport::Xlsx, "actXlsx", "Spreadsheet Excel (.xlsx)", "Spreadsheet Excel (*.xlsx)", ".xlsx"},
    {NExport::Odt, "actOdt", "Dokumen OpenDocument (.odt)", "OpenDocument Text (*.odt)", ".odt"},
    {NExport::Rtf, "actRtf", "Dokumen RTF (.rtf)", "Rich Text Format (*.rtf)", ".rtf"},
    {NExport::Csv, "actCsv", "Data CSV (.csv)", "CSV (*.csv)", ".csv"},
    {NExport::Png, "actPng", "Gambar PNG per halaman (.png)", "Gambar PNG (*.png)", ".png"},
    {NExport::Jpeg, "actJpeg", "Gambar JPEG per halaman (.jpg)", "Gambar JPEG (*.jpg *.jpeg)", ".jpg"},
  };
  return formats;
}

}  // namespace

TReportPreview::TReportPreview(QWidget *parent) : QWidget(parent), m_printer(QPrinter::HighResolution) {
  setObjectName("frmPreview");
  // The preview only needs the paper's geometry; it never talks to a print queue.
  m_printer.setOutputFormat(QPrinter::PdfFormat);
  m_printer.setFullPage(true);

  // Shown over a list window's grid: nothing of the list may show through.
  setAutoFillBackground(true);
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName("tbPreview");
  m_toolBar->setAutoFillBackground(true);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The preview widget paints on m_printer, so the page size shown is the layout SetDocument sets
  // on it.
  m_view = new QPrintPreviewWidget(&m_printer, this);
  m_view->setObjectName("pvwLaporan");
  m_lblPage = new QLabel(this);
  m_lblPage->setObjectName("lblHalaman");
  m_lblPage->setMinimumWidth(110);
  m_lblPage->setAlignment(Qt::AlignCenter);

  // slot can be a member function or a lambda. WidgetWithChildrenShortcut makes a shortcut work
  // only while the focus is inside this preview, so two previews in one window do not share
  // Ctrl+P.
  auto add = [this](const char *name, const QString &text, const QKeySequence &key, auto slot) {
    QAction *a = m_toolBar->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction *actPrint = add("actCetak", "Cetak", QKeySequence("Ctrl+P"), &TReportPreview::print);
  actPrint->setToolTip("Kirim ke printer");
  auto *exportMenu = new QMenu(this);
  exportMenu->setObjectName("mnuEkspor");
  for (int i = 0; i < int(Formats().size()); ++i) {
    const TFormat &f = Formats()[i];
    QAction *a = exportMenu->addAction(f.text);
    a->setObjectName(f.action);
    // The position i, not the entry itself, is captured and handed to exportAs.
    connect(a, &QAction::triggered, this, [this, i] { exportAs(i); });
    // Only the CSV action is kept, so SetDocument can hide it when there is no ExportData.
    if (f.kind == NExport::Csv) m_actCsv = a;
  }
  auto *exportButton = new QToolButton(m_toolBar);
  exportButton->setObjectName("btnEkspor");
  exportButton->setText("Ekspor");
  exportButton->setToolTip("Simpan laporan sebagai file");
  exportButton->setMenu(exportMenu);
  // InstantPopup opens the menu on a plain click, since the button has no action of its own.
  exportButton->setPopupMode(QToolButton::InstantPopup);
  m_toolBar->addWidget(exportButton);
  m_toolBar->addSeparator();
  add("actZoomOut", "Perkecil", QKeySequence("Ctrl+-"), &TReportPreview::ZoomOut);
  add("actZoomIn", "Perbesar", QKeySequence("Ctrl++"), &TReportPreview::ZoomIn);
  add("actFitWidth", "Lebar Halaman", QKeySequence(), [this] { m_view->fitToWidth(); });
  add("actFitPage", "Satu Halaman", QKeySequence(), [this] { m_view->fitInView(); });
  m_toolBar->addSeparator();
  add("actFirst", "|<", QKeySequence(Qt::Key_Home), [this] { SetCurrentPage(1); })->setToolTip("Halaman pertama");
  add("actPrior", "<", QKeySequence(Qt::Key_PageUp), [this] { SetCurrentPage(CurrentPage() - 1); })->setToolTip("Halaman sebelumnya");
  m_toolBar->addWidget(m_lblPage);
  add("actNext", ">", QKeySequence(Qt::Key_PageDown), [this] { SetCurrentPage(CurrentPage() + 1); })->setToolTip("Halaman berikutnya");
  add("actLast", ">|", QKeySequence(Qt::Key_End), [this] { SetCurrentPage(PageCount()); })->setToolTip("Halaman terakhir");
  m_toolBar->addSeparator();
  m_actClose = add("actTutup", "Tutup", QKeySequence(), [this] { emit closeRequested(); });

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolBar);
  layout->addWidget(m_view, 1);

  // paintRequested fires on each updatePreview; previewChanged keeps the page label right after
  // scrolling or zooming.
  connect(m_view, &QPrintPreviewWidget::paintRequested, this, &TReportPreview::paintPages);
  connect(m_view, &QPrintPreviewWidget::previewChanged, this, &TReportPreview::updatePageLabel);
  m_view->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

void TReportPreview::SetDocument(TReportDocument doc) {
  m_doc = std::move(doc);
  // An invalid or empty page size keeps the printer's previous layout instead of applying it.
  if (m_doc.pageSize.isValid() && !m_doc.pageSize.isEmpty()) SetReportPageLayout(m_printer, m_doc.pageSize);
  m_actCsv->setVisible(ExportData != nullptr);
  // updatePreview makes the preview widget emit paintRequested, which lands in paintPages.
  m_view->updatePreview();
  updatePageLabel();
}

void TReportPreview::SetCloseVisible(bool visible) { m_actClose->setVisible(visible); }

void TReportPreview::paintPages(QPrinter *printer) {
  QPainter painter(printer);
  for (int i = 0; i < m_doc.pageCount(); ++i) {
    // Every page after the first needs its own newPage before it is painted.
    if (i > 0) printer->newPage();
    PaintReportPage(painter, m_doc, i);
  }
}

int TReportPreview::PageCount() const { return m_doc.pageCount(); }
int TReportPreview::CurrentPage() const { return m_view->currentPage(); }

void TReportPreview::SetCurrentPage(int page) {
  // The upper bound is at least 1 so the range stays valid for an empty document: page 0 with no
  // pages goes to 1, and page 9 of 5 goes to 5.
  m_view->setCurrentPage(std::clamp(page, 1, std::max(1, PageCount())));
  updatePageLabel();
}

// Each step changes the zoom by a factor of 1.2.
void TReportPreview::ZoomIn() { m_view->zoomIn(1.2); }
void TReportPreview::ZoomOut() { m_view->zoomOut(1.2); }

void TReportPreview::ScrollBy(int wheelDelta) {
  // The scroll bar belongs to the QGraphicsView among the preview widget's children; when none is
  // found nothing moves.
  if (auto *view = m_view->findChild<QGraphicsView *>()) {
    QScrollBar *bar = view->verticalScrollBar();
    // A positive delta scrolls up: with a delta of 120 and a single step of 20 the bar moves back
    // by 60.
    bar->setValue(bar->value() - wheelDelta * bar->singleStep() / 40);
  }
}

void TReportPreview::updatePageLabel() {
  m_lblPage->setText(PageCount() == 0 ? QString("Tidak ada halaman")
                                      : QString("Halaman %1 / %2").arg(CurrentPage()).arg(PageCount()));
}

void TReportPreview::print() {
  // Without OnPrint the print button does nothing; only EOvError is caught and shown, and any
  // other exception passes through.
  if (!OnPrint) return;
  try {
    OnPrint(m_doc);
  } catch (const EOvError &e) {
    ShowWarning("Tidak bisa mencetak\r\nPesan kesalahan : " + e.message());
  }
}

QString TReportPreview::askFileName(const QString &filter, const QString &suffix) {
  QString base = Title.isEmpty() ? QString("Laporan") : Title;
  // Characters not allowed in Windows file names become underscores, so the title "Nota 1/2"
  // suggests "Nota 1_2.pdf" in the home folder.
  base.replace(QRegularExpression("[\\\\/:*?\"<>|]"), "_");
  return QFileDialog::getSaveFileName(this, "Simpan", QDir::home().filePath(base + suffix), filter);
}

void TReportPreview::exportAs(int index) {
  const TFormat &format = Formats()[index];
  int dpi = 150;
  if (format.kind == NExport::Png || format.kind == NExport::Jpeg) {
    bool ok = false;
    // Pictures first ask for a resolution from 72 to 600 dpi in steps of 10, starting at 150;
    // cancelling this dialog or the file dialog ends the export without writing.
    dpi = QInputDialog::getInt(this, "Resolusi Gambar", "Resolusi (dpi):", 150, 72, 600, 10, &ok);
    if (!ok) return;
  }
  const QString name = askFileName(format.filter, format.suffix);
  if (name.isEmpty()) return;
  // What the export reads is copied here: the work runs on another thread while this window lives on.
  const TReportDocument doc = m_doc;
  const QString title = Title;
  TExportTable table;
  // The spreadsheet table is built here, before the job starts: from ExportData following
  // ExportTemplate's detail band when there is data, else from the document's pages.
  if (format.kind == NExport::Xlsx)
    table = ExportData ? ExportTableOfData(*ExportData, &ExportTemplate, ExportAlias) : ExportTableOfDocument(m_doc);
  if (format.kind == NExport::Csv) {
    // Without ExportData there are no rows for CSV, so nothing happens.
    if (!ExportData) return;
    table = ExportTableOfData(*ExportData, nullptr, {});
  }
  RunExportJob(this, "Menyimpan " + QFileInfo(name).fileName() + "...", [&](TExportProgress &progress) {
    switch (format.kind) {
      case NExport::Pdf: ExportReportPdf(doc, name, title, &progress); break;
      case NExport::Xlsx: ExportReportXlsx(table, name, progress); break;
      case NExport::Odt: ExportReportOdt(doc, name, progress); break;
      case NExport::Rtf: ExportReportRtf(doc, name, progress); break;
      case NExport::Png: ExportReportImages(doc, name, "PNG", dpi, &progress); break;
      case NExport::Jpeg: ExportReportImages(doc, name, "JPEG", dpi, &progress); break;
      case NExport::Csv: {
        QStringList fields;
        // The table's column titles become the CSV header line, and its rows are moved into the
        // data that is written.
        for (const TExportColumn &c : table.columns) fields << c.title;
        ExportReportCsv(TReportMemoryData(fields, std::move(table.rows)), name, &progress);
        break;
      }
    }
  });
}

// The dialog lives on the stack and owns the preview, so both are gone when exec returns. setup
// runs before the window title is built, so the Title it sets is the one shown.
void ExecPreviewDialog(QWidget *parent, const std::function<void(TReportPreview *)> &setup, QSize size) {
  QDialog dialog(parent);
  dialog.setObjectName("frmPreviewLaporan");
  dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint);
  auto *preview = new TReportPreview(&dialog);
  setup(preview);
  dialog.setWindowTitle("Pratinjau - " + preview->Title);
  QObject::connect(preview, &TReportPreview::closeRequested, &dialog, &QDialog::accept);
  auto *layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(preview);
  dialog.resize(size);
  dialog.exec();
}
