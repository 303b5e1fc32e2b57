/*
 * Chooses a symbology and draws a barcode as filled rectangles scaled into a rectangle, using
 * zint's vector output. An explicit name from the template wins. Otherwise a code passing the EAN
 * check digit test becomes EAN-13, EAN-8 or UPC-A by its length, and anything else becomes Code
 * 128. When zint fails, the code is drawn as crossed-out text instead of bars.
 */
#include "reportengine/ReportBarcode.h"

#include "data/EanCode.h"

#include <QPainter>
#include <QRectF>
#include <memory>
#include <zint.h>

QString BarcodeSymbology(const QString &code, const QString &asked) {
  const QString a = asked.trimmed().toLower();
  // A named symbology is returned as given, even one PaintBarcode does not map. A blank name or
  // "auto" lets the code decide.
  if (!a.isEmpty() && a != "auto") return a;
  // A 13-character code with a valid check digit gives "ean13" and an 8-character one gives
  // "ean8"; any other length that passes the check gives "upca".
  if (HasValidEanCheckDigit(code)) return code.size() == 13 ? "ean13" : code.size() == 8 ? "ean8" : "upca";
  return "code128";
}

void PaintBarcode(QPainter &p, const QRectF &r, const QString &code, const QString &asked) {
  if (code.isEmpty() || r.isEmpty()) return;
  const QString symbology = BarcodeSymbology(code, asked);
  // ZBarcode_Delete frees the symbol on every return path.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  // ean13 and ean8 share BARCODE_EANX_CHK, which takes the data with its check digit included. Any
  // name not matched here falls back to Code 128.
  symbol->symbology = symbology == "ean13" || symbology == "ean8" ? BARCODE_EANX_CHK
                    : symbology == "upca"                         ? BARCODE_UPCA_CHK
                    : symbology == "qr"                           ? BARCODE_QRCODE
                                                                  : BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;  // the label's own text objects show the code
  const QByteArray data = code.toUtf8();
  const int error = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                                      int(data.size()), 0);
  p.save();
  // zint warnings lie below ZINT_ERROR and still draw. An error or an empty vector draws the code
  // as centred text with a diagonal line through rect.
  if (error >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
    p.setPen(QPen(Qt::black, 0));
    p.drawText(r, Qt::AlignCenter, code);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.restore();
    return;
  }
  const zint_vector *v = symbol->vector;
  QRectF target = r;
  // A QR code keeps its square shape: a 300 by 100 rect gives a 100 by 100 square centred in it.
  if (symbology == "qr") {
    const double side = std::min(r.width(), r.height());
    target = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  // Example: a vector 100 wide drawn into a target 200 wide gives sx 2, so a bar at x 10 and width
  // 2 is painted at target.x + 20 with width 4.
  const double sx = target.width() / v->width, sy = target.height() / v->height;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Only rectangles of colour -1 or 7 are filled in black; any other is left unpainted.
  for (const zint_vector_rect *bar = v->rectangles; bar; bar = bar->next)
    if (bar->colour == -1 || bar->colour == 7)
      p.drawRect(QRectF(target.x() + bar->x * sx, target.y() + bar->y * sy, bar->width * sx, bar->height * sy));
  p.restore();
}
