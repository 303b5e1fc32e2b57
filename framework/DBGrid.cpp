/*
 * Connects a TOvDataSet to a table view and a footer. TDataSetModel turns the data set's signals
 * into model resets and row inserts/removes, and on each reset rebinds every shown column to a
 * field index, display format and alignment; typed values are queued and handed to a commit
 * callback afterwards. TDBGrid keeps its current index and the data set's current record in step
 * in both directions, with m_syncing stopping the echo. It also carries the header state across
 * resets, fits columns to the viewport in proportion to their designed widths, and turns the
 * filter cells into a data-set filter. TGridFooter repaints whenever the header's sections move,
 * resize or scroll, so its panels stay under their columns.
 */
#include "framework/DBGrid.h"

#include "framework/BaseForm.h"
#include "framework/FilterHeader.h"

#include "framework/OvComponents.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

// --- model -------------------------------------------------------------------------------------

TDataSetModel::TDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

// The whole switch runs inside one model reset, so a view never sees the new data set through the
// old bindings.
void TDataSetModel::SetDataSet(TOvDataSet *dataSet) {
  beginResetModel();
  // Drops the old data set's connections; otherwise its signals would keep driving this model.
  if (m_dataSet) disconnect(m_dataSet, nullptr, this, nullptr);
  m_dataSet = dataSet;
  if (dataSet) {
    connect(dataSet, &TOvDataSet::aboutToReset, this, [this] { beginResetModel(); });
    // Rebinds only after the data set's reset, because field positions may have changed with the
    // new rows.
    connect(dataSet, &TOvDataSet::resetDone, this, [this] {
      bind();
      endResetModel();
    });
    connect(dataSet, &TOvDataSet::rowChanged, this, [this](int row) {
      emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // The data set reports rows after the fact; the view only needs the count to follow.
    connect(dataSet, &TOvDataSet::rowInserted, this, [this](int row) {
      beginInsertRows({}, row, row);
      endInsertRows();
    });
    connect(dataSet, &TOvDataSet::rowRemoved, this, [this](int row) {
      beginRemoveRows({}, row, row);
      endRemoveRows();
    });
    connect(dataSet, &TOvDataSet::rowsAppended, this, [this](int first, int last) {
      beginInsertRows({}, first, last);
      endInsertRows();
    });
  }
  // This also binds with a null data set: the designed columns stay, with every field index -1 and
  // empty cells.
  bind();
  endResetModel();
}

void TDataSetModel::SetColumns(const QVector<TGridColumn> &columns) {
  beginResetModel();
  m_designed = columns;
  bind();
  endResetModel();
}

// m_columns is the designed list, or, when nothing is designed, one visible 80-pixel column per
// field. Each binding caches the field's index (-1 when the name is not found), its display format
// and the alignment: the designed one, else right for integer and float fields and left for other
// fields. An unbound column without a designed alignment keeps none.
void TDataSetModel::bind() {
  m_columns = m_designed;
  if (m_columns.isEmpty() && m_dataSet)
    for (const TFieldDef &f : m_dataSet->Fields()) m_columns.append(TGridColumn{f.name, f.name, 80, {}, true});
  m_bindings.clear();
  for (const TGridColumn &c : m_columns) {
    TBinding b;
    b.field = m_dataSet ? m_dataSet->FieldIndex(c.FieldName) : -1;
    if (b.field >= 0) b.format = FieldDisplayFormat(m_dataSet, b.field);
    b.alignment = c.Alignment;
    if (!b.alignment && b.field >= 0) {
      const NFieldKind kind = m_dataSet->Field(b.field).kind;
      b.alignment = kind == NFieldKind::fkInteger || kind == NFieldKind::fkFloat ? Qt::AlignRight : Qt::AlignLeft;
    }
    m_bindings.append(b);
  }
}

QString TDataSetModel::ColumnFieldName(int column) const {
  return column >= 0 && column < m_columns.size() ? m_columns[column].FieldName : QString();
}

int TDataSetModel::FieldIndex(int column) const {
  return column >= 0 && column < m_bindings.size() ? m_bindings[column].field : -1;
}

int TDataSetModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant TDataSetModel::data(const QModelIndex &index, int role) const {
  if (!m_dataSet || !index.isValid() || index.column() >= m_bindings.size()) return {};
  const TBinding &b = m_bindings[index.column()];
  const bool checkBox = m_columns[index.column()].CheckBox;
  switch (role) {
  case Qt::DisplayRole:
    // A check-box column shows only the box, never the value as text.
    if (checkBox) return {};
    return b.field < 0 ? QString() : FormatFieldValue(m_dataSet->Value(index.row(), b.field), b.format);
  case Qt::CheckStateRole:
    if (!checkBox || b.field < 0) return {};
    // For example, 1 gives Checked and 0 gives Unchecked; a null value converts to 0 and is also
    // Unchecked.
    return m_dataSet->Value(index.row(), b.field).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
  case Qt::EditRole:
    // The editor starts from the stored value, not from the formatted display text.
    return b.field < 0 ? QVariant() : m_dataSet->Value(index.row(), b.field);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(b.alignment | Qt::AlignVCenter);
  default:
    return {};
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
  if (role == Qt::DisplayRole) {
    const TGridColumn &c = m_columns[section];
    return c.Title.isEmpty() ? c.FieldName : c.Title;
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
  return {};
}

void TDataSetModel::SetEditable(const QStringList &fields, TCommit commit) {
  m_editable = fields;
  m_commit = std::move(commit);
}

bool TDataSetModel::IsEditable(int column) const {
  // A column is editable only when a commit is set and its field is listed.
  return m_commit && m_editable.contains(ColumnFieldName(column), Qt::CaseInsensitive);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return IsEditable(index.column()) ? f | Qt::ItemIsEditable : f;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !IsEditable(index.column())) return false;
  // The commit re-reads the data set, which resets this model: it runs once the editor has closed,
  // or earlier when the grid asks (CommitEdit).
  m_typed.append({index.row(), ColumnFieldName(index.column()), value});
  // Returning true lets the view close its editor normally. The queued call runs the commit after
  // the delegate has finished with the editor, because the commit's reset would otherwise destroy
  // the editor while it is still in use.
  QMetaObject::invokeMethod(this, [this] { ApplyCommits(); }, Qt::QueuedConnection);
  return true;
}

// Values are committed in the order they were typed. When no commit is set, the queued values are
// dropped. Each commit runs under RunGuarded, so a failure ends only that value; the rest still
// run, and the result is false if any one failed. A queued call that arrives after CommitEdit has
// emptied the list returns true without doing anything.
bool TDataSetModel::ApplyCommits() {
  bool accepted = true;
  while (!m_typed.isEmpty()) {
    const TTyped typed = m_typed.takeFirst();
    if (!m_commit) continue;
    bool done = false;
    RunGuarded([&] {
      m_commit(typed.row, typed.field, typed.value);
      done = true;
    });
    accepted = accepted && done;
  }
  return accepted;
}

// --- grid --------------------------------------------------------------------------------------

namespace {

// The row indicator: a narrow column left of the rows with a marker at the current row.
class TIndicatorHeader : public QHeaderView {
public:
  explicit TIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultSectionSize(17);
    setMinimumSectionSize(17);
    setFixedWidth(12);
    setHighlightSections(false);
  }

protected:
  // Draws the button face with its right and bottom edges. Only the current row gets the marker: a
  // right-pointing triangle 5 wide and 8 high, centred in the section.
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // The grid constructor creates this header with the grid as its parent, so the cast holds.
    auto *view = static_cast<QTableView *>(parentWidget());
    if (view->currentIndex().row() != logicalIndex) return;
    QPainterPath arrow;
    const QPointF c = QRectF(rect).center();
    arrow.moveTo(c.x() - 2.5, c.y() - 4);
    arrow.lineTo(c.x() + 2.5, c.y());
    arrow.lineTo(c.x() - 2.5, c.y() + 4);
    arrow.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, palette().color(QPalette::WindowText));
  }
  // The size is fixed, so row numbers are never measured for the header.
  QSize sectionSizeFromContents(int) const override { return QSize(12, 17); }
};

}  // namespace

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_model(new TDataSetModel(this)) {
  setProperty("dataGrid", true);  // the main window turns the mouse wheel over it into row moves
  setVerticalHeader(new TIndicatorHeader(this));
  setHorizontalHeader(new TFilterHeader(this));
  setModel(m_model);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid is read-only until SetEditable changes the edit triggers.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  // Tab leaves the grid for the window's next control instead of moving between cells.
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QHeaderView *h = horizontalHeader();
  h->setSectionsMovable(true);
  h->setSectionResizeMode(QHeaderView::Interactive);
  h->setHighlightSections(false);
  h->setSectionsClickable(true);
  h->setMinimumSectionSize(20);
  QFont bold = h->font();
  bold.setBold(true);
  h->setFont(bold);
  connect(h, &QHeaderView::sectionClicked, this, &TDBGrid::titleClicked);
  connect(h, &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
    // A user's resize becomes the column's new design width, so later fits keep it. m_fitting
    // ignores resizes made by FitColumns and restoreState.
    if (!m_fitting && column < m_designWidths.size()) m_designWidths[column] = newSize;
  });
  // Column widths and order survive every refresh of the rows.
  connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // The saved state holds the columns' widths, visual order and hidden flags.
    m_headerState = horizontalHeader()->saveState();
    m_resetColumn = currentIndex().column();
    const QWidget *focus = QApplication::focusWidget();
    m_resetFocused = focus && (focus == this || isAncestorOf(focus));
  });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
    // The same column count is taken to mean the same columns, so the saved state is restored. A
    // different count rebuilds the layout: for example, 3 columns before and 5 after take the
    // designed widths and visibility again and are fitted.
    if (m_designWidths.size() == m_model->columnCount()) {
      m_fitting = true;
      horizontalHeader()->restoreState(m_headerState);
      m_fitting = false;
    } else {
      m_designWidths.clear();
      for (const TGridColumn &c : m_model->Columns()) m_designWidths.append(c.Width);
      for (int i = 0; i < m_model->Columns().size(); ++i) setColumnHidden(i, !m_model->Columns()[i].Visible);
      FitColumns();
    }
    // The reset cleared the current index, so it is set again from the data set's record.
    syncCurrentRow();
    // The reset closed any cell editor, and the focus left with it for the window's next control.
    if (m_resetFocused && !hasFocus()) setFocus();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &current) { onCurrentRowChanged(current); });
}

