#include "inventory/DataPenyesuaianStokUnit.h"

#include "documents/DocumentKinds.h"
#include "ui/AppShell.h"
#include "framework/ButtonImages.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "inventory/PenyesuaianStokUnit.h"

#include <QAction>

namespace {

TPeriodListDef dataPenyesuaianStokDef() {
  TPeriodListDef d(DocPenyesuaian, "Data Penyesuaian Stok");
  d.listSQL = "select st.*, tp.tipe,\n"
              "(select sum(sd.qty*sd.harga) \n"
              "    from stoktaking_detail sd \n"
              "    where sd.nostoktaking=st.nostoktaking) total1\n"
              "from stoktaking st\n"
              "left join stoktaking_tipe tp on tp.id=st.idtipe";
  d.dateColumn = "st.tanggal";
  d.linesSQL = "select sd.*, g.asalgudang, s.satuan\n"
               "from stoktaking_detail sd\n"
               "left join gudang g on g.idgudang=sd.idgudang\n"
               "left join satuan s on s.idsatuan=sd.idsatuan\n"
               "where sd.nostoktaking=";
  d.reportFile = "DataPenyesuaianStok.fr3";
  d.linesName = "PenyesuaianStok";
  d.reportLinesSQL = PeriodLinesSQL(DocPenyesuaian);
  d.columns = {{"nostoktaking", "No.Penyesuaian", 110}, {"tanggal", "Tanggal", 130}, {"tipe", "Tipe", 110},
               {"total1", "Total", 110},                {"memo", "Memo", 220},      {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Barang", 100}, {"namabarang", "Nama Barang", 220},
                   {"asalgudang", "Penyimpanan", 110}, {"qty", "Qty", 70},
                   {"satuan", "satuan", 60},           {"harga", "Harga", 90},
                   {"memo", "memo", 150}};
  return d;
}

}  // namespace

TfrmDataPenyesuaianStok::TfrmDataPenyesuaianStok(QObject *owner, QWidget *parent)
  : TfrmDataDtlOpt(dataPenyesuaianStokDef(), owner, parent) {
  setObjectName("frmDataPenyesuaianStok");
  SetTitle(pnlTitle, windowTitle(), ActionIcon("_PenyesuaianStok"));
  SetFieldFormats(qryDaftar, {"tanggal"}, {"dd mmmm yyyy"});
  SetFieldFormats(qryDtl);  // quantities and prices show the decimals they have
  _Lihat->setVisible(false);
  _Penyesuaian = NewAction("_Penyesuaian", "PEN&YESUAIAN", biAdd, {}, [this] { _PenyesuaianExecute(); });
  btnPenyesuaian = AddDocumentButton("btnPenyesuaian", _Penyesuaian);
  btnUbahPenyesuaian = AddDocumentButton("btnUbahPenyesuaian", _Ubah);
  btnHapusPenyesuaian = AddDocumentButton("btnHapusPenyesuaian", _Hapus);
  dsDaftarDataChange();
}

void TfrmDataPenyesuaianStok::_PenyesuaianExecute() {
  RequireDocumentRight(NHakAction::haTambah);
  ShowPenyesuaianStok({}, [this] { _Filter->trigger(); });
}

void TfrmDataPenyesuaianStok::_UbahExecute() {
  if (CurrentNumber().isEmpty() || CurrentPosted()) return;
  ShowPenyesuaianStok(CurrentNumber(), [this] { _Filter->trigger(); });
}

void ShowDataPenyesuaianStok() {
  ShowListWindow<TfrmDataPenyesuaianStok>(mnPenyesuaianStok, [](TfrmDataPenyesuaianStok *f) { f->_Filter->trigger(); });
}
