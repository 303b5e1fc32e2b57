#pragma once
// The title row of a data grid. Besides the column titles it can show one filter cell under each
// title: an edit that narrows the rows to those whose text in that column contains what is typed.
// Down in a filter cell goes to the rows.

#include <QHeaderView>
#include <QVector>

class QLineEdit;

class TFilterHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit TFilterHeader(QWidget *parent = nullptr);

  // Shows or hides the filter cells; hiding them also empties them.
  void SetFilterCells(bool on);
  bool FilterCells() const { return m_on; }
  // The filter cell of a column (logical index); null when filter cells are off.
  QLineEdit *FilterCell(int column) const;
  // What each column's cell holds, by logical index (empty when nothing is typed).
  QStringList FilterTexts() const;

signals:
  void filterChanged();

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
  void updateGeometries() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void syncCells();
  void placeCells();

  static constexpr int TitleHeight = 19;
  static constexpr int CellHeight = 22;
  bool m_on = false;
  QVector<QLineEdit *> m_cells;  // by logical index
};
