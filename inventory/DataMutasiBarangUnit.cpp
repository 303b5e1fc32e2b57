#include "inventory/DataMutasiBarangUnit.h"

#include "documents/DocumentKinds.h"
#include "ui/AppShell.h"
#include "framework/ButtonImages.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "inventory/MutasiBarangUnit.h"

#include <QAction>
#include <QHeaderView>

namespace {

TPeriodListDef dataMutasiBarangDef() {
  TPeriodListDef d(DocMutasi, "Data Mutasi Barang");
  d.listSQL = "select m.*,\n"
              "g1.asalgudang gudangasal,g2.asalgudang gudangtujuan,\n"
              "k.nama namakaryawan\n"
              "from mutasistok m\n"
              "left join gudang g1 on g1.idgudang=m.idgudang_asal\n"
              "left join gudang g2 on g2.idgudang=m.idgudang_tujuan\n"
              "left join karyawan k on k.idkaryawan=m.idkaryawan";
  d.dateColumn = "m.tanggal";
  d.linesSQL = "select md.*,\n"
               "b.nama namabarang,s.satuan\n"
               "from mutasistok_detail md\n"
               "left join barang b on b.kodebarang=md.kodebarang\n"
               "left join satuan s on s.idsatuan=md.idsatuan\n"
               "where true and md.nomutasistok=";
  d.reportFile = "DataMutasiStok.fr3";
  d.linesName = "MutasiStok";
  d.reportLinesSQL = PeriodLinesSQL(DocMutasi);
  d.columns = {{"nomutasistok", "No. Mutasi Stok", 110}, {"tanggal", "Tanggal", 130},
               {"gudangasal", "Gudang\nAsal", 120},      {"gudangtujuan", "Gudang\nTujuan", 120},
               {"namakaryawan", "Nama Karyawan", 150},   {"memo", "Memo", 200},
               {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Barang", 100}, {"namabarang", "Nama Barang", 260}, {"qty", "Qty", 70},
                   {"satuan", "Satuan", 70}};
  return d;
}

}  // namespace

TfrmDataMutasiBarang::TfrmDataMutasiBarang(QObject *owner, QWidget *parent)
  : TfrmDataDtlOpt(dataMutasiBarangDef(), owner, parent) {
  setObjectName("frmDataMutasiBarang");
  SetTitle(pnlTitle, windowTitle(), ActionIcon("_MutasiStok"));
  SetFieldFormats(qryDaftar, {"tanggal"}, {"dd mmmm yyyy"});
  SetFieldFormats(qryDtl);  // quantities show the decimals they have
  dbgDaftar->horizontalHeader()->setFixedHeight(2 * dbgDaftar->fontMetrics().height() + 6);  // two-line titles
  _Mutasi = NewAction("_Mutasi", "&MUTASI", biAdd, {}, [this] { _MutasiExecute(); });
  btnMutasi = AddDocumentButton("btnMutasi", _Mutasi);
  btnUbahMutasi = AddDocumentButton("btnUbahMutasi", _Ubah);
  btnHapusMutasi = AddDocumentButton("btnHapusMutasi", _Hapus);
  dsDaftarDataChange();
}

void TfrmDataMutasiBarang::_MutasiExecute() {
  RequireDocumentRight(NHakAction::haTambah);
  ShowMutasiBarang({}, [this] { _Filter->trigger(); });
}

void TfrmDataMutasiBarang::_UbahExecute() {
  if (CurrentNumber().isEmpty() || CurrentPosted()) return;
  ShowMutasiBarang(CurrentNumber(), [this] { _Filter->trigger(); });
}

void ShowDataMutasiBarang() {
  ShowListWindow<TfrmDataMutasiBarang>(mnMutasiStok, [](TfrmDataMutasiBarang *f) { f->_Filter->trigger(); });
}
