/*
 * Converts report templates between XML and TReportTemplate in both directions. Parsing walks the
 * document with one QXmlStreamReader. ParseReportTemplate handles the root and its page, labels
 * and band children, readBand reads a band's objects, and readObject reads each object. Each of
 * these builds a TAttributeReader on the current element to check its attributes and throw
 * EOvError with the file and line. Two name tables tie band and object kinds to their XML names;
 * parsing, writing and the lookup helpers all use them. Writing mirrors parsing, and writeObject
 * leaves out most attributes that equal a default TReportObject's, which the reader restores when
 * they are absent.
 */
#include "reportengine/ReportTemplate.h"

#include "data/OvFunctions.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// One row of the band table: the enum value, its name in the XML type attribute and the caption
// that BandKindCaption returns.
struct TBandKindInfo {
  NBandKind kind;
  const char *name;
  const char *caption;
};

// Listed in the same order as NBandKind, so BandKindsInOrder, which is built from this table,
// agrees with the enum order used to sort parsed bands.
const TBandKindInfo BandKinds[] = {
  {NBandKind::bkPageHeader, "pageheader", "Kepala Halaman"},
  {NBandKind::bkHeader, "header", "Kepala Laporan"},
  {NBandKind::bkColumnHeader, "columnheader", "Judul Kolom"},
  {NBandKind::bkGroupHeader, "groupheader", "Kepala Grup"},
  {NBandKind::bkDetail, "detail", "Rincian"},
  {NBandKind::bkGroupFooter, "groupfooter", "Kaki Grup"},
  {NBandKind::bkSummary, "summary", "Ringkasan"},
  {NBandKind::bkPageFooter, "pagefooter", "Kaki Halaman"},
};

// Maps each object kind to its element name; readBand matches child elements against it, and
// writeObject uses it for the element it opens.
const std::pair<NReportObjectKind, const char *> ObjectKinds[] = {
  {NReportObjectKind::okText, "text"},   {NReportObjectKind::okLine, "line"},
  {NReportObjectKind::okBox, "box"},     {NReportObjectKind::okPicture, "picture"},
  {NReportObjectKind::okCheckBox, "checkbox"}, {NReportObjectKind::okBarcode, "barcode"},
};

// Reads one element's attributes and reports errors with the file and line.
class TAttributeReader {
public:
  // Copies the attributes, line and element name at construction, so it must be built while the
  // reader is on the element's start tag, before later reads move the reader on.
  TAttributeReader(const QXmlStreamReader &xml, const QString &fileName)
    : m_attrs(xml.attributes()), m_line(xml.lineNumber()), m_file(fileName),
      m_element(xml.name().toString()) {}

