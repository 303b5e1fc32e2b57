/*
 * A frame that paints an optional one-line caption over its contents and takes its background and
 * text colours from its own palette; the caption setters schedule a repaint.
 */
#include "framework/Panel.h"

#include <QPainter>

TPanel::TPanel(const QString &name, QWidget *parent) : QFrame(parent) { setObjectName(name); }

void TPanel::SetCaption(const QString &caption) {
  m_caption = caption;
  update();
}

void TPanel::SetCaptionAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  update();
}

void TPanel::SetColor(const QColor &color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
  // Without auto-fill the Window colour set above would not be painted.
  setAutoFillBackground(true);
}

void TPanel::SetFontColor(const QColor &color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

void TPanel::paintEvent(QPaintEvent *event) {
  QFrame::paintEvent(event);
  if (m_caption.isEmpty()) return;
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // AlignVCenter is always added to the stored alignment and the caption is kept to one line.
  p.drawText(contentsRect(), int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, m_caption);
}
