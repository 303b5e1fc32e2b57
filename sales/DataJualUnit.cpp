#include "sales/DataJualUnit.h"

#include "framework/ListWindows.h"
#include "sales/JualBarangUnit.h"
#include "sales/ReturJualUnit.h"

#include <QAction>

namespace {

TInvoiceListDef dataJualDef() {
  TInvoiceListDef def = JualListDef();
  def.list.open = ShowJualBarang;
  def.openReturn = [](const QString &nonota, const std::function<void()> &onSaved) {
    ShowReturJual({}, nonota, onSaved);
  };
  return def;
}

}  // namespace

TfrmDataJual::TfrmDataJual(QObject *owner, QWidget *parent) : TfrmInvoiceList(dataJualDef(), owner, parent) {}

void ShowDataJual() {
  ShowListWindow<TfrmDataJual>(mnPenjualanBarang, [](TfrmDataJual *f) { f->_Filter->trigger(); });
}
