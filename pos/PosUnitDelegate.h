#pragma once
// The unit column of the till's line grid: a drop-down of the line item's units (its conversion
// units and its base unit); choosing one, or double-clicking to step to the next, changes the unit.

#include <QStyledItemDelegate>

class TfrmPenjualanPOS;

class TPosUnitDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TPosUnitDelegate(TfrmPenjualanPOS *form, QObject *parent);
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
  // The current line moves to the unit after its own in the item's list.
  void StepUnit();

private:
  TfrmPenjualanPOS *m_form;
};
