/*
 * Sets up the purchase list window on a TPeriodListDef and adds its own actions: new purchase,
 * return, and label printing, alongside the base list's edit and delete. The return action is
 * enabled only for a posted purchase whose retur column is not 1. The same test guards the action
 * when it runs. A modal picker over this window, limited to posted purchases, returns the chosen
 * row as a TDataBeli.
 */
#include "purchasing/DataBeliUnit.h"

#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/ButtonImages.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "framework/PeriodListCommands.h"
#include "master/CetakLabelUnit.h"
#include "purchasing/BeliBarangUnit.h"
#include "purchasing/ReturBeliUnit.h"

#include <QAction>

namespace {

// The query, date column, lines and report are set field by field on the period list definition.
TPeriodListDef dataBeliDef() {
  TPeriodListDef d(DocBeli, "Data Beli");
  d.listSQL = DataBeliSQL();
  d.dateColumn = "b.tanggal";
  d.linesSQL = DataBeliLinesSQL() + " and bd.nofaktur=";
  d.reportFile = "DataPembelianBarang.fr3";
  d.linesName = "PembelianBarang";
  d.reportLinesSQL = PeriodLinesSQL(DocBeli);
  d.columns = {{"nofaktur", "No.Faktur", 100},       {"tanggal", "Tanggal", 120},
               {"namasupplier", "Supplier", 200},     {"disktotal", "Diskon Total", 100},
               {"total", "Total", 110},               {"posting", "Posting", 55, {}, true, true},
               {"pembayaran", "Pembayaran", 70, {}, false, true}, {"retur", "Retur", 50, {}, true, true}};
  d.lineColumns = {{"nourut", "No.", 35},          {"kodebarang", "Kode", 90},
                   {"namabarang", "Produk", 200},  {"qty", "Qty", 60},
                   {"satuan", "Satuan", 60},       {"hargabeli", "Harga Beli", 90},
                   {"diskpersen", "Diskon %", 70}, {"disknominal", "Diskon Nominal", 110},
                   {"pajakpersen", "Pajak %", 65}, {"pajaknominal", "Pajak Nominal", 110},
                   {"memo", "Memo", 120}};
  return d;
}

TDataBeli readBeli(const TOvDataSet &row) {
  TDataBeli b;
  b.tanggal = row.Value("tanggal").toDateTime();
  b.idsupplier = row.Value("idsupplier");
  b.idgudang = row.Value("idgudang");
  b.nofaktur = row.AsString("nofaktur");
  b.namagudang = row.AsString("namagudang");
  b.namasupplier = row.AsString("namasupplier");
  b.alamat = row.AsString("alamat");
  b.total = row.AsFloat("total");
  return b;
}

}  // namespace

QString DataBeliSQL() {
  return "select b.nofaktur, b.idsupplier, b.tanggal,\n"
         "b.diskpersen, ((b.diskpersen/100)*b.subtotal) disknominal,\n"
         "b.disknilai,(b.disknilai+((b.diskpersen/100)*b.subtotal)) disktotal,\n"
         "coalesce((b.subtotal-(b.diskpersen/100*b.subtotal)-b.disknilai),0) total,\n"
         "s.nama namasupplier, s.alamat , b.posting, b.pembayaran, b.retur,\n"
         "b.idgudang, g.asalgudang namagudang\n"
         "from beli b\n"
         "left join supplier s on s.idsupplier=b.idsupplier\n"
         "left join gudang g on g.idgudang=b.idgudang";
}

QString DataBeliLinesSQL() {
  return "select bd.*, s.satuan\n"
         "from belidetail bd\n"
         "left join satuan s on s.idsatuan=bd.idsatuan\n"
         "where true";
}

// Each action is created before the button that shows it; _Ubah and _Hapus come from the base
// list. The final call sets the return action for the row the list starts on.
TfrmDataBeli::TfrmDataBeli(QObject *owner, QWidget *parent) : TfrmDataDtlOpt(dataBeliDef(), owner, parent) {
  setObjectName("frmDataBeli");
  SetFieldFormats(qryDaftar, {"tanggal"}, {"dd mmmm yyyy"});
  _Beli = NewAction("_Beli", "PEM&BELIAN", biAdd, {}, [this] { _BeliExecute(); });
  _Retur = NewAction("_Retur", "&Retur", biView, {}, [this] { _ReturExecute(); });
  btnBeli = AddDocumentButton("btnBeli", _Beli);
  btnUbahBeli = AddDocumentButton("btnUbahBeli", _Ubah);
  btnHapusBeli = AddDocumentButton("btnHapusBeli", _Hapus);
  btnRetur = AddDocumentButton("btnRetur", _Retur);
  _Label = NewAction("_Label", "Cetak &Label", biPrint, {}, [this] { _LabelExecute(); });
  btnLabel = AddDocumentButton("btnLabel", _Label);
  dsDaftarDataChange();
}

void TfrmDataBeli::_BeliExecute() {
  // The right to add is checked before the window opens. Relister(*this) is passed as onSaved and
  // runs after the invoice is saved.
  RequireDocumentRight(NHakAction::haTambah);
  ShowBeliBarang({}, Relister(*this));
}

// Opens the current purchase in ShowBeliBarang through EditCurrentDocument.
void TfrmDataBeli::_UbahExecute() { EditCurrentDocument(*this, ShowBeliBarang); }

void TfrmDataBeli::_ReturExecute() {
  // A return is a document of its own menu.
  RequireHakAkses(mnReturBeli, Hak(NHakAction::haTambah));
  // Does nothing for an unposted purchase or one that CanUnpost refuses, the same test that
  // enables the action.
  if (!CurrentPosted() || !CanUnpost()) return;
  // The current number is passed in as nofaktur, so the new return starts on this purchase.
  ShowReturBeli({}, CurrentNumber(), Relister(*this));
}

void TfrmDataBeli::_LabelExecute() {
  // An empty number means no row is current.
  if (CurrentNumber().isEmpty()) return;
  ShowCetakLabel(PurchaseLabelItems(CurrentNumber()), true, this);
}

void TfrmDataBeli::_OnGetTotalExecute() { ShowListedTotal(*this, "total"); }

// False only when the row's retur column is exactly 1; any other value allows a return.
bool TfrmDataBeli::CanUnpost() const { return qryDaftar->AsInteger("retur") != 1; }

void TfrmDataBeli::dsDaftarDataChange() {
  // The base handling runs first, and the return action then follows the new current row.
  TfrmDataDtlOpt::dsDaftarDataChange();
  if (!_Retur) return;  // still being built
  // Only a posted purchase has goods to send back.
  _Retur->setEnabled(CurrentPosted() && CanUnpost());
}

void ShowDataBeli() {
  // The callback triggers _Filter on the window, so the list is filled when it opens.
  ShowListWindow<TfrmDataBeli>(mnPembelianBarang, [](TfrmDataBeli *f) { f->_Filter->trigger(); });
}

// The modal picker runs on a TfrmDataBeli restricted to posted purchases, and readBeli turns the
// picked row into the result.
TDataBeli CariBeli(const QString &keyword) {
  return RunDocumentPicker<TfrmDataBeli>(keyword, readBeli,
                                         [](TfrmDataBeli *form) { form->BaseSQL += "\nwhere b.posting=1"; });
}