  // Every validation failure ends here; the message carries the file name (a placeholder when
  // empty), the line captured at construction and the reason.
  [[noreturn]] void fail(const QString &reason) const {
    throw EOvError(QString("Template laporan tidak valid: %1, baris %2: %3")
                 .arg(m_file.isEmpty() ? QString("(tanpa nama)") : m_file).arg(m_line).arg(reason));
  }
  bool has(const char *name) const { return m_attrs.hasAttribute(name); }
  QString text(const char *name, const QString &def = {}) const {
    return has(name) ? m_attrs.value(name).toString() : def;
  }
  // A missing attribute gives the default; text that is not a number, or is negative, fails, so
  // "-1" and "abc" are both rejected while "2.5" returns 2.5.
  double number(const char *name, double def) const {
    if (!has(name)) return def;
    bool ok = false;
    double v = m_attrs.value(name).toDouble(&ok);
    if (!ok || v < 0)
      fail(QString("atribut \"%1\" dari <%2> harus angka tidak negatif, bukan \"%3\"")
             .arg(name, m_element, m_attrs.value(name).toString()));
    return v;
  }
  // Only the four spellings 1, true, 0 and false are accepted; anything else, such as "yes",
  // fails.
  bool flag(const char *name, bool def) const {
    if (!has(name)) return def;
    QString v = text(name);
    if (v == "1" || v == "true") return true;
    if (v == "0" || v == "false") return false;
    fail(QString("atribut \"%1\" dari <%2> harus 0 atau 1").arg(name, m_element));
  }
  // Takes any string QColor::fromString accepts, such as "#ff0000" or "red".
  QColor color(const char *name, const QColor &def) const {
    if (!has(name)) return def;
    QColor c = QColor::fromString(text(name));
    if (!c.isValid()) fail(QString("warna \"%1\" tidak dikenal").arg(text(name)));
    return c;
  }
  // Combines one horizontal and one vertical flag; absent attributes give left and vertically
  // centred, matching TReportObject's default, so writeObject can omit them.
  Qt::Alignment alignment() const {
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    QString a = text("align", "left");
    if (a == "center") h = Qt::AlignHCenter;
    else if (a == "right") h = Qt::AlignRight;
    else if (a == "justify") h = Qt::AlignJustify;
    else if (a != "left") fail(QString("align \"%1\" tidak dikenal (left, center, right, justify)").arg(a));
    QString va = text("valign", "center");
    if (va == "top") v = Qt::AlignTop;
    else if (va == "bottom") v = Qt::AlignBottom;
    else if (va != "center") fail(QString("valign \"%1\" tidak dikenal (top, center, bottom)").arg(va));
    return h | v;
  }
  // Rejects any attribute not in the list, so a misspelt attribute fails instead of being ignored.
  void checkKnown(std::initializer_list<const char *> known) const {
    for (const auto &a : m_attrs) {
      bool found = false;
      for (const char *k : known) found = found || a.name() == QLatin1String(k);
      if (!found) fail(QString("atribut \"%1\" tidak dikenal pada <%2>").arg(a.name().toString(), m_element));
    }
  }

private:
  QXmlStreamAttributes m_attrs;
  qint64 m_line;
  QString m_file;
  QString m_element;
};

// Called with the reader on the object's start tag; it returns with the reader past the end tag,
// either by reading the content or by skipping it.
TReportObject readObject(QXmlStreamReader &xml, NReportObjectKind kind, const QString &fileName) {
  TAttributeReader a(xml, fileName);
  a.checkKnown({"x", "y", "w", "h", "format", "when", "font", "size", "bold", "italic", "underline",
                "align", "valign", "wrap", "stretch", "color", "fill", "width", "borders", "source"});
  TReportObject o;
  o.kind = kind;
  // Position and size default to 0 when absent; number() already rejects negatives.
  o.rect = QRectF(a.number("x", 0), a.number("y", 0), a.number("w", 0), a.number("h", 0));
  o.format = a.text("format");
  o.when = a.text("when");
  o.fontFamily = a.text("font", o.fontFamily);
  // number() accepts 0, so this extra check is what rejects a zero font size.
  o.fontSize = a.number("size", o.fontSize);
  if (o.fontSize <= 0) a.fail("ukuran huruf harus lebih dari 0");
  o.bold = a.flag("bold", false);
  o.italic = a.flag("italic", false);
  o.underline = a.flag("underline", false);
  o.align = a.alignment();
  o.wordWrap = a.flag("wrap", false);
  o.stretch = a.flag("stretch", false);
  o.color = a.color("color", Qt::black);
  o.fill = a.color("fill", QColor());
  o.lineWidth = a.number("width", o.lineWidth);
  o.borders = a.text("borders");
  // Each character must be one of l, t, r and b; repeats such as "ll" pass.
  for (QChar c : o.borders)
    if (!QString("ltrb").contains(c)) a.fail(QString("borders hanya berisi huruf l, t, r, b"));
  o.source = a.text("source");
  if (kind == NReportObjectKind::okPicture && o.source != "logo" && !o.source.startsWith("file:"))
    a.fail("gambar memerlukan source=\"logo\" atau source=\"file:NAMA\"");
  // Only text, check box and barcode carry content. A nested element makes readElementText set a
  // reader error rather than throw; the band loop then stops, and ParseReportTemplate raises the
  // error after its own loop.
  if (kind == NReportObjectKind::okText || kind == NReportObjectKind::okCheckBox || kind == NReportObjectKind::okBarcode)
    o.text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
  else
    xml.skipCurrentElement();
  return o;
}

