#pragma once
// A report template: page settings and bands of positioned objects, read from and written to the
// XML files of the report folder (the format is described in report/README.md). All positions and
// sizes are millimetres; object positions are relative to the top left of their band.

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

enum class NReportObjectKind { okText, okLine, okBox, okPicture, okCheckBox, okBarcode };

struct TReportObject {
  NReportObjectKind kind = NReportObjectKind::okText;
  QRectF rect;               // x, y, width, height; a line runs from (x, y) to (x + w, y + h)
  QString text;              // text with [expression] parts; for a check box the expression alone;
                             // for a barcode the code, e.g. [Label."kode"]
  QString format;            // "", "number", "number:N", "date:PATTERN", "datetime:PATTERN"; for a
                             // barcode its symbology ("", "qr", "code128", "ean13"...; "" follows the code)
  QString when;              // expression: the object prints only when it is true (empty: always)
  QString fontFamily = "DejaVu Sans";
  double fontSize = 9;       // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  bool wordWrap = false;
  bool stretch = false;      // the band grows when the wrapped text needs more height
  QColor color = Qt::black;
  QColor fill;               // invalid: no fill
  double lineWidth = 0.2;    // lines, box and text borders
  QString borders;           // text frame sides, any of "ltrb" ("" none)
  QString source;            // picture: "logo" or "file:NAME" (NAME in the images folder)
};

enum class NBandKind {
  bkPageHeader, bkHeader, bkColumnHeader, bkGroupHeader, bkDetail, bkGroupFooter, bkSummary,
  bkPageFooter
};

struct TReportBand {
  NBandKind kind = NBandKind::bkDetail;
  double height = 10;
  QString dataset;           // detail band: the data set it runs over (empty: the main one)
  QString group;             // group header: the expression whose change starts a new group
  QString when;              // expression: the band prints only when it is true
  std::vector<TReportObject> objects;
};

struct TReportPage {
  double width = 210;
  double height = 297;       // 0: a continuous roll as long as the content
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
  QString printer;           // key in section "printer" of setting.ini naming the printer
};

// A label template's sheet: its page is one label, laid out in columns and rows on sheets of
// this size (A4 sheets of 3 x 8 labels...). No columns: every label is a page of its own (a roll).
struct TLabelSheet {
  int columns = 0, rows = 0;
  double width = 210, height = 297;  // the sheet, mm
  double left = 0, top = 0;          // where the first label starts
  double hgap = 0, vgap = 0;         // between labels
  int perSheet() const { return columns * rows; }
};

struct TReportTemplate {
  QString title;
  QString locale = "id_ID";  // number and date names
  TReportPage page;
  TLabelSheet labels;
  std::vector<TReportBand> bands;
  QString fileName;          // where it was read from; empty for a new template

  const TReportBand *band(NBandKind kind) const;
  TReportBand *band(NBandKind kind);
  double contentWidth() const { return page.width - page.marginLeft - page.marginRight; }
};

// Reads a template. A file that cannot be read or is not a valid template raises EOvError with
// the file name, the line and the reason.
TReportTemplate LoadReportTemplate(const QString &fileName);
TReportTemplate ParseReportTemplate(const QByteArray &xml, const QString &fileName = {});
// Writes the template as XML; raises EOvError when the file cannot be written.
void SaveReportTemplate(const TReportTemplate &tpl, const QString &fileName);
QByteArray ReportTemplateXml(const TReportTemplate &tpl);

QString BandKindName(NBandKind kind);      // the XML name, e.g. "pageheader"
QString BandKindCaption(NBandKind kind);   // the designer's caption, e.g. "Kepala Halaman"
QString ObjectKindName(NReportObjectKind kind);
// The bands in printing order; a template keeps at most one band of each kind.
const std::vector<NBandKind> &BandKindsInOrder();
