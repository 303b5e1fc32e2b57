/*
 * Sends a rendered TReportDocument to a printer, or writes it as a PDF, as one picture per page,
 * or writes a report's rows as CSV. Printing and PDF both size the device with SetReportPageLayout
 * from the document's page size in millimetres and then call PaintReportPage once per page. Each
 * file export writes to the name TStagedFiles::Temp gives and calls Commit only after everything
 * has succeeded, so an exception on the way never reaches Commit. Progress goes to the caller's
 * TExportProgress or, through orOwn, to a local one.
 */
#include "reportengine/ReportOutput.h"

#include "data/OvFunctions.h"
#include "reportengine/ReportExportFiles.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>

// Landscape is chosen only when the width exceeds the height; the size is then passed transposed,
// so a 210 x 99 mm page becomes a 99 x 210 size turned landscape. Equal sides count as portrait,
// and ExactMatch keeps the size from being replaced by a nearby standard paper.
void SetReportPageLayout(QPagedPaintDevice &device, const QSizeF &mm) {
  const bool landscape = mm.width() > mm.height();
  QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(), QPageLayout::Millimeter));
}

bool PaintReportDocument(QPagedPaintDevice &device, const TReportDocument &doc) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (int i = 0; i < doc.pageCount(); ++i) {
    // The first page exists once painting begins, so newPage is called only before the pages after
    // it; on refusal the painter is ended before returning false.
    if (i > 0 && !device.newPage()) {
      painter.end();
      return false;
    }
    PaintReportPage(painter, doc, i);
  }
  return painter.end();
}

void PrintReportDocument(const TReportDocument &doc, const QString &printerName, const QString &jobName) {
  if (doc.pageCount() == 0) return;
  // A printer named as a PDF file: the pages go into that file (a till without its printer yet).
  if (printerName.endsWith(".pdf", Qt::CaseInsensitive)) return ExportReportPdf(doc, printerName, jobName);
  QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
  // This fallback to the first available printer applies only when no name was given and there is
  // no default printer, so a misspelt name still raises.
  if (info.isNull() && printerName.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty())
    info = QPrinterInfo::availablePrinters().first();
  if (info.isNull())
    throw EOvError(printerName.isEmpty() ? QString("Tidak ada printer yang terpasang")
                                         : QString("Printer \"%1\" tidak ditemukan").arg(printerName));
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(jobName);
  // Full-page mode puts the painter's origin at the paper's corner, which matches the margin-less
  // layout set on the next line.
  printer.setFullPage(true);
  SetReportPageLayout(printer, doc.pageSize);
  // An invalid printer gets the same refusal message as a failed paint.
  if (!printer.isValid() || !PaintReportDocument(printer, doc))
    throw EOvError(QString("Printer \"%1\" menolak mencetak").arg(info.printerName()));
}

namespace {

// The progress of an export started without one (nobody can cancel it).
TExportProgress &orOwn(TExportProgress *given, TExportProgress &own) { return given ? *given : own; }

}  // namespace

void ExportReportPdf(const TReportDocument &doc, const QString &fileName, const QString &title,
                     TExportProgress *given) {
  TExportProgress own;
  // With given null, Step goes to the local own, which nobody else can cancel.
  TExportProgress &progress = orOwn(given, own);
  TStagedFiles files;
  const QString temp = files.Temp(fileName);
  {
    QPdfWriter writer(temp);
    writer.setTitle(title);
    writer.setCreator("Velmora");
    // PaintReportPage scales millimetres by the device's logical dpi, so at 600 one millimetre is
    // about 23.6 device units.
    writer.setResolution(600);
    SetReportPageLayout(writer, doc.pageSize);
    QPainter painter;
    if (!painter.begin(&writer)) throw EOvError(CannotWriteMessage(fileName, EIO));
    for (int i = 0; i < doc.pageCount(); ++i) {
      // Step receives the page index before that page is painted, so the first call reports 0 of
      // N; the Step(1, 1) after the loop marks the end.
      progress.Step(i, doc.pageCount());
      if (i > 0 && !writer.newPage()) throw EOvError(CannotWriteMessage(fileName, EIO));
      PaintReportPage(painter, doc, i);
    }
    // errno is cleared so a value left by an earlier call is not reported; when end fails without
    // setting it, EIO is used.
    errno = 0;
    if (!painter.end()) throw EOvError(CannotWriteMessage(fileName, errno ? errno : EIO));
  }
  progress.Step(1, 1);
  files.Commit();
}

