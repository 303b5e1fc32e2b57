/*
 * Builds the shared button image list once. Each picture is a drawing function painted with
 * antialiasing onto a transparent 16 x 16 pixmap. drawings() fills a table indexed by
 * NButtonImage, and slots left without a drawing become empty pixmaps, so each image keeps its
 * enum index. The back-step pictures reuse the forward drawings, mirrored. ButtonImages() builds
 * the list on its first call and returns that same list on every later call.
 */
#include "framework/ButtonImages.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <utility>

namespace {

using TDraw = std::function<void(QPainter &)>;

// The transparent fill leaves every pixel the drawing does not cover see-through, so the picture
// sits on any button colour.
QPixmap glyph(const TDraw &draw) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return pm;
}

// Round caps and joins soften line ends at this small size; the default width is 2 pixels.
QPen pen(const QColor &c, qreal w = 2) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

const QColor Red(0xC6, 0x28, 0x28), Green(0x2E, 0x7D, 0x32), Blue(0x15, 0x65, 0xC0), Grey(0x45, 0x5A, 0x64),
    Orange(0xEF, 0x6C, 0x00), Paper(0xFA, 0xFA, 0xFA);

// A paper page with two text lines, the base of the View and Layout pictures. The half-pixel
// coordinates centre 1-pixel lines on pixel rows, so antialiasing keeps them sharp.
void sheet(QPainter &p) {
  p.setPen(pen(Grey, 1));
  p.setBrush(Paper);
  p.drawRect(QRectF(2.5, 1.5, 10, 13));
  p.drawLine(QPointF(4.5, 5), QPointF(10.5, 5));
  p.drawLine(QPointF(4.5, 8), QPointF(10.5, 8));
}

void calendar(QPainter &p) {
  p.setPen(pen(Grey, 1));
  p.setBrush(Paper);
  p.drawRect(QRectF(1.5, 2.5, 13, 12));
  p.fillRect(QRectF(2, 3, 12, 3), Red);
}

// A filled triangle whose point is at tip and whose base lies dx to its left, 7 pixels high. For
// example, tip (12.5, 3) with dx 3.5 gives a base from (9, -0.5) to (9, 6.5). It is filled in the
// current pen colour, so the caller sets the pen first.
void arrowHead(QPainter &p, QPointF tip, qreal dx) {
  QPainterPath a;
  a.moveTo(tip);
  a.lineTo(tip.x() - dx, tip.y() - 3.5);
  a.lineTo(tip.x() - dx, tip.y() + 3.5);
  a.closeSubpath();
  p.fillPath(a, p.pen().color());
}

QVector<TDraw> drawings() {
  // The table size must exceed the largest index, biDayBack = 19. Indexes 10 and 16 get no drawing
  // and stay empty functions.
  QVector<TDraw> d(20, TDraw());
  d[biClose] = [](QPainter &p) {
    p.setPen(pen(Qt::white, 2.4));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
  };
  d[biAdd] = [](QPainter &p) {
    p.setPen(pen(Green, 3));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
  };
  d[biEdit] = [](QPainter &p) {
    p.setPen(pen(Orange, 3.2));
    p.drawLine(QPointF(4, 12), QPointF(12.5, 3.5));
    p.setPen(pen(Grey, 1.5));
    p.drawLine(QPointF(2, 14), QPointF(4, 12));
  };
  d[biDelete] = [](QPainter &p) {
    p.setPen(pen(Red, 1.2));
    p.setBrush(QColor(0xEF, 0x9A, 0x9A));
    p.drawRect(QRectF(4, 5, 8, 9.5));
    p.setPen(pen(Red, 1.6));
    p.drawLine(QPointF(2.5, 3.5), QPointF(13.5, 3.5));
    p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
  };
  d[biRefresh] = [](QPainter &p) {
    p.setPen(pen(Blue, 2));
    p.setBrush(Qt::NoBrush);
    // Angles are in 1/16 degree. The arc starts at the top (90°) and sweeps 270°
    // counter-clockwise, which leaves the top-right quarter open for the arrow head.
    p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
    arrowHead(p, QPointF(12.5, 3), 3.5);
  };
  d[biView] = [](QPainter &p) {
    sheet(p);
    p.setPen(pen(Blue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(6.5, 7.5, 5, 5));
    p.drawLine(QPointF(11, 12), QPointF(14, 15));
  };
  d[biPrint] = [](QPainter &p) {
    p.setPen(pen(Grey, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0x78, 0x90, 0x9C));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
  };
  d[biSave] = [](QPainter &p) {
    p.setPen(pen(Blue.darker(130), 1));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.fillRect(QRectF(4, 2, 8, 5), Paper);
    p.fillRect(QRectF(4.5, 10, 7, 4.5), QColor(0xBB, 0xDE, 0xFB));
  };
  d[biOK] = [](QPainter &p) {
    p.setPen(pen(Green, 2.8));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
  };
  d[biCancel] = [](QPainter &p) {
    p.setPen(pen(Red, 2.8));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  };
  d[biSearch] = [](QPainter &p) {
    p.setPen(pen(Grey, 2));
    p.setBrush(QColor(0xBB, 0xDE, 0xFB));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(pen(Grey, 3));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  };
  d[biLayout] = [](QPainter &p) {
    sheet(p);
    p.setPen(pen(Orange, 2.5));
    p.drawLine(QPointF(7, 14), QPointF(14, 7));
  };
  d[biToday] = [](QPainter &p) {
    calendar(p);
    p.fillRect(QRectF(6, 8, 4, 4), Blue);
  };
  d[biMonthStep] = [](QPainter &p) {
    calendar(p);
    p.setPen(pen(Blue, 1.5));
    p.drawLine(QPointF(4, 10), QPointF(12, 10));
    arrowHead(p, QPointF(13, 10), 3);
  };
  d[biDayStep] = [](QPainter &p) {
    p.setPen(pen(Blue, 2));
    p.drawLine(QPointF(2, 8), QPointF(11, 8));
    arrowHead(p, QPointF(14.5, 8), 4);
  };
  // Translating by 16 and then scaling x by -1 maps x to 16 - x, flipping the picture inside the
  // same square. For example, the day-step tip at x 14.5 lands at 1.5. The forward drawing is
  // copied into the capture, so it must already be assigned above this loop.
  for (const auto &[back, forward] : {std::pair{biMonthBack, biMonthStep}, std::pair{biDayBack, biDayStep}})
    d[back] = [draw = d[forward]](QPainter &p) {
      p.translate(16, 0);
      p.scale(-1, 1);
      draw(p);
    };
  d[biFilter] = [](QPainter &p) {
    QPainterPath f;
    f.moveTo(1.5, 2.5);
    f.lineTo(14.5, 2.5);
    f.lineTo(9.5, 8.5);
    f.lineTo(9.5, 14);
    f.lineTo(6.5, 12.5);
    f.lineTo(6.5, 8.5);
    f.closeSubpath();
    p.setPen(pen(Grey, 1));
    p.setBrush(QColor(0x4F, 0xC3, 0xF7));
    p.drawPath(f);
  };
  return d;
}

}  // namespace

const TImageList &ButtonImages() {
  static const TImageList list = [] {
    TImageList l;
    // A slot without a drawing still adds an empty pixmap, which keeps every later image at its
    // enum index.
    for (const TDraw &draw : drawings()) l.Add(draw ? glyph(draw) : QPixmap());
    return l;
  }();
  return list;
}
