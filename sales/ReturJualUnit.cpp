#include "sales/ReturJualUnit.h"

#include "documents/ReturJualDoc.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "sales/CariJualUnit.h"

namespace {

TReturnWindowDef returJualDef() {
  TReturnWindowDef d;
  d.formName = "frmReturJual";
  d.caption = "Retur Jual";
  d.size = {810, 540};
  d.groupCaption = "Data Retur Penjualan  ";
  d.parentEdit = "edtNoNota";
  d.parentLabel = "No. Nota Jual";
  d.parentButton = "btnCariNoNota";
  d.parentDate = "dtpTglJual";
  d.parentDateLabel = "Tanggal Jual";
  d.dateFormat = "dd MMMM yyyy";
  d.gudangLabel = "Gudang Retur";
  d.gudangButton = "btnCariGudangRetur";
  d.partyEdit = "edtPelanggan";
  d.partyLabel = "Pelanggan";
  d.columns = {{"kodebarang", "Kode", 90},         {"namabarang", "Nama Produk", 200},
               {"qty", "Qty Retur", 70},          {"qtyterjual", "Terjual", 65},
               {"qtydiretur", "Sudah Diretur", 80}, {"qtyjual", "Sisa", 65},
               {"satuan", "Satuan", 60},           {"memo", "Memo", 120}};
  d.parentRequired = "No.Nota Penjualan";
  d.parentCaption = "Nomor Nota Penjualan";
  d.newDocument = [] { return std::make_unique<TReturJualDoc>(); };
  d.searchParent = [](const QString &keyword) { return CariJual(keyword).nonota; };
  d.karyawan = KaryawanChoice;
  d.gudang = GudangChoice;
  d.userKaryawan = UserKaryawan;
  return d;  // an item is typed: the sale's items are listed already
}

}  // namespace

TfrmReturJual::TfrmReturJual(QObject *owner, QWidget *parent) : TfrmReturnEntry(returJualDef(), owner, parent) {}

void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved) {
  ShowReturnWindow<TfrmReturJual>(noreturjual, nonota, onSaved);
}
