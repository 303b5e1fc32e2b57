#include "sales/JualBarangUnit.h"

#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "framework/KindOpeners.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/PelangganUnit.h"
#include "master/TerminUnit.h"
#include "sales/DataJualUnit.h"

namespace {

TInvoiceWindowDef jualBarangDef() {
  TInvoiceWindowDef d;
  d.window = {"frmJualBarang", "Penjualan", {794, 508}, "Data Penjualan  ", "Data Pelanggan  ",
              "dtpTglJual", "Tanggal Jual", "rgb(241,236,61)"};  // yellow
  d.party = {"edtPelanggan", "Pelanggan", "btnCariPelanggan"};
  d.columns = {{"kodebarang", "Kode", 80},     {"namabarang", "Nama Produk", 150}, {"qtyada", "Tersedia", 55},
               {"qty", "Qty", 45},             {"satuan", "Satuan", 50},           {"hargajual", "Harga Jual", 75},
               {"diskpersen", "Diskon\n%", 45}, {"disknilai", "Diskon\nNominal", 60},
               {"disktotal", "Diskon\nTotal", 60}, {"subtotal", "Subtotal", 80}, {"memo", "Memo", 80}};
  // "Tersedia" and "Subtotal" follow from the item and the line: read-only.
  d.editable = {"kodebarang", "qty", "satuan", "hargajual", "diskpersen", "memo"};
  // The unit of a line: its key and name change; quantity and price stay as typed.
  d.unitColumn = 4;
  d.newDocument = [] { return std::make_unique<TJualDoc>(); };
  d.searchParty = [](const QString &keyword) -> TInvoiceParty {
    const TDataPelanggan p = CariPelanggan(keyword);
    return {p.idpelanggan, p.nama, p.alamat, p.telp, p.idharga};
  };
  d.lookups = {KaryawanChoice, GudangChoice, CariTermin, UserKaryawan};
  return d;
}

}  // namespace

TfrmJualBarang::TfrmJualBarang(QObject *owner, QWidget *parent) : TfrmInvoiceEntry(jualBarangDef(), owner, parent) {
  // Enter walks code, stock, quantity, unit, price and discount, then on to the next line's code;
  // from the memo back to the line's own code.
  SetEnterMoves({{"kodebarang", {"qtyada"}},     {"namabarang", {"qtyada"}},       {"qtyada", {"qty"}},
                 {"qty", {"satuan"}},            {"satuan", {"hargajual"}},        {"hargajual", {"diskpersen"}},
                 {"diskpersen", {"kodebarang", true}}, {"disknilai", {"kodebarang", true}},
                 {"disktotal", {"kodebarang", true}},  {"subtotal", {"kodebarang", true}},
                 {"memo", {"kodebarang"}}});
}

void TfrmJualBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  CheckRequired(edtPihak, "Pelanggan");
  // Only the chosen warehouse's items at the customer's price level, with stock above zero.
  const TDataBarang b =
      keyword.isEmpty()
        ? CariBarang({}, {.idgudang = edtPenyimpanan.key.toInt(), .idharga = PriceLevel.toInt(), .inStock = true})
                        : GetBarang(keyword, edtPenyimpanan.key.toInt(), PriceLevel.toInt());
  if (keyword.isEmpty() && b.kodebarang.isEmpty()) Abort();  // search cancelled
  if (b.kodebarang.isEmpty() || b.idgudang.toInt() != edtPenyimpanan.key.toInt() || b.totalstok <= 0) {
    RefuseItem();
  }
  Document().SetItem(lineKey, {b.kodebarang, b.nama, b.idsatuan, b.satuan, b.hargajual, b.totalstok});
}

void ShowJualBarang(const QString &nonota, const std::function<void()> &onSaved) {
  ShowDocumentWindow<TfrmJualBarang>(nonota, onSaved);
}

KIND_OPENERS(dkJual, ShowDataJual, ShowJualBarang);
