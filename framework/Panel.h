#pragma once
// A panel: a frame with an optional caption painted across it and a background colour.

#include <QColor>
#include <QFrame>
#include <QString>

class TPanel : public QFrame {
  Q_OBJECT
public:
  explicit TPanel(const QString &name, QWidget *parent = nullptr);

  QString Caption() const { return m_caption; }
  void SetCaption(const QString &caption);
  void SetCaptionAlignment(Qt::Alignment alignment);
  void SetColor(const QColor &color);
  void SetFontColor(const QColor &color);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QString m_caption;
  Qt::Alignment m_alignment = Qt::AlignCenter;
};
