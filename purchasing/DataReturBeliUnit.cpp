#include "purchasing/DataReturBeliUnit.h"

#include "data/UserRights.h"
#include "framework/ButtonImages.h"
#include "framework/ListWindows.h"
#include "framework/PeriodListCommands.h"
#include "purchasing/ReturBeliUnit.h"

#include <QAction>

namespace {

TPeriodListDef dataReturBeliDef() {
  TPeriodListDef d(DocReturBeli, "Data Retur Beli");
  d.listSQL = "select rb.*,k.nama namakaryawan,g.asalgudang,\n"
              "b.tanggal tanggalbeli,s.nama namasupplier,s.alamat\n"
              "from returbeli rb\n"
              "left join karyawan k on k.idkaryawan=rb.idkaryawan\n"
              "left join gudang g on g.idgudang=rb.idgudang\n"
              "left join beli b on b.nofaktur=rb.nofaktur\n"
              "left join supplier s on s.idsupplier=b.idsupplier";
  d.dateColumn = "rb.tanggal";
  d.linesSQL = "select rbd.noreturbeli, rbd.kodebarang,b.nama namabarang,rbd.qty,\n"
               "rbd.idsatuan,s.satuan\n"
               "from returbeli_detail rbd\n"
               "left join returbeli rb on rb.noreturbeli=rbd.noreturbeli\n"
               "left join barang b on b.kodebarang=rbd.kodebarang\n"
               "left join satuan s on s.idsatuan=rbd.idsatuan\n"
               "where rbd.noreturbeli=";
  d.reportFile = "DataReturBeli.fr3";
  d.linesName = "ReturBeli";
  d.reportLinesSQL = PeriodLinesSQL(DocReturBeli);
  d.columns = {{"noreturbeli", "No.Retur Beli", 100}, {"tanggal", "Tgl Retur", 100},
               {"nofaktur", "No.Faktur", 100},        {"tanggalbeli", "Tgl Beli", 100},
               {"namakaryawan", "Karyawan", 130},     {"namasupplier", "Supplier", 170},
               {"asalgudang", "Asal Gudang", 110},    {"memo", "Memo", 150},
               {"posting", "Posting", 55, {}, true, true}};
  d.lineColumns = {{"kodebarang", "Kode Produk", 100}, {"namabarang", "Nama Produk", 220}, {"qty", "Qty", 70},
                   {"satuan", "Satuan", 70}};
  return d;
}

}  // namespace

TfrmDataReturBeli::TfrmDataReturBeli(QObject *owner, QWidget *parent)
  : TfrmDataDtlOpt(dataReturBeliDef(), owner, parent) {
  setObjectName("frmDataReturBeli");
  _Retur = NewAction("_Retur", "&Retur Beli", biAdd, {}, [this] { _ReturExecute(); });
  btnReturJual = AddDocumentButton("btnReturJual", _Retur);
  btnUbahRetur = AddDocumentButton("btnUbahRetur", _Ubah);
  btnHapusRetur = AddDocumentButton("btnHapusRetur", _Hapus);
  dsDaftarDataChange();
}

void TfrmDataReturBeli::_ReturExecute() {
  RequireDocumentRight(NHakAction::haTambah);
  ShowReturBeli({}, {}, Relister(*this));
}

void TfrmDataReturBeli::_UbahExecute() {
  EditCurrentDocument(*this, [](const QString &number, const std::function<void()> &onSaved) {
    ShowReturBeli(number, {}, onSaved);
  });
}

void ShowDataReturBeli() {
  ShowListWindow<TfrmDataReturBeli>(mnReturBeli, [](TfrmDataReturBeli *f) { f->_Filter->trigger(); });
}
