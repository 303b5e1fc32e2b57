/*
 * Describes the purchase return list: returns of a period joined to their employee, warehouse,
 * original purchase and that purchase's supplier, with each return's items as lines. Existing
 * returns open in the return window. The window type takes everything from this definition, and
 * ShowDataReturBeli opens it under the return menu with its filter applied.
 */
#include "purchasing/DataReturBeliUnit.h"

#include "documents/DocumentKinds.h"
#include "framework/ListWindows.h"
#include "purchasing/ReturBeliUnit.h"

#include <QAction>

namespace {

TDocumentListDef dataReturBeliDef() {
  TDocumentListDef def(TPeriodListDef(DocReturBeli, "Data Retur Beli", "rb.tanggal", "DataReturBeli.fr3", "ReturBeli"));
  TPeriodListDef &d = def.list;
  // Left joins keep a return whose employee, warehouse, purchase or supplier row is missing, with
  // those names null. The supplier is reached through the purchase the return points to.
  d.listSQL = "select rb.*,k.nama namakaryawan,g.asalgudang,\n"
              "b.tanggal tanggalbeli,s.nama namasupplier,s.alamat\n"
              "from returbeli rb\n"
              "left join karyawan k on k.idkaryawan=rb.idkaryawan\n"
              "left join gudang g on g.idgudang=rb.idgudang\n"
              "left join beli b on b.nofaktur=rb.nofaktur\n"
              "left join supplier s on s.idsupplier=b.idsupplier";
  // The query ends in "where rbd.noreturbeli=" so the return's number can follow; item names and
  // units come through left joins.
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
  // The names of the window, action and buttons for new, edit and delete.
  def.names = {"frmDataReturBeli", "_Retur", "&Retur Beli", "btnReturJual", "btnUbahRetur", "btnHapusRetur"};
  // A stored return opens with an empty nofaktur, because it already holds its invoice.
  def.open = [](const QString &number, const std::function<void()> &onSaved) { ShowReturBeli(number, {}, onSaved); };
  return def;
}

}  // namespace

TfrmDataReturBeli::TfrmDataReturBeli(QObject *owner, QWidget *parent)
  : TfrmDocumentList(dataReturBeliDef(), owner, parent) {}

void ShowDataReturBeli() {
  // The callback triggers _Filter, so the list is filled when it opens.
  ShowListWindow<TfrmDataReturBeli>(mnReturBeli, [](TfrmDataReturBeli *f) { f->_Filter->trigger(); });
}