void TDBGrid::SetDataSet(TOvDataSet *dataSet) {
  // Only this grid's connections to the old data set are removed; those the model holds are
  // handled in m_model->SetDataSet.
  if (TOvDataSet *old = m_model->DataSet()) disconnect(old, nullptr, this, nullptr);
  m_model->SetDataSet(dataSet);
  if (dataSet) connect(dataSet, &TOvDataSet::currentChanged, this, [this] { syncCurrentRow(); });
}

void TDBGrid::SetEditable(const QStringList &fields, TDataSetModel::TCommit commit) {
  m_model->SetEditable(fields, std::move(commit));
  // Cells become current one at a time. Typing starts an edit, and so does a click on a cell that
  // is already selected.
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

bool TDBGrid::CommitEdit() {
  QWidget *editor = QApplication::focusWidget();
  // The focused widget is taken as the editor. When nothing is being edited, or the focus is
  // outside the grid, nothing is pending.
  if (state() != QAbstractItemView::EditingState || !editor || editor == this || !isAncestorOf(editor)) return true;
  // commitData runs setData, which only queues the value; ApplyCommits then runs it at once
  // instead of in the event loop.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return m_model->ApplyCommits();
}

void TDBGrid::SetColumns(const QVector<TGridColumn> &columns) { m_model->SetColumns(columns); }

int TDBGrid::ColumnOfField(const QString &fieldName) const {
  for (int c = 0; c < m_model->columnCount(); ++c)
    if (m_model->ColumnFieldName(c).compare(fieldName, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

void TDBGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= m_model->columnCount()) return;
  setColumnWidth(column, width);
}

void TDBGrid::FitColumns() {
  const int count = m_model->columnCount();
  // Nothing is fitted until the first reset has recorded design widths for every column, nor while
  // the viewport has no width.
  if (count == 0 || m_designWidths.size() != count) return;
  int total = 0;
  for (int c = 0; c < count; ++c)
    if (!isColumnHidden(c)) total += m_designWidths[c];
  const int available = viewport()->width();
  if (total <= 0 || available <= 0) return;
  m_fitting = true;
  int used = 0, last = -1;
  for (int c = 0; c < count; ++c) {
    if (isColumnHidden(c)) continue;
    // Each visible column gets its design width scaled by available/total, but at least 20. Hidden
    // columns keep their widths.
    const int w = std::max(20, m_designWidths[c] * available / total);
    setColumnWidth(c, w);
    used += w;
    last = c;
  }
  // Integer division leaves a remainder, so the last visible column takes the difference. For
  // example, designs 80 and 120 (total 200) in 301 pixels give 120 and 180 (used 300), and the
  // last column becomes 181.
  if (last >= 0 && used != available) setColumnWidth(last, std::max(20, columnWidth(last) + available - used));
  m_fitting = false;
}

void TDBGrid::resizeEvent(QResizeEvent *event) {
  QTableView::resizeEvent(event);
  FitColumns();
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event) {
  QTableView::mouseDoubleClickEvent(event);
  // The signal fires only when the double click lands on a cell, not on the empty area below the
  // rows.
  if (indexAt(event->position().toPoint()).isValid()) emit rowDoubleClicked();
}

void TDBGrid::keyPressEvent(QKeyEvent *event) {
  const QModelIndex at = currentIndex();
  // Plain Space on a check-box column, outside an edit, is swallowed, so the view neither starts
  // an edit nor changes the selection.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && at.isValid() &&
      state() != QAbstractItemView::EditingState && m_model->Columns().value(at.column()).CheckBox) {
    emit checkBoxSpace(at);
    return;
  }
  QTableView::keyPressEvent(event);
}

// The constructor installs a TFilterHeader, so the cast holds.
TFilterHeader *TDBGrid::TitleRow() const { return static_cast<TFilterHeader *>(horizontalHeader()); }

void TDBGrid::SetFilterCells(bool on) {
  TFilterHeader *title = TitleRow();
  if (on && !title->FilterCells())
    connect(title, &TFilterHeader::filterChanged, this, &TDBGrid::applyFilterCells, Qt::UniqueConnection);
  title->SetFilterCells(on);
}

void TDBGrid::applyFilterCells() {
  TOvDataSet *ds = m_model->DataSet();
  if (!ds) return;
  struct TCellFilter {
    QString field, format, text;  // text case-folded
  };
  QVector<TCellFilter> filters;
  const QStringList texts = TitleRow()->FilterTexts();
  for (int c = 0; c < texts.size(); ++c) {
    const int field = ds->FieldIndex(m_model->ColumnFieldName(c));
    // Empty cells and columns without a field add no condition.
    if (texts[c].isEmpty() || field < 0) continue;
    filters.append({ds->Field(field).name, FieldDisplayFormat(ds, field), texts[c].toCaseFolded()});
  }
  // Texts that only grew (or cells newly typed in) narrow the rows: only the visible ones are
  // checked again.
  QHash<QString, QString> typed;
  for (const TCellFilter &f : filters) typed.insert(f.field, f.text);
  bool narrows = true;
  for (auto it = m_cellTexts.cbegin(); it != m_cellTexts.cend() && narrows; ++it)
    narrows = typed.value(it.key()).contains(it.value());
  m_cellTexts = typed;
  if (filters.isEmpty()) {
    // With every cell empty, only the grid's share of the data set's filter is cleared; the
    // window's own search stays.
    ds->SetFilter({}, TOvDataSet::fsGrid);
    return;
  }
  // The filter belongs to the data set, so it may refer to it; fields are found by name because
  // the rows may be fetched again with other columns.
  // Each cell's column is looked up again only when the rows no longer have it where it was.
  ds->SetFilter([ds, filters, columns = QVector<int>(filters.size(), -1)](
                    const TRowValues &row, const TOvDataSet::TFilterText &) mutable {
    for (int i = 0; i < filters.size(); ++i) {
      const TCellFilter &f = filters[i];
      int &field = columns[i];
      // The cached index is trusted only while that position still holds the field of the same
      // name.
      if (field < 0 || field >= ds->FieldCount() || ds->Field(field).name != f.field) field = ds->FieldIndex(f.field);
      const QString text = field < 0 ? QString() : FormatFieldValue(row.value(field), f.format);
      if (!text.contains(f.text, Qt::CaseInsensitive)) return false;
    }
    return true;
  }, TOvDataSet::fsGrid, narrows ? TOvDataSet::fcNarrows : TOvDataSet::fcAny);
}

void TDBGrid::SetEmptyText(const QString &text) {
  m_emptyText = text;
  viewport()->update();
}

void TDBGrid::paintEvent(QPaintEvent *event) {
  QTableView::paintEvent(event);
  // The notice is drawn on top of the normal painting, and only while the grid has no rows.
  if (m_emptyText.isEmpty() || m_model->rowCount() > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
}

void TDBGrid::syncCurrentRow() {
  TOvDataSet *ds = m_model->DataSet();
  // m_syncing stops the grid's own current-row change from moving the data set back.
  if (!ds || m_syncing) return;
  const int row = ds->RecNo();
  const QModelIndex current = currentIndex();
  // With no current record (RecNo < 0), the selection is cleared and nothing is current.
  if (row < 0) {
    if (current.isValid()) {
      m_syncing = true;
      selectionModel()->clear();
      m_syncing = false;
    }
    return;
  }
  if (current.isValid() && current.row() == row) return;
  m_syncing = true;
  int column = current.isValid() ? current.column() : m_resetColumn;
  // The column falls back to the current one, then to the one from before the reset, then to the
  // leftmost visual column, and finally to 0 when the header has no sections (-1).
  if (column < 0 || column >= m_model->columnCount()) column = horizontalHeader()->logicalIndex(0);
  if (column < 0) column = 0;
  setCurrentIndex(m_model->index(row, column));
  m_syncing = false;
  // The indicator is repainted because the marked row changed.
  verticalHeader()->viewport()->update();
}

void TDBGrid::onCurrentRowChanged(const QModelIndex &current) {
  // The marker is repainted even during a sync, which returns just below.
  verticalHeader()->viewport()->update();
  TOvDataSet *ds = m_model->DataSet();
  if (m_syncing || !ds || !current.isValid()) return;
  m_syncing = true;
  ds->MoveTo(current.row());
  m_syncing = false;
}

// --- footer ------------------------------------------------------------------------------------

TGridFooter::TGridFooter(TDBGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid) {
  setObjectName("ftrDaftar");
  QFont f = font();
  f.setBold(true);
  setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  setPalette(p);
  QHeaderView *h = grid->horizontalHeader();
  // Each header change repaints the footer, so the panels follow the columns' sizes, order and
  // scrolling.
  auto repaint = [this] { update(); };
  connect(h, &QHeaderView::sectionResized, this, repaint);
  connect(h, &QHeaderView::sectionMoved, this, repaint);
  connect(h, &QHeaderView::geometriesChanged, this, repaint);
  connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void TGridFooter::SetSimple(bool simple) {
  m_simple = simple;
  update();
}

void TGridFooter::SetSimpleText(const QString &text) {
  m_simpleText = text;
  update();
}

void TGridFooter::SetPanel(int column, const QString &text, Qt::Alignment alignment) {
  // Setting a column's panel again replaces the earlier one.
  m_panels[column] = TPanel{text, alignment};
  update();
}

QString TGridFooter::PanelText(int column) const { return m_panels.value(column).text; }

void TGridFooter::ClearPanels() {
  m_panels.clear();
  update();
}

// The height fits one line of the bold font plus a margin; the width is only nominal.
QSize TGridFooter::sizeHint() const { return QSize(100, fontMetrics().height() + 8); }

void TGridFooter::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(rect().topLeft(), rect().topRight());
  p.setPen(palette().color(QPalette::WindowText));
  if (m_simple) {
    p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_simpleText);
    return;
  }
  QHeaderView *h = m_grid->horizontalHeader();
  // This is the left edge of the grid's viewport in footer coordinates. mapTo needs the footer's
  // parent to be an ancestor of the grid.
  const int origin = m_grid->mapTo(parentWidget(), m_grid->viewport()->geometry().topLeft()).x() - x();
  for (auto it = m_panels.constBegin(); it != m_panels.constEnd(); ++it) {
    const int column = it.key();
    // Panels for columns that the header lacks or hides are not drawn.
    if (column >= h->count() || h->isSectionHidden(column)) continue;
    // sectionViewportPosition already allows for moved sections and scrolling. For example, a
    // viewport edge at 12 and a section at 100 put the panel at 112.
    const QRect cell(origin + h->sectionViewportPosition(column), 2, h->sectionSize(column), height() - 4);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(cell.adjusted(4, 0, -4, 0), int(it->alignment | Qt::AlignVCenter), it->text);
  }
}
