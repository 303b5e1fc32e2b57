#pragma once
// The read-only data grid of list windows: a table model over a TOvDataSet, the grid view kept on
// the data set's current row, with a row indicator, designed columns fitted to the grid's width,
// and the footer bar whose panels follow the grid's columns.

#include "data/OvDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QHash>
#include <QTableView>
#include <QVector>
#include <QWidget>
#include <functional>

struct TGridColumn {
  QString FieldName;
  QString Title;               // empty: the field name
  int Width = 80;              // designed width in pixels
  Qt::Alignment Alignment{};   // empty: right for numbers, left otherwise
  bool Visible = true;
  bool CheckBox = false;       // a flag shown as a check box (checked when not 0)
};

// Rows of the data set in its current order and filter; columns as designed, or every field when
// no columns are designed. Cells show the fields' display formats (SetFieldFormats).
class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TDataSetModel(QObject *parent = nullptr);

  void SetDataSet(TOvDataSet *dataSet);
  TOvDataSet *DataSet() const { return m_dataSet; }
  void SetColumns(const QVector<TGridColumn> &columns);
  // The columns shown: the designed ones, or one per field of the open data set.
  const QVector<TGridColumn> &Columns() const { return m_columns; }
  QString ColumnFieldName(int column) const;
  int FieldIndex(int column) const;  // -1 when the field is not in the data set

  // Lets the grid edit the listed fields (case-insensitive): a typed value is handed to commit with
  // the row and field; commit writes it where it belongs and refreshes the data set. Other fields
  // stay read-only. The grid starts editing on a typed key, Enter is left to the window.
  using TCommit = std::function<void(int row, const QString &field, const QVariant &value)>;
  void SetEditable(const QStringList &fields, TCommit commit);
  bool IsEditable(int column) const;
  // Runs the commits of values typed but not yet handed over (they otherwise run once the event
  // loop does); false when one of them refused its value and ended the user's action.
  bool ApplyCommits();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
  struct TBinding {
    int field = -1;
    QString format;
    Qt::Alignment alignment;
  };
  void bind();

  QPointer<TOvDataSet> m_dataSet;
  QVector<TGridColumn> m_designed;
  QVector<TGridColumn> m_columns;
  QVector<TBinding> m_bindings;
  QStringList m_editable;
  TCommit m_commit;
  struct TTyped {
    int row;
    QString field;
    QVariant value;
  };
  QVector<TTyped> m_typed;  // values typed, waiting for their commit
};

class TFilterHeader;

class TDBGrid : public QTableView {
  Q_OBJECT
public:
  explicit TDBGrid(QWidget *parent = nullptr);

  void SetDataSet(TOvDataSet *dataSet);
  TOvDataSet *DataSet() const { return m_model->DataSet(); }
  TDataSetModel *Model() const { return m_model; }
  void SetColumns(const QVector<TGridColumn> &columns);
  // A line grid: the listed fields are edited in place (see TDataSetModel::SetEditable), cells are
  // selected one by one, and typing into an editable cell starts editing it.
  void SetEditable(const QStringList &fields, TDataSetModel::TCommit commit);
  // Ends the edit of the current cell (its editor holds the focus) and commits the value typed at
  // once, the grid keeping the cell and the focus; false when the commit refused the value. Without
  // an edit in progress nothing happens (true).
  bool CommitEdit();
  int ColumnCount() const { return m_model->columnCount(); }
  QString ColumnFieldName(int column) const { return m_model->ColumnFieldName(column); }
  // The first column (logical index) bound to the field, case-insensitive; -1 when none.
  int ColumnOfField(const QString &fieldName) const;
  void SetColumnWidth(int column, int width);
  // Fits the visible columns to the grid's width, keeping their proportions.
  void FitColumns();
  // A notice drawn in the middle of the grid while it has no rows; empty: none.
  void SetEmptyText(const QString &text);
  // Filter cells under the column titles: the rows shown are those whose text in each column
  // (as the grid shows it; flags as 1 or 0) contains what its cell holds, ignoring case. They
  // narrow the data set together with the window's own search.
  void SetFilterCells(bool on);
  TFilterHeader *TitleRow() const;

signals:
  void titleClicked(int column);
  void rowDoubleClicked();
  // Space on a check-box cell: the keyboard's click on the box (the window decides what it does).
  void checkBoxSpace(const QModelIndex &index);

protected:
  void resizeEvent(QResizeEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void syncCurrentRow();
  void onCurrentRowChanged(const QModelIndex &current);
  void applyFilterCells();

  TDataSetModel *m_model;
  QVector<int> m_designWidths;  // by logical column
  QByteArray m_headerState;
  bool m_fitting = false;
  bool m_syncing = false;
  // Through a refresh of the rows: the current column, and whether the focus was in the grid.
  int m_resetColumn = -1;
  bool m_resetFocused = false;
  QString m_emptyText;
  QHash<QString, QString> m_cellTexts;  // the filter cells' texts in force, case-folded, by field
};

// The footer under a grid (ftrDaftar): either one text across the bar (simple mode) or one panel
// per grid column, drawn under that column wherever the user moves or sizes it.
class TGridFooter : public QWidget {
  Q_OBJECT
public:
  explicit TGridFooter(TDBGrid *grid, QWidget *parent = nullptr);

  void SetSimple(bool simple);
  bool Simple() const { return m_simple; }
  void SetSimpleText(const QString &text);
  QString SimpleText() const { return m_simpleText; }
  void SetPanel(int column, const QString &text, Qt::Alignment alignment);
  QString PanelText(int column) const;
  void ClearPanels();

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  struct TPanel {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
  };
  TDBGrid *m_grid;
  bool m_simple = true;
  QString m_simpleText;
  QMap<int, TPanel> m_panels;  // by logical column
};
