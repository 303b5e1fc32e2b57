/*
 * Sets up the sales return entry window over a TReturJualDoc: captions, the sale number field with
 * a search button backed by the CariJual picker, the return warehouse and customer fields, and the
 * line grid. ShowReturJual opens a stored return by number, or a new one preset to a sale.
 * ReturJualListDef repeats the return list definition for the document-kind openers registered at
 * the end.
 */
#include "sales/ReturJualUnit.h"

#include "documents/DocumentKinds.h"
#include "documents/ReturJualDoc.h"
#include "framework/KindOpeners.h"
#include "master/GudangUnit.h"
#include "master/KaryawanUnit.h"
#include "sales/CariJualUnit.h"

namespace {

TReturnWindowDef returJualDef() {
  TReturnWindowDef d;
  d.window = {"frmReturJual", "Retur Jual", "Data Retur Penjualan  ", {810, 540}, "dd MMMM yyyy"};
  // The parent fields: the sale number edit, its search button and the sale date.
  d.parent = {"edtNoNota", "No. Nota Jual", "btnCariNoNota", "dtpTglJual", "Tanggal Jual", "No.Nota Penjualan",
              "Nomor Nota Penjualan"};
  d.places = {"Gudang Retur", "btnCariGudangRetur", "edtPelanggan", "Pelanggan"};
  // The column captioned "Sisa" shows qtyjual, the quantity still returnable as TReturJualDoc
  // computes it.
  d.columns = {{"kodebarang", "Kode", 90},         {"namabarang", "Nama Produk", 200},
               {"qty", "Qty Retur", 70},          {"qtyterjual", "Terjual", 65},
               {"qtydiretur", "Sudah Diretur", 80}, {"qtyjual", "Sisa", 65},
               {"satuan", "Satuan", 60},           {"memo", "Memo", 120}};
  d.newDocument = [] { return std::make_unique<TReturJualDoc>(); };
  // The sale picker yields only the sale number, which is empty when nothing was picked.
  d.searchParent = [](const QString &keyword) { return CariJual(keyword).nonota; };
  d.lookups = {KaryawanChoice, GudangChoice, UserKaryawan};
  return d;  // an item is typed: the sale's items are listed already
}

}  // namespace

TfrmReturJual::TfrmReturJual(QObject *owner, QWidget *parent) : TfrmReturnEntry(returJualDef(), owner, parent) {}

void ShowReturJual(const QString &noreturjual, const QString &nonota, const std::function<void()> &onSaved) {
  // An empty noreturjual starts a new return. A given nonota presets its sale, as TfrmDataJual's
  // Retur command does.
  ShowReturnWindow<TfrmReturJual>(noreturjual, nonota, onSaved);
}

TDocumentListDef ReturJualListDef() {
  // Matches dataReturJualDef in DataReturJualUnit field for field.
  TDocumentListDef def(TPeriodListDef(DocReturJual, "Data Retur Jual", "rj.tanggal", "DataReturJual.fr3", "ReturJual"));
  TPeriodListDef &d = def.list;
  d.listSQL = "select rj.*,k.nama namakaryawan,g.asalgudang,\n"
              "j.tanggal tanggaljual,p.nama namapelanggan,p.alamat\n"
              "from returjual rj\n"
              "left join karyawan k on k.idkaryawan=rj.idkaryawan\n"
              "left join gudang g on g.idgudang=rj.idgudangretur\n"
              "left join jual j on j.nonota=rj.nonota\n"
              "left join pelanggan p on p.idpelanggan=j.idpelanggan";
  d.linesSQL = "select rjd.noreturjual, rjd.kodebarang,b.nama namabarang,rjd.qty,\n"
               "rjd.idsatuan,s.satuan\n"
               "from returjual_detail rjd\n"
               "left join returjual rj on rj.noreturjual=rjd.noreturjual\n"
               "left join barang b on b.kodebarang=rjd.kodebarang\n"
               "left join satuan s on s.idsatuan=rjd.idsatuan\n"
               "where rjd.noreturjual=";
  d.reportLinesSQL = PeriodLinesSQL(DocReturJual);
  d.columns = {{"noreturjual", "No.Retur Jual", 100}, {"nonota", "No.Nota", 100}, {"tanggal", "Tanggal", 110},
               {"asalgudang", "Gudang Retur", 120},   {"namapelanggan", "Nama Pelanggan", 180},
               {"memo", "Memo", 150},                 {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Produk", 100}, {"namabarang", "Nama Produk", 220}, {"qty", "Qty Retur", 70},
                   {"satuan", "Satuan", 70}};
  def.names = {"frmDataReturJual", "_Retur", "&Retur Jual", "btnReturJual", "btnUbahRetur", "btnHapusRetur"};
  // A stored return is opened without a sale number, since Load reads it from the return's header.
  def.open = [](const QString &number, const std::function<void()> &onSaved) { ShowReturJual(number, {}, onSaved); };
  return def;
}

// A return opened on its own picks the document it returns in its window.
KIND_LIST_OPENERS(dkReturJual, ReturJualListDef, [](const QString &number, const std::function<void()> &onSaved) {
  ShowReturJual(number, {}, onSaved);
});
