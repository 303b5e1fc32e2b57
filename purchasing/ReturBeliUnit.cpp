#include "purchasing/ReturBeliUnit.h"

#include "documents/ReturBeliDoc.h"
#include "master/CariBarangUnit.h"
#include "master/KaryawanUnit.h"
#include "purchasing/CariBeliUnit.h"

namespace {

// The item search over the invoice's lines, with their purchase price and quantity in the price
// and stock columns: its code, or empty when cancelled.
QString cariBarangFaktur(const QString &nofaktur) { return CariBarang({}, {.nofakturBeli = nofaktur}).kodebarang; }

TReturnWindowDef returBeliDef() {
  TReturnWindowDef d;
  d.window = {"frmReturBeli", "Retur Beli", "Data Retur Pembelian  ", {790, 525}, "dd/MM/yyyy"};
  d.parent = {"edtNoFaktur", "No. Faktur Beli", "btnCariNoFaktur", "dtpTglBeli", "Tanggal Beli", "No.Nota Pembelian",
              "Nomor Faktur Pembelian"};
  d.places = {"Gudang", {}, "edtSupplier", "Supplier"};  // the invoice's warehouse: no search of its own
  d.columns = {{"kodebarang", "Kode", 100}, {"namabarang", "Nama Produk", 240}, {"qty", "Qty Retur", 80},
               {"qtybeli", "Qty Beli", 80}, {"satuan", "Satuan", 80}, {"memo", "Memo", 160}};
  d.newDocument = [] { return std::make_unique<TReturBeliDoc>(); };
  d.searchParent = [](const QString &keyword) { return CariBeli(keyword).nofaktur; };
  d.lookups = {KaryawanChoice, {}, UserKaryawan};
  d.searchItem = cariBarangFaktur;
  return d;
}

}  // namespace

TfrmReturBeli::TfrmReturBeli(QObject *owner, QWidget *parent) : TfrmReturnEntry(returBeliDef(), owner, parent) {}

void ShowReturBeli(const QString &noreturbeli, const QString &nofaktur, const std::function<void()> &onSaved) {
  ShowReturnWindow<TfrmReturBeli>(noreturbeli, nofaktur, onSaved);
}