QStringList ExportReportImages(const TReportDocument &doc, const QString &fileName, const char *format, int dpi,
                               TExportProgress *given) {
  TExportProgress own;
  TExportProgress &progress = orOwn(given, own);
  TStagedFiles files;
  QStringList written;
  QFileInfo fi(fileName);
  // At 150 dpi this is about 5.906 dots per mm, so a 210 x 297 mm page becomes 1240 x 1754 pixels.
  const double dotsPerMm = dpi / 25.4;
  for (int i = 0; i < doc.pageCount(); ++i) {
    progress.Step(i, doc.pageCount());
    // With several pages, "report.png" becomes "report-1.png", "report-2.png" and so on in the
    // same folder; completeBaseName keeps inner dots, so "a.b.png" gives "a.b-1.png".
    QString name = doc.pageCount() == 1
                     ? fileName
                     : fi.path() + "/" + fi.completeBaseName() + QString("-%1.").arg(i + 1) + fi.suffix();
    const QString temp = files.Temp(name);
    QImage img(qRound(doc.pageSize.width() * dotsPerMm), qRound(doc.pageSize.height() * dotsPerMm),
               QImage::Format_RGB32);
    // A null image means no image of this size could be made, which happens when the dpi is too
    // large for the page.
    if (img.isNull()) throw EOvError(QString("Resolusi %1 dpi terlalu besar untuk halaman ini").arg(dpi));
    // The saved file carries the chosen resolution: 150 dpi gives 5906 dots per metre.
    img.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    img.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // A new RGB32 image's contents are undefined, and PaintReportPage draws only the items, so the
    // white background has to be filled first.
    img.fill(Qt::white);
    {
      QPainter p(&img);
      PaintReportPage(p, doc, i);
    }
    errno = 0;
    if (!img.save(temp, format, 90)) throw EOvError(CannotWriteMessage(name, errno ? errno : EIO));
    // The final names are listed, not the temporary ones they are written under.
    written << name;
  }
  progress.Step(1, 1);
  files.Commit();
  return written;
}
namespace {

// Dates are written as ISO text and doubles with 17 significant digits so the number reads back
// unchanged; a null variant becomes an empty field. A field containing a comma, quote or line
// break is quoted with its inner quotes doubled, so 5"x7" becomes "5""x7""".
QString csvField(const QVariant &v) {
  QString s;
  switch (v.typeId()) {
    case QMetaType::QDate: s = v.toDate().toString(Qt::ISODate); break;
    case QMetaType::QDateTime: s = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss"); break;
    case QMetaType::Double: s = QString::number(v.toDouble(), 'g', 17); break;
    default: s = v.isNull() ? QString() : v.toString();
  }
  if (s.contains(',') || s.contains('"') || s.contains('\n') || s.contains('\r'))
    s = '"' + s.replace("\"", "\"\"") + '"';
  return s;
}

}  // namespace

void ExportReportCsv(const TReportData &data, const QString &fileName, TExportProgress *given) {
  TExportProgress own;
  TExportProgress &progress = orOwn(given, own);
  QString out;
  QStringList line;
  // Field names also pass through csvField, so a name containing a comma is quoted like any value.
  for (int c = 0; c < data.fieldCount(); ++c) line << csvField(data.fieldName(c));
  // Each line ends in CRLF, header included.
  out += line.join(',') + "\r\n";
  for (int r = 0; r < data.rowCount(); ++r) {
    // Progress is reported only on rows 0, 2000, 4000 and so on.
    if (r % 2000 == 0) progress.Step(r, data.rowCount());
    line.clear();
    for (int c = 0; c < data.fieldCount(); ++c) line << csvField(data.value(r, c));
    out += line.join(',') + "\r\n";
  }
  TStagedFiles files;
  QFile f(files.Temp(fileName));
  // The whole file is built in memory and written once as UTF-8, with no byte order mark.
  const QByteArray bytes = out.toUtf8();
  errno = 0;
  // A short write or a failed flush counts as a failure just like a failed open.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
    throw EOvError(CannotWriteMessage(fileName, errno ? errno : EIO));
  // The file is closed before Commit renames it.
  f.close();
  progress.Step(1, 1);
  files.Commit();
}
