/*
 * Keeps one filter edit per header section, on the header's viewport beneath the titles, while
 * filter cells are on. syncCells creates or deletes edits to match the section count (none when
 * off), and placeCells lays each over its section and hides it with a hidden section. The
 * constructor ties these to section count, resize and move changes, and updateGeometries re-places
 * them after each layout or scroll. Typing in any cell emits filterChanged, as does switching
 * cells off or losing a column whose cell held text.
 */
#include "framework/FilterHeader.h"

#include <QKeyEvent>
#include <QLineEdit>

TFilterHeader::TFilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
  setFixedHeight(TitleHeight);
  connect(this, &QHeaderView::sectionCountChanged, this, [this] { syncCells(); });
  connect(this, &QHeaderView::sectionResized, this, [this] { placeCells(); });
  connect(this, &QHeaderView::sectionMoved, this, [this] { placeCells(); });
}

void TFilterHeader::SetFilterCells(bool on) {
  if (on == m_on) return;
  m_on = on;
  // The header grows by CellHeight so the cells sit under the titles: 19 pixels alone, 41 with
  // filter cells.
  setFixedHeight(on ? TitleHeight + CellHeight : TitleHeight);
  syncCells();
  // Turning off deletes every cell in syncCells, so any filter that was typed is gone and the
  // listener must re-read FilterTexts.
  if (!on) emit filterChanged();
}

QLineEdit *TFilterHeader::FilterCell(int column) const {
  return m_on && column >= 0 && column < m_cells.size() ? m_cells[column] : nullptr;
}

QStringList TFilterHeader::FilterTexts() const {
  QStringList texts;
  for (const QLineEdit *cell : m_cells) texts << (m_on ? cell->text() : QString());
  return texts;
}

void TFilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  // The title is drawn only in the top TitleHeight pixels, so the painted section does not spread
  // under the filter cell.
  QHeaderView::paintSection(painter, m_on ? rect.adjusted(0, 0, 0, -CellHeight) : rect, logicalIndex);
}

void TFilterHeader::updateGeometries() {
  QHeaderView::updateGeometries();
  placeCells();
}

bool TFilterHeader::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
      parentWidget()) {
    // The filter is installed on each cell, so Down in a cell moves focus to the header's parent,
    // and returning true keeps the edit from also handling the key.
    parentWidget()->setFocus(Qt::TabFocusReason);  // the grid
    return true;
  }
  return QHeaderView::eventFilter(watched, event);
}

void TFilterHeader::syncCells() {
  const int wanted = m_on ? count() : 0;
  bool dropped = false;  // a cell that held a filter went with its column
  while (m_cells.size() > wanted) {
    // Only a removed cell with text changes the filtering; removing empty cells emits nothing.
    dropped = dropped || !m_cells.last()->text().isEmpty();
    delete m_cells.takeLast();
  }
  while (m_cells.size() < wanted) {
    auto *cell = new QLineEdit(viewport());
    // Cells are named by logical index: filter0, filter1, and so on.
    cell->setObjectName(QString("filter%1").arg(m_cells.size()));
    cell->setPlaceholderText("Filter");
    cell->setClearButtonEnabled(true);
    connect(cell, &QLineEdit::textChanged, this, &TFilterHeader::filterChanged);
    cell->installEventFilter(this);
    m_cells << cell;
  }
  placeCells();
  if (dropped && m_on) emit filterChanged();
}

void TFilterHeader::placeCells() {
  for (int i = 0; i < m_cells.size(); ++i) {
    QLineEdit *cell = m_cells[i];
    // The cell of logical column i follows that section's viewport position and width, so it stays
    // under its title after a move or resize.
    cell->setGeometry(sectionViewportPosition(i), TitleHeight, sectionSize(i), CellHeight);
    cell->setAccessibleName("Filter " + model()->headerData(i, orientation()).toString());
    cell->setVisible(!isSectionHidden(i));
  }
}
