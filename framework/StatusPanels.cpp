/*
 * Paints a row of framed panels, each with an optional round icon and its text, from m_panels.
 * SetText and SetIconColor change one panel and repaint only when the value differs; an
 * out-of-range index is ignored.
 */
#include "framework/StatusPanels.h"

#include <QPainter>

namespace {
const int IconSize = 12;
}

TStatusPanels::TStatusPanels(QVector<TPanel> panels, QWidget *parent) : QWidget(parent), m_panels(std::move(panels)) {
  setObjectName("statMain");
  QFont f = font();
  f.setBold(true);
  setFont(f);
}

void TStatusPanels::SetText(int index, const QString &text) {
  if (index < 0 || index >= m_panels.size() || m_panels[index].text == text) return;
  m_panels[index].text = text;
  update();
}

void TStatusPanels::SetIconColor(int index, const QColor &color) {
  if (index < 0 || index >= m_panels.size() || m_panels[index].icon == color) return;
  m_panels[index].icon = color;
  update();
}

QSize TStatusPanels::sizeHint() const { return QSize(600, fontMetrics().height() + 8); }

void TStatusPanels::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(0xEC, 0xF1, 0xF8));
  int x = 2;
  for (int i = 0; i < m_panels.size(); ++i) {
    const TPanel &panel = m_panels[i];
    // A panel is never narrower than its text with this font.
    int w = panel.width > 0 ? std::max(panel.width, fontMetrics().horizontalAdvance(panel.text) + IconSize + 16) : 0;
    // The last panel stretches to the right edge, even one with width 0, since this runs before
    // the w <= 0 test.
    if (i == m_panels.size() - 1) w = std::max(w, width() - x - 2);
    if (w <= 0) continue;
    // The 2 pixels cut from w leave a gap before the next panel, which starts at x + w.
    QRect r(x, 2, w - 2, height() - 4);
    p.setPen(QColor(0xB8, 0xC4, 0xD6));
    p.drawRect(r);
    if (panel.icon.isValid()) {
      QRect icon(r.left() + 4, r.center().y() - IconSize / 2, IconSize, IconSize);
      p.setBrush(panel.icon);
      p.setPen(panel.icon.darker(140));
      p.drawEllipse(icon);
      p.setBrush(Qt::NoBrush);
    }
    p.setPen(panel.color);
    // The text starts after the icon's space even when the panel has no valid icon colour.
    p.drawText(r.adjusted(IconSize + 8, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, panel.text);
    x += w;
  }
}