// Reads a <band> and all its object children, and returns with the reader past </band>.
TReportBand readBand(QXmlStreamReader &xml, const QString &fileName) {
  TAttributeReader a(xml, fileName);
  a.checkKnown({"type", "height", "dataset", "group", "when"});
  TReportBand band;
  QString type = a.text("type");
  bool known = false;
  for (const auto &k : BandKinds)
    if (type == QLatin1String(k.name)) { band.kind = k.kind; known = true; }
  // An absent type reads as an empty string and fails here like any unknown name.
  if (!known) a.fail(QString("jenis band \"%1\" tidak dikenal").arg(type));
  band.height = a.number("height", band.height);
  band.dataset = a.text("dataset");
  band.group = a.text("group");
  band.when = a.text("when");
  // A group header whose group expression is empty or only spaces is rejected.
  if (band.kind == NBandKind::bkGroupHeader && band.group.trimmed().isEmpty())
    a.fail("band groupheader memerlukan atribut group");
  // Text between children is skipped by readNextStartElement; each child start tag must name an
  // object kind.
  while (xml.readNextStartElement()) {
    bool found = false;
    for (const auto &[kind, name] : ObjectKinds)
      if (xml.name() == QLatin1String(name)) {
        band.objects.push_back(readObject(xml, kind, fileName));
        found = true;
        break;
      }
    if (!found) TAttributeReader(xml, fileName).fail(QString("elemen <%1> tidak dikenal").arg(xml.name()));
  }
  return band;
}

}  // namespace

// Returns the first match; in a parsed template it is the only one, because the parser rejects
// duplicate kinds.
const TReportBand *TReportTemplate::band(NBandKind kind) const {
  for (const auto &b : bands)
    if (b.kind == kind) return &b;
  return nullptr;
}

TReportBand *TReportTemplate::band(NBandKind kind) {
  // Reuses the const lookup; the cast only removes the const that std::as_const added to this
  // non-const object.
  return const_cast<TReportBand *>(std::as_const(*this).band(kind));
}

const std::vector<NBandKind> &BandKindsInOrder() {
  // Built once, on the first call, from the band table.
  static const std::vector<NBandKind> order = [] {
    std::vector<NBandKind> v;
    for (const auto &k : BandKinds) v.push_back(k.kind);
    return v;
  }();
  return order;
}

// An unknown kind gives an empty string; the caption and object-name lookups below do the same.
QString BandKindName(NBandKind kind) {
  for (const auto &k : BandKinds)
    if (k.kind == kind) return k.name;
  return {};
}

QString BandKindCaption(NBandKind kind) {
  for (const auto &k : BandKinds)
    if (k.kind == kind) return k.caption;
  return {};
}

QString ObjectKindName(NReportObjectKind kind) {
  for (const auto &[k, name] : ObjectKinds)
    if (k == kind) return name;
  return {};
}

