/*
 * Defines the purchase return window on a TReturnWindowDef. The parent document is a posted
 * purchase picked through CariBeli. The warehouse and supplier are shown without a search of their
 * own. Items are searched only among that invoice's lines. The same file gives the period list of
 * returns and registers it, together with the return window, as the openers of the purchase return
 * kind.
 */
#include "purchasing/ReturBeliUnit.h"

#include "documents/DocumentKinds.h"
#include "documents/ReturBeliDoc.h"
#include "framework/KindOpeners.h"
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
  // The parent is the purchase invoice: its number field and search button, its date, and the
  // labels shown for it.
  d.parent = {"edtNoFaktur", "No. Faktur Beli", "btnCariNoFaktur", "dtpTglBeli", "Tanggal Beli", "No.Nota Pembelian",
              "Nomor Faktur Pembelian"};
  d.places = {"Gudang", {}, "edtSupplier", "Supplier"};  // the invoice's warehouse: no search of its own
  // Qty Beli shows the purchased quantity of the line's item beside the quantity being returned.
  d.columns = {{"kodebarang", "Kode", 100}, {"namabarang", "Nama Produk", 240}, {"qty", "Qty Retur", 80},
               {"qtybeli", "Qty Beli", 80}, {"satuan", "Satuan", 80}, {"memo", "Memo", 160}};
  d.newDocument = [] { return std::make_unique<TReturBeliDoc>(); };
  // Returns the invoice number of the picked posted purchase, or an empty number when the pick is
  // cancelled.
  d.searchParent = [](const QString &keyword) { return CariBeli(keyword).nofaktur; };
  // The second slot stays empty where the purchase window puts GudangChoice, since no warehouse
  // search is offered here.
  d.lookups = {KaryawanChoice, {}, UserKaryawan};
  // Items are searched only among the chosen invoice's lines, with their purchase price and
  // quantity.
  d.searchItem = cariBarangFaktur;
  return d;
}

}  // namespace

TfrmReturBeli::TfrmReturBeli(QObject *owner, QWidget *parent) : TfrmReturnEntry(returBeliDef(), owner, parent) {}

// An empty noreturbeli opens a new return, and nofaktur presets its invoice. When both are empty,
// the invoice is picked in the window.
void ShowReturBeli(const QString &noreturbeli, const QString &nofaktur, const std::function<void()> &onSaved) {
  ShowReturnWindow<TfrmReturBeli>(noreturbeli, nofaktur, onSaved);
}

// Gives the return list's description to the kind's openers.
TDocumentListDef ReturBeliListDef() {
  TDocumentListDef def(TPeriodListDef(DocReturBeli, "Data Retur Beli", "rb.tanggal", "DataReturBeli.fr3", "ReturBeli"));
  TPeriodListDef &d = def.list;
  d.listSQL = "select rb.*,k.nama namakaryawan,g.asalgudang,\n"
              "b.tanggal tanggalbeli,s.nama namasupplier,s.alamat\n"
              "from returbeli rb\n"
              "left join karyawan k on k.idkaryawan=rb.idkaryawan\n"
              "left join gudang g on g.idgudang=rb.idgudang\n"
              "left join beli b on b.nofaktur=rb.nofaktur\n"
              "left join supplier s on s.idsupplier=b.idsupplier";
  d.linesSQL = "select rbd.noreturbeli, rbd.kodebarang,b.nama namabarang,rbd.qty,\n"
               "rbd.idsatuan,s.satuan\n"
               "from returbeli_detail rbd\n"
               "left join returbeli rb on rb.noreturbeli=rbd.noreturbeli\n"
               "left join barang b on b.kodebarang=rbd.kodebarang\n"
               "left join satuan s on s.idsatuan=rbd.idsatuan\n"
               "where rbd.noreturbeli=";
  d.reportLinesSQL = PeriodLinesSQL(DocReturBeli);
  d.columns = {{"noreturbeli", "No.Retur Beli", 100}, {"tanggal", "Tgl Retur", 100},
               {"nofaktur", "No.Faktur", 100},        {"tanggalbeli", "Tgl Beli", 100},
               {"namakaryawan", "Karyawan", 130},     {"namasupplier", "Supplier", 170},
               {"asalgudang", "Asal Gudang", 110},    {"memo", "Memo", 150},
               {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Produk", 100}, {"namabarang", "Nama Produk", 220}, {"qty", "Qty", 70},
                   {"satuan", "Satuan", 70}};
  def.names = {"frmDataReturBeli", "_Retur", "&Retur Beli", "btnReturJual", "btnUbahRetur", "btnHapusRetur"};
  def.open = [](const QString &number, const std::function<void()> &onSaved) { ShowReturBeli(number, {}, onSaved); };
  return def;
}

// A return opened on its own picks the document it returns in its window.
KIND_LIST_OPENERS(dkReturBeli, ReturBeliListDef, [](const QString &number, const std::function<void()> &onSaved) {
  ShowReturBeli(number, {}, onSaved);
});
