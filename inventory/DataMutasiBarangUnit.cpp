/*
 * Defines the stock-transfer list window as data. dataMutasiBarangDef fills a TDocumentListDef
 * with the list and line queries, the column layouts, the names and ShowMutasiBarang as opener,
 * and TfrmDataMutasiBarang hands it to TfrmDocumentList. ShowDataMutasiBarang shows the list under
 * mnMutasiStok and triggers its filter action.
 */
#include "inventory/DataMutasiBarangUnit.h"

#include "documents/DocumentKinds.h"
#include "framework/ListWindows.h"
#include "inventory/MutasiBarangUnit.h"

#include <QAction>

namespace {

TDocumentListDef dataMutasiBarangDef() {
  TDocumentListDef def(TPeriodListDef(DocMutasi, "Data Mutasi Barang",
                                      "m.tanggal", "DataMutasiStok.fr3", "MutasiStok"));
  TPeriodListDef &d = def.list;
  // Left joins keep a transfer even when its warehouse or employee row is missing; those names are
  // then null.
  d.listSQL = "select m.*,\n"
              "g1.asalgudang gudangasal,g2.asalgudang gudangtujuan,\n"
              "k.nama namakaryawan\n"
              "from mutasistok m\n"
              "left join gudang g1 on g1.idgudang=m.idgudang_asal\n"
              "left join gudang g2 on g2.idgudang=m.idgudang_tujuan\n"
              "left join karyawan k on k.idkaryawan=m.idkaryawan";
  // The line query ends open at "md.nomutasistok=", so it is complete only with a transfer's
  // number after it.
  d.linesSQL = "select md.*,\n"
               "b.nama namabarang,s.satuan\n"
               "from mutasistok_detail md\n"
               "left join barang b on b.kodebarang=md.kodebarang\n"
               "left join satuan s on s.idsatuan=md.idsatuan\n"
               "where true and md.nomutasistok=";
  d.reportLinesSQL = PeriodLinesSQL(DocMutasi);
  // Each column is field, caption and width; "\n" in a caption splits the title over two lines.
  d.columns = {{"nomutasistok", "No. Mutasi Stok", 110}, {"tanggal", "Tanggal", 130},
               {"gudangasal", "Gudang\nAsal", 120},      {"gudangtujuan", "Gudang\nTujuan", 120},
               {"namakaryawan", "Nama Karyawan", 150},   {"memo", "Memo", 200},
               {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Barang", 100}, {"namabarang", "Nama Barang", 260}, {"qty", "Qty", 70},
                   {"satuan", "Satuan", 70}};
  def.names = {"frmDataMutasiBarang", "_Mutasi", "&MUTASI", "btnMutasi", "btnUbahMutasi", "btnHapusMutasi"};
  def.dateFormat = "dd mmmm yyyy";
  def.titleIcon = "_MutasiStok";
  def.twoLineTitles = true;
  // ShowMutasiBarang opens the transfer's entry window from MutasiBarangUnit.
  def.open = ShowMutasiBarang;
  return def;
}

}  // namespace

TfrmDataMutasiBarang::TfrmDataMutasiBarang(QObject *owner, QWidget *parent)
  : TfrmDocumentList(dataMutasiBarangDef(), owner, parent) {}

void ShowDataMutasiBarang() {
  // The callback triggers the list's _Filter action on the window ShowListWindow gives it.
  ShowListWindow<TfrmDataMutasiBarang>(mnMutasiStok, [](TfrmDataMutasiBarang *f) { f->_Filter->trigger(); });
}