// Reads the root, then its children in any order; unknown elements or attributes fail rather than
// being skipped.
TReportTemplate ParseReportTemplate(const QByteArray &data, const QString &fileName) {
  QXmlStreamReader xml(data);
  TReportTemplate tpl;
  tpl.fileName = fileName;
  // A reader error before the root start tag is reported with the reader's own message; otherwise
  // the root just has another name.
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("report")) {
    if (xml.hasError()) TAttributeReader(xml, fileName).fail(xml.errorString());
    TAttributeReader(xml, fileName).fail("elemen utama harus <report>");
  }
  {
    TAttributeReader a(xml, fileName);
    a.checkKnown({"title", "locale", "version"});
    tpl.title = a.text("title");
    // locale keeps TReportTemplate's default when absent; version is accepted but not stored.
    tpl.locale = a.text("locale", tpl.locale);
  }
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("page")) {
      TAttributeReader a(xml, fileName);
      a.checkKnown({"width", "height", "left", "top", "right", "bottom", "printer"});
      tpl.page.width = a.number("width", tpl.page.width);
      tpl.page.height = a.number("height", tpl.page.height);
      tpl.page.marginLeft = a.number("left", tpl.page.marginLeft);
      tpl.page.marginTop = a.number("top", tpl.page.marginTop);
      tpl.page.marginRight = a.number("right", tpl.page.marginRight);
      tpl.page.marginBottom = a.number("bottom", tpl.page.marginBottom);
      tpl.page.printer = a.text("printer");
      // Example: width 210 with margins of 100 and 110 leaves 0 mm and fails.
      if (tpl.contentWidth() <= 0) a.fail("lebar halaman lebih kecil dari margin");
      xml.skipCurrentElement();
    } else if (xml.name() == QLatin1String("labels")) {
      TAttributeReader a(xml, fileName);
      a.checkKnown({"columns", "rows", "sheetwidth", "sheetheight", "left", "top", "hgap", "vgap"});
      TLabelSheet &l = tpl.labels;
      // int() truncates, so columns="3.7" gives 3.
      l.columns = int(a.number("columns", 0));
      l.rows = int(a.number("rows", 0));
      l.width = a.number("sheetwidth", l.width);
      l.height = a.number("sheetheight", l.height);
      l.left = a.number("left", 0);
      l.top = a.number("top", 0);
      l.hgap = a.number("hgap", 0);
      l.vgap = a.number("vgap", 0);
      // Either both columns and rows are positive, or both are 0 (no sheet).
      if (l.columns < 0 || l.rows < 0 || (l.columns > 0) != (l.rows > 0))
        a.fail("label memerlukan columns dan rows yang lebih dari 0");
      // Labels are page-sized, so the grid must fit the sheet within 0.01 mm. Example: left 0 and
      // three 70 mm labels with no gap give 210, which is at most 210.01 and fits. The check uses
      // the page size read so far, so a <page> that comes later in the file is not measured
      // against the sheet.
      if (l.columns > 0 && (l.left + l.columns * tpl.page.width + (l.columns - 1) * l.hgap > l.width + 0.01 ||
                            l.top + l.rows * tpl.page.height + (l.rows - 1) * l.vgap > l.height + 0.01))
        a.fail("label tidak muat di lembarnya");
      xml.skipCurrentElement();
    } else if (xml.name() == QLatin1String("band")) {
      TReportBand band = readBand(xml, fileName);
      // The band has already been read in full, so the duplicate is reported at the reader's
      // position after it.
      if (tpl.band(band.kind))
        TAttributeReader(xml, fileName).fail(QString("band \"%1\" muncul dua kali").arg(BandKindName(band.kind)));
      tpl.bands.push_back(std::move(band));
    } else {
      TAttributeReader(xml, fileName).fail(QString("elemen <%1> tidak dikenal").arg(xml.name()));
    }
  }
  // Reader errors raised below, including those from readElementText, surface here once the loops
  // have stopped.
  if (xml.hasError()) TAttributeReader(xml, fileName).fail(xml.errorString());
  // Keep the bands in printing order whatever the file's order.
  std::stable_sort(tpl.bands.begin(), tpl.bands.end(),
                   [](const TReportBand &a, const TReportBand &b) { return a.kind < b.kind; });
  return tpl;
}

// Reads the whole file into memory and parses it, with the path as the name used in messages.
TReportTemplate LoadReportTemplate(const QString &fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly))
    throw EOvError(QString("Template laporan tidak bisa dibuka: %1: %2").arg(fileName, f.errorString()));
  return ParseReportTemplate(f.readAll(), fileName);
}

