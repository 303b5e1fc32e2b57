/*
 * Supplies the unit column's combo-box editor. ItemUnits reads an item's units with ItemUnitsSQL,
 * and createEditor fills the box, keeping each unit's id and base quantity as item data.
 * setEditorData selects the line's current unit and opens the list. setModelData hands a changed
 * unit to the window's callback later. StepUnit moves a line to its next unit without an editor.
 */
#include "framework/UnitDelegate.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "framework/BaseForm.h"

#include <QComboBox>

namespace {
// Item-data roles on each combo entry: the unit id, then its count of base units.
enum { RoleId = Qt::UserRole, RoleJumlahAsli };
}

QString ItemUnitsSQL(const QString &kodebarang) {
  const QString k = QuoteText(kodebarang);
  // The first SELECT lists the item's conversion units other than its base unit; the UNION adds
  // the base unit itself with 1 as its conversion.
  return "SELECT bs.*,s.satuan\nFROM barang_satuan bs\nLEFT JOIN satuan s ON s.idsatuan=bs.idsatuan_konv\n"
         "WHERE bs.kodebarang= " + k + "\nAND (bs.idsatuan_konv<>(SELECT idsatuan FROM barang WHERE kodebarang= " + k +
         "))\nUNION\nSELECT b.kodebarang,1,b.idsatuan,1,b.idsatuan,s.satuan\nFROM barang b\n"
         "LEFT JOIN satuan s ON s.idsatuan=b.idsatuan\nWHERE b.kodebarang= " + k;
}

QVector<TUnitChoice> ItemUnits(const QString &kodebarang) {
  QVector<TUnitChoice> units;
  // An empty code returns no units without a query.
  if (kodebarang.isEmpty()) return units;
  // Columns are read by position: 2 is the unit id, 5 its name and 3 the base units, as in the
  // second SELECT where they are b.idsatuan, s.satuan and 1.
  for (const auto &row : OvDB->Fetch(ItemUnitsSQL(kodebarang)).rows)
    units.push_back({row[2], row[5].toString(), row[3].toDouble()});
  return units;
}

TUnitDelegate::TUnitDelegate(TItemOfRow item, TCurrentUnit current, TChoose choose, QObject *parent)
  : QStyledItemDelegate(parent), m_item(std::move(item)), m_current(std::move(current)), m_choose(std::move(choose)) {}

QWidget *TUnitDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const {
  auto *box = new QComboBox(parent);
  box->setObjectName("cbxSatuan");
  // When the query fails inside RunGuarded, the box is still returned, holding the entries added
  // up to then.
  RunGuarded([&] {
    for (const TUnitChoice &u : ItemUnits(m_item(index.row()))) {
      box->addItem(u.satuan);
      box->setItemData(box->count() - 1, u.idsatuan, RoleId);
      box->setItemData(box->count() - 1, u.jumlahasli, RoleJumlahAsli);
    }
  });
  return box;
}

void TUnitDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  auto *box = static_cast<QComboBox *>(editor);
  // A current unit not in the list (findData gives -1) selects the first entry.
  box->setCurrentIndex(std::max(box->findData(m_current(index.row()), RoleId), 0));
  box->showPopup();
}

void TUnitDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const {
  auto *box = static_cast<QComboBox *>(editor);
  // Nothing is sent when no entry is chosen or the unit is unchanged.
  if (box->currentIndex() < 0 || box->currentData(RoleId) == m_current(index.row())) return;
  const TUnitChoice unit{box->currentData(RoleId), box->currentText(), box->currentData(RoleJumlahAsli).toDouble()};
  const int row = index.row();
  // The window re-reads its lines; that happens once the editor has closed.
  QMetaObject::invokeMethod(const_cast<TUnitDelegate *>(this), [this, row, unit] {
    RunGuarded([&] { m_choose(row, unit); });
  }, Qt::QueuedConnection);
}

void TUnitDelegate::StepUnit(int row) {
  const QVector<TUnitChoice> units = ItemUnits(m_item(row));
  // With fewer than two units there is nothing to step to. With A, B, C and current C, at = 2 and
  // (2 + 1) % 3 = 0 gives A; an unknown current counts as the first and moves to B.
  if (units.size() < 2) return;
  int at = 0;
  for (int i = 0; i < units.size(); ++i)
    if (units[i].idsatuan == m_current(row)) at = i;
  m_choose(row, units[(at + 1) % units.size()]);
}
