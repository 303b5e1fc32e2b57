#include "purchasing/DataBeliUnit.h"

#include "framework/ButtonImages.h"
#include "framework/ListWindows.h"
#include "master/CetakLabelUnit.h"
#include "purchasing/BeliBarangUnit.h"
#include "purchasing/ReturBeliUnit.h"

#include <QAction>

namespace {

TInvoiceListDef dataBeliDef() {
  TInvoiceListDef def = BeliListDef();
  def.list.open = ShowBeliBarang;
  def.openReturn = [](const QString &nofaktur, const std::function<void()> &onSaved) {
    ShowReturBeli({}, nofaktur, onSaved);
  };
  // Barcode labels of the goods received.
  def.commands = {{"_Label", "Cetak &Label", "btnLabel", biPrint, [](TfrmDataDtlOpt &list) {
                     if (list.CurrentNumber().isEmpty()) return;
                     ShowCetakLabel(PurchaseLabelItems(list.CurrentNumber()), true, &list);
                   }}};
  return def;
}

}  // namespace

TfrmDataBeli::TfrmDataBeli(QObject *owner, QWidget *parent) : TfrmInvoiceList(dataBeliDef(), owner, parent) {}

void ShowDataBeli() {
  ShowListWindow<TfrmDataBeli>(mnPembelianBarang, [](TfrmDataBeli *f) { f->_Filter->trigger(); });
}