namespace {

// Writes 0.2 as "0.2" and 12.5 as "12.5" instead of padding to a fixed number of decimals.
QString num(double v) { return QString::number(v, 'g', 10); }

// Position and size are always written; the rest is written only when it differs from a default
// TReportObject.
void writeObject(QXmlStreamWriter &w, const TReportObject &o) {
  const TReportObject def;
  w.writeStartElement(ObjectKindName(o.kind));
  w.writeAttribute("x", num(o.rect.x()));
  w.writeAttribute("y", num(o.rect.y()));
  w.writeAttribute("w", num(o.rect.width()));
  w.writeAttribute("h", num(o.rect.height()));
  // Font, alignment, wrap, stretch, format and borders are written for text objects only.
  bool textual = o.kind == NReportObjectKind::okText;
  if (textual) {
    if (o.fontFamily != def.fontFamily) w.writeAttribute("font", o.fontFamily);
    if (o.fontSize != def.fontSize) w.writeAttribute("size", num(o.fontSize));
    if (o.bold) w.writeAttribute("bold", "1");
    if (o.italic) w.writeAttribute("italic", "1");
    if (o.underline) w.writeAttribute("underline", "1");
    // Left and vertical centre are the reader's defaults, so they write nothing.
    Qt::Alignment h = o.align & Qt::AlignHorizontal_Mask, v = o.align & Qt::AlignVertical_Mask;
    if (h == Qt::AlignHCenter) w.writeAttribute("align", "center");
    else if (h == Qt::AlignRight) w.writeAttribute("align", "right");
    else if (h == Qt::AlignJustify) w.writeAttribute("align", "justify");
    if (v == Qt::AlignTop) w.writeAttribute("valign", "top");
    else if (v == Qt::AlignBottom) w.writeAttribute("valign", "bottom");
    if (o.wordWrap) w.writeAttribute("wrap", "1");
    if (o.stretch) w.writeAttribute("stretch", "1");
    if (!o.format.isEmpty()) w.writeAttribute("format", o.format);
    if (!o.borders.isEmpty()) w.writeAttribute("borders", o.borders);
  }
  if (o.color != def.color) w.writeAttribute("color", o.color.name());
  // An invalid fill means none and writes nothing; readObject reads its absence back as an invalid
  // colour.
  if (o.fill.isValid()) w.writeAttribute("fill", o.fill.name());
  if (o.lineWidth != def.lineWidth) w.writeAttribute("width", num(o.lineWidth));
  if (!o.source.isEmpty()) w.writeAttribute("source", o.source);
  if (!o.when.isEmpty()) w.writeAttribute("when", o.when);
  // Barcodes keep their symbology in format, which the text-only block above does not write for
  // them.
  if (o.kind == NReportObjectKind::okBarcode && !o.format.isEmpty()) w.writeAttribute("format", o.format);
  // Content goes out as character data, escaped by the writer, for the same three kinds whose
  // content readObject reads.
  if (textual || o.kind == NReportObjectKind::okCheckBox || o.kind == NReportObjectKind::okBarcode)
    w.writeCharacters(o.text);
  w.writeEndElement();
}

}  // namespace

// Writes version 1 on the root, then page, labels and bands, with the bands in their vector order.
QByteArray ReportTemplateXml(const TReportTemplate &tpl) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument();
  w.writeStartElement("report");
  w.writeAttribute("version", "1");
  if (!tpl.title.isEmpty()) w.writeAttribute("title", tpl.title);
  if (tpl.locale != TReportTemplate().locale) w.writeAttribute("locale", tpl.locale);
  auto numbers = [&w](std::initializer_list<std::pair<const char *, double>> attributes) {
    for (const auto &[name, value] : attributes) w.writeAttribute(name, num(value));
  };
  w.writeStartElement("page");
  // All six page numbers are written even when they equal the defaults.
  numbers({{"width", tpl.page.width}, {"height", tpl.page.height}, {"left", tpl.page.marginLeft},
           {"top", tpl.page.marginTop}, {"right", tpl.page.marginRight}, {"bottom", tpl.page.marginBottom}});
  if (!tpl.page.printer.isEmpty()) w.writeAttribute("printer", tpl.page.printer);
  w.writeEndElement();
  // Only a sheet with columns is written; without the element, the parser keeps TLabelSheet's
  // defaults.
  if (tpl.labels.columns > 0) {
    w.writeStartElement("labels");
    const TLabelSheet &l = tpl.labels;
    // columns and rows pass through the double-valued list, and num() writes them without
    // decimals, e.g. 3.
    numbers({{"columns", l.columns}, {"rows", l.rows}, {"sheetwidth", l.width}, {"sheetheight", l.height},
             {"left", l.left}, {"top", l.top}, {"hgap", l.hgap}, {"vgap", l.vgap}});
    w.writeEndElement();
  }
  for (const auto &band : tpl.bands) {
    w.writeStartElement("band");
    w.writeAttribute("type", BandKindName(band.kind));
    w.writeAttribute("height", num(band.height));
    if (!band.dataset.isEmpty()) w.writeAttribute("dataset", band.dataset);
    if (!band.group.isEmpty()) w.writeAttribute("group", band.group);
    if (!band.when.isEmpty()) w.writeAttribute("when", band.when);
    for (const auto &o : band.objects) writeObject(w, o);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
// leaves an existing template as it was.
void SaveReportTemplate(const TReportTemplate &tpl, const QString &fileName) {
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(ReportTemplateXml(tpl)) < 0 || !f.commit())
    throw EOvError(QString("Template laporan tidak bisa disimpan: %1: %2").arg(fileName, f.errorString()));
}
