#pragma once
// Barcodes on reports and labels, drawn from libzint's vector output so that they stay sharp on
// any printer. The symbology follows the code unless the template names one: 13 digits with a valid
// check digit EAN-13, 8 EAN-8, 12 UPC-A, anything else Code 128.

#include <QString>

class QPainter;
class QRectF;

// The symbology a code gets: "ean13", "ean8", "upca", "code128" or "qr" (asked for by name only).
QString BarcodeSymbology(const QString &code, const QString &asked = {});
// Draws the code's bars filling rect (a QR code square in its middle); a code the symbology cannot
// carry is drawn as its text, crossed out, so that a wrong label is seen before it is stuck on goods.
void PaintBarcode(QPainter &painter, const QRectF &rect, const QString &code, const QString &asked = {});
