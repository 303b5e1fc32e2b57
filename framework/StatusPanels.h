#pragma once
// A status bar of fixed-width panels, each with its own small icon and text colour (the main
// window's and the till's).

#include <QColor>
#include <QVector>
#include <QWidget>

class TStatusPanels : public QWidget {
  Q_OBJECT
public:
  struct TPanel {
    int width;
    QColor color;
    QColor icon;
    QString text;
  };
  explicit TStatusPanels(QVector<TPanel> panels, QWidget *parent = nullptr);
  QString Text(int index) const { return m_panels.value(index).text; }
  void SetText(int index, const QString &text);
  void SetIconColor(int index, const QColor &color);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QVector<TPanel> m_panels;
};
