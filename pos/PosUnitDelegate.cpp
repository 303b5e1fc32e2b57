/*
 * Lets the cashier change a till line's unit, either by picking from a combo box or by stepping to
 * the next unit. The combo box is filled from the form's unit query for the item on the current
 * record of qryTemp. Each entry carries the unit's conversion id and its jumlahasli as item data.
 * The model and index arguments go unused: the current unit is read from qryTemp, and every change
 * goes through the form's ChangeUnit.
 */
#include "pos/PosUnitDelegate.h"

#include "data/OvDBModule.h"
#include "framework/BaseForm.h"
#include "pos/PenjualanPOSUnit.h"

#include <QComboBox>

namespace {
// Item-data roles on the combo's entries: RoleId holds idsatuan_konv and RoleJumlahAsli holds
// jumlahasli. They start at Qt::UserRole so they do not overlap the display text.
enum { RoleId = Qt::UserRole, RoleJumlahAsli };
}

TPosUnitDelegate::TPosUnitDelegate(TfrmPenjualanPOS *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

QWidget *TPosUnitDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const {
  auto *box = new QComboBox(parent);
  box->setObjectName("cbxSatuan");
  RunGuarded([&] {
    auto units = OpenQuery(m_form->SatuanSQL(m_form->qryTemp->AsString("kodebarang")));
    for (units->First(); !units->Eof(); units->Next()) {
      box->addItem(units->AsString("satuan"));
      // The entry just added is at count() - 1, so both roles attach to the same row as its unit
      // name.
      box->setItemData(box->count() - 1, units->Value("idsatuan_konv"), RoleId);
      box->setItemData(box->count() - 1, units->AsFloat("jumlahasli"), RoleJumlahAsli);
    }
  });
  return box;
}

void TPosUnitDelegate::setEditorData(QWidget *editor, const QModelIndex &) const {
  auto *box = static_cast<QComboBox *>(editor);
  const int at = box->findData(m_form->qryTemp->Value("idsatuan"), RoleId);
  // findData gives -1 when the line's unit is not in the list; std::max turns that into 0, the
  // first entry.
  box->setCurrentIndex(std::max(at, 0));
  box->showPopup();
}

void TPosUnitDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const {
  auto *box = static_cast<QComboBox *>(editor);
  // Nothing is passed on when no entry is selected or the same unit is chosen again, so ChangeUnit
  // runs only for a real change.
  if (box->currentIndex() < 0 || box->currentData(RoleId) == m_form->qryTemp->Value("idsatuan")) return;
  // The values are copied out so that the queued lambda, which captures them by value, does not
  // read the editor later.
  const QVariant id = box->currentData(RoleId);
  const QString name = box->currentText();
  const double jumlahasli = box->currentData(RoleJumlahAsli).toDouble();
  // The grid is re-read by the change; run it after the editor has closed.
  QMetaObject::invokeMethod(m_form, [form = m_form, id, name, jumlahasli] {
    RunGuarded([&] { form->ChangeUnit(id, name, jumlahasli); });
  }, Qt::QueuedConnection);
}

void TPosUnitDelegate::StepUnit() {
  if (m_form->qryTemp->IsEmpty()) return;
  auto units = OpenQuery(m_form->SatuanSQL(m_form->qryTemp->AsString("kodebarang")));
  // With fewer than two units there is nothing to step to.
  if (units->RecordCount() < 2) return;
  int at = 0;
  for (int i = 0; i < units->RecordCount(); ++i)
    if (units->Value(i, "idsatuan_konv") == m_form->qryTemp->Value("idsatuan")) at = i;
  // The step wraps around: with 3 units and the current one at row 2, next = 3 % 3 = 0, the first
  // unit.
  const int next = (at + 1) % units->RecordCount();
  m_form->ChangeUnit(units->Value(next, "idsatuan_konv"), units->Value(next, "satuan").toString(),
                     units->Value(next, "jumlahasli").toDouble());
}
