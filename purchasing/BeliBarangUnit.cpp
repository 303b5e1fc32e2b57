/*
 * Builds the purchase invoice window from a TInvoiceWindowDef: its titles and size, the supplier
 * as its party, the grid's columns and which of them can be edited, how a new TBeliDoc is made,
 * and how a supplier is searched. The window adds the item pick, which needs the supplier first,
 * and the checks run before a save. KIND_OPENERS ties the purchase kind to its list and to this
 * window.
 */
#include "purchasing/BeliBarangUnit.h"

#include "data/OvFunctions.h"
#include "documents/DocumentKinds.h"
#include "framework/KindOpeners.h"
#include "master/CariBarangUnit.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "master/SupplierUnit.h"
#include "master/TerminUnit.h"
#include "purchasing/DataBeliUnit.h"

namespace {

TInvoiceWindowDef beliBarangDef() {
  TInvoiceWindowDef d;
  d.window = {"frmBeliBarang", "Pembelian", {784, 523}, "Data Pembelian  ", "Data Supplier  ",
              "dtpTglBeli", "Tanggal Beli", "white"};
  d.party = {"edtSupplier", "Supplier", "btnCariSupplier", true, true};
  d.subtotalUnder = "pajaknominal";
  // Column positions count from 0, so the unitColumn of 3 set below is "satuan".
  d.columns = {{"kodebarang", "Kode", 65},         {"namabarang", "Nama Produk", 125},
               {"qty", "Qty", 35},                 {"satuan", "Satuan", 45},
               {"hargabeli", "Harga Beli", 70},    {"diskpersen", "Diskon\n%", 48},
               {"disknominal", "Diskon\nNominal", 55}, {"pajakpersen", "Pajak\n%", 40},
               {"pajaknominal", "Pajak\nNominal", 75}, {"subtotal", "Subtotal", 75},
               {"hargajual", "Harga Jual", 70},    {"memo", "Memo", 60}};
  d.editable = {"kodebarang", "qty", "satuan", "hargabeli", "diskpersen", "pajakpersen", "hargajual", "memo"};
  // The unit of a line: the purchase price follows it.
  d.unitColumn = 3;
  d.newDocument = [] { return std::make_unique<TBeliDoc>(); };
  // Maps the picked supplier to the party as id, name, address and phone, with the last member
  // left empty.
  d.searchParty = [](const QString &keyword) -> TInvoiceParty {
    const TDataSupplier s = CariSupplier(keyword);
    return {s.idsupplier, s.nama, s.alamat, s.telp, {}};
  };
  d.lookups = {KaryawanChoice, GudangChoice, CariTermin, UserKaryawan};
  return d;
}

}  // namespace

TfrmBeliBarang::TfrmBeliBarang(QObject *owner, QWidget *parent) : TfrmInvoiceEntry(beliBarangDef(), owner, parent) {}

void TfrmBeliBarang::PilihBarang(const QVariant &lineKey, const QString &keyword) {
  // The supplier must be filled before an item is searched or set.
  CheckRequired(edtPihak, "Supplier");
  QString kode = keyword;
  if (kode.isEmpty()) {
    // One row per item; its level-1 price is read with the item.
    kode = CariBarang({}, {.onePerItem = true}).kodebarang;
    if (kode.isEmpty()) Abort();  // search cancelled
  }
  // When SetItem does not accept the code, the window refuses the item.
  if (!Document().SetItem(lineKey, kode)) RefuseItem();
}

void TfrmBeliBarang::CheckMore() {
  CheckRequired(edtPenyimpanan, "Gudang");
  // Only lines with qty above 0 count, so an invoice whose every line is 0 is refused with this
  // message.
  RequireLines(Document().Lines().Count("qty>0") > 0, "Detail barang yang dibeli harus diisi");
}

void ShowBeliBarang(const QString &nofaktur, const std::function<void()> &onSaved) {
  ShowDocumentWindow<TfrmBeliBarang>(nofaktur, onSaved);
}

KIND_OPENERS(dkBeli, ShowDataBeli, ShowBeliBarang);
