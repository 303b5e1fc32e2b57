#pragma once
// The unit column of a line grid: a drop-down of the line item's units (its conversion units and
// its base unit as 1 to 1); the unit chosen, or the next one on a double click, goes to the window.

#include <QStyledItemDelegate>
#include <QVariant>
#include <QVector>
#include <functional>

struct TUnitChoice {
  QVariant idsatuan;
  QString satuan;
  double jumlahasli = 1;  // base units in one of this unit
};

// The units of an item: "SELECT bs.*,s.satuan FROM barang_satuan bs ... UNION SELECT b.kodebarang,1,..."
QString ItemUnitsSQL(const QString &kodebarang);
QVector<TUnitChoice> ItemUnits(const QString &kodebarang);

class TUnitDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using TItemOfRow = std::function<QString(int row)>;
  using TCurrentUnit = std::function<QVariant(int row)>;
  using TChoose = std::function<void(int row, const TUnitChoice &unit)>;
  TUnitDelegate(TItemOfRow item, TCurrentUnit current, TChoose choose, QObject *parent);

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
  // The line in row moves to the unit after its own.
  void StepUnit(int row);

private:
  TItemOfRow m_item;
  TCurrentUnit m_current;
  TChoose m_choose;
};
