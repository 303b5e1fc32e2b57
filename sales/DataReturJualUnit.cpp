/*
 * Defines the sales return list window: a period list over returjual joined with the employee, the
 * return warehouse, the returned sale and its customer, plus the return's lines and a printed
 * report. Opening a return from the list calls ShowReturJual with the return number and no preset
 * sale. ShowDataReturJual places the window under the return menu.
 */
#include "sales/DataReturJualUnit.h"

#include "documents/DocumentKinds.h"
#include "framework/ListWindows.h"
#include "sales/ReturJualUnit.h"

#include <QAction>

namespace {

TDocumentListDef dataReturJualDef() {
  TDocumentListDef def(TPeriodListDef(DocReturJual, "Data Retur Jual", "rj.tanggal", "DataReturJual.fr3", "ReturJual"));
  TPeriodListDef &d = def.list;
  d.listSQL = "select rj.*,k.nama namakaryawan,g.asalgudang,\n"
              "j.tanggal tanggaljual,p.nama namapelanggan,p.alamat\n"
              "from returjual rj\n"
              "left join karyawan k on k.idkaryawan=rj.idkaryawan\n"
              "left join gudang g on g.idgudang=rj.idgudangretur\n"
              "left join jual j on j.nonota=rj.nonota\n"
              "left join pelanggan p on p.idpelanggan=j.idpelanggan";
  // The query ends open after rjd.noreturjual= so that the current return's number completes it.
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
  // No sale number is passed, because a stored return's header carries its own, read by
  // TReturJualDoc::Load.
  def.open = [](const QString &number, const std::function<void()> &onSaved) { ShowReturJual(number, {}, onSaved); };
  return def;
}

}  // namespace

TfrmDataReturJual::TfrmDataReturJual(QObject *owner, QWidget *parent)
  : TfrmDocumentList(dataReturJualDef(), owner, parent) {}

void ShowDataReturJual() {
  // Opens under mnReturJual, with a callback that triggers the window's Filter action.
  ShowListWindow<TfrmDataReturJual>(mnReturJual, [](TfrmDataReturJual *f) { f->_Filter->trigger(); });
}
