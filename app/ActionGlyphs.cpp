/*
 * Draws a 64-pixel square icon in two states. The tile is a rounded square with a vertical
 * gradient from a lighter to a darker shade of the given colour and a darker outline. The symbol
 * sits centred on it in bold white. The disabled state paints the same shape with a grey tile and
 * grey text. A symbol of more than one character gets a smaller font so that it fits.
 */
#include "app/ActionGlyphs.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon RibbonGlyph(const QString &symbol, const QColor &tile) {
  QIcon icon;
  for (bool enabled : {true, false}) {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor base = enabled ? tile : QColor(0x6A, 0x6A, 0x6A);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(115));
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    p.fillPath(path, g);
    p.setPen(QPen(base.darker(150), 2));
    p.drawPath(path);
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(symbol.size() > 1 ? 24 : 36);
    p.setFont(f);
    p.setPen(enabled ? Qt::white : QColor(0xB0, 0xB0, 0xB0));
    // The text rectangle is 62 pixels high, so the symbol centres one pixel above the tile's
    // middle.
    p.drawText(QRect(0, 0, 64, 62), Qt::AlignCenter, symbol);
    p.end();
    icon.addPixmap(pm, enabled ? QIcon::Normal : QIcon::Disabled);
  }
  return icon;
}
