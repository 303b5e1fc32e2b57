#include "sales/ReturJualUnit.h"

#include "documents/ReturJualDoc.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "sales/CariJualUnit.h"

namespace {

TReturnWindowDef returJualDef() {
  TReturnWindowDef d;
  d.window = {"frmReturJual", "Retur Jual", "Data Retur Penjualan  ", {810, 540}, "dd MMMM yyyy"};
  d.parent = {"edtNoNota", "No. Nota Jual", "btnCariNoNota", "dtpTglJual", "Tanggal Jual", "No.Nota Penjualan",
              "Nomor Nota Penjualan"};
  d.places = {"Gudang Retur", "btnCariGudangRetur", "edtPelanggan", "Pelanggan"};
  d.columns = {{"kodebarang", "Kode", 90},         {"namabarang", "Nama Produk", 200},
               {"qty", "Qty Retur", 70},          {"qtyterjual", "Terjual", 65},
               {"qtydiretur", "Sudah Diretur", 80}, {"qtyjual", "Sisa", 65},
               {"satuan", "Satuan", 60},           {"memo", "Memo", 120}};
  d.newDocument = [] { return std::make_unique<TReturJualDoc>(); };
  d.searchParent = [](const QString &keyword) { return CariJual(keyword).nonota; };
  d.lookups = {KaryawanChoice, GudangChoice, UserKaryawan};
  return d;  // an item is typed: the sale's items are listed already
}

}  // namespace

TfrmReturJual::TfrmReturJual(QObject *owner, QWidget *parent) : TfrmReturnEntry(returJualDef(), owner, parent) {}

void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved) {
  ShowReturnWindow<TfrmReturJual>(noreturjual, nonota, onSaved);
}
