/*
 * Defines the stock-adjustment list window as data. dataPenyesuaianStokDef fills a
 * TDocumentListDef with the list and line queries, the column layouts, the names and
 * ShowPenyesuaianStok as opener, and TfrmDataPenyesuaianStok hands it to TfrmDocumentList.
 * ShowDataPenyesuaianStok shows the list under mnPenyesuaianStok and triggers its filter action.
 */
#include "inventory/DataPenyesuaianStokUnit.h"

#include "documents/DocumentKinds.h"
#include "framework/ListWindows.h"
#include "inventory/PenyesuaianStokUnit.h"

#include <QAction>

namespace {

TDocumentListDef dataPenyesuaianStokDef() {
  TDocumentListDef def(TPeriodListDef(DocPenyesuaian, "Data Penyesuaian Stok",
                                      "st.tanggal", "DataPenyesuaianStok.fr3", "PenyesuaianStok"));
  TPeriodListDef &d = def.list;
  // total1 is each adjustment's sum of qty times harga over its lines; an adjustment without lines
  // gets null, since SUM over no rows is null.
  d.listSQL = "select st.*, tp.tipe,\n"
              "(select sum(sd.qty*sd.harga) \n"
              "    from stoktaking_detail sd \n"
              "    where sd.nostoktaking=st.nostoktaking) total1\n"
              "from stoktaking st\n"
              "left join stoktaking_tipe tp on tp.id=st.idtipe";
  // The line query ends open at "sd.nostoktaking=", so it is complete only with an adjustment's
  // number after it.
  d.linesSQL = "select sd.*, g.asalgudang, s.satuan\n"
               "from stoktaking_detail sd\n"
               "left join gudang g on g.idgudang=sd.idgudang\n"
               "left join satuan s on s.idsatuan=sd.idsatuan\n"
               "where sd.nostoktaking=";
  d.reportLinesSQL = PeriodLinesSQL(DocPenyesuaian);
  // Each column is field, caption and width.
  d.columns = {{"nostoktaking", "No.Penyesuaian", 110}, {"tanggal", "Tanggal", 130}, {"tipe", "Tipe", 110},
               {"total1", "Total", 110},                {"memo", "Memo", 220},      {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Barang", 100}, {"namabarang", "Nama Barang", 220},
                   {"asalgudang", "Penyimpanan", 110}, {"qty", "Qty", 70},
                   {"satuan", "satuan", 60},           {"harga", "Harga", 90},
                   {"memo", "memo", 150}};
  def.names = {"frmDataPenyesuaianStok", "_Penyesuaian", "PEN&YESUAIAN",
                "btnPenyesuaian", "btnUbahPenyesuaian", "btnHapusPenyesuaian"};
  def.dateFormat = "dd mmmm yyyy";
  def.titleIcon = "_PenyesuaianStok";
  def.hideLihat = true;
  // ShowPenyesuaianStok opens the adjustment's entry window from PenyesuaianStokUnit.
  def.open = ShowPenyesuaianStok;
  return def;
}

}  // namespace

TfrmDataPenyesuaianStok::TfrmDataPenyesuaianStok(QObject *owner, QWidget *parent)
  : TfrmDocumentList(dataPenyesuaianStokDef(), owner, parent) {}

void ShowDataPenyesuaianStok() {
  // The callback triggers the list's _Filter action on the window ShowListWindow gives it.
  ShowListWindow<TfrmDataPenyesuaianStok>(mnPenyesuaianStok, [](TfrmDataPenyesuaianStok *f) { f->_Filter->trigger(); });
}
