/*
 * Builds the sales list window TfrmDataJual from the shared sales queries and columns. It adds
 * commands for a new sale, for editing, and for a sales return of the current sale. New and edit
 * open the sales invoice window, while Retur opens a return window preset to the current sale
 * number. Each passes Relister(*this) as the after-save callback. The Retur command is enabled
 * only on a current sale whose retur flag is not 1.
 */
#include "sales/DataJualUnit.h"

#include "documents/DocumentOps.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/ListWindows.h"
#include "framework/ButtonImages.h"
#include "framework/OvComponents.h"
#include "framework/PeriodListCommands.h"
#include "sales/JualBarangUnit.h"
#include "sales/ReturJualUnit.h"

#include <QAction>

namespace {

// The same period list that JualListDef describes, built field by field for this window's base
// class.
TPeriodListDef dataJualDef() {
  TPeriodListDef d(DocJual, "Data Penjualan");
  d.listSQL = DataJualSQL();
  d.dateColumn = "j.tanggal";
  // The query is left open after jd.nonota= so that the current sale's number completes it.
  d.linesSQL = DataJualLinesSQL() + " and jd.nonota=";
  d.reportFile = "DataPenjualanBarang.fr3";
  d.linesName = "PenjualanBarang";
  d.reportLinesSQL = PeriodLinesSQL(DocJual);
  d.columns = {{"nonota", "No.Nota", 100}, {"tanggal", "Tanggal", 120}, {"namapelanggan", "Pelanggan", 200},
               {"disktotal", "Disk Total", 100}, {"total", "Total", 110}, {"pembayaran", "Pembayaran", 150},
               {"posting", "Posting", 55, {}, true, true}, {"retur", "Retur", 50, {}, true, true}};
  d.lineColumns = {{"nourut", "No.", 35},         {"kodebarang", "Kode", 90},     {"namabarang", "Produk", 200},
                   {"qty", "Qty", 60},            {"satuan", "Satuan", 60},       {"hargajual", "Harga Jual", 90},
                   {"diskpersen", "Disk%", 50},   {"disknilai", "Disk Nilai", 80}, {"subtotal", "Subtotal", 100},
                   {"memo", "Memo", 120}};
  return d;
}

// Maps the picked row exactly as the picker in CariJualUnit does.
TDataJual readJual(const TOvDataSet &row) {
  TDataJual j;
  j.tanggal = row.Value("tanggal").toDateTime();
  j.idpelanggan = row.Value("idpelanggan");
  j.nonota = row.AsString("nonota");
  j.namapelanggan = row.AsString("namapelanggan");
  j.alamat = row.AsString("alamat");
  j.total = row.AsFloat("total");
  return j;
}

}  // namespace

QString DataJualSQL() {
  return "select j.nonota, j.idpelanggan, j.tanggal,\n"
         "@subtotal:= (select sum((jd.hargajual*(1-jd.diskpersen/100)\n"
         "\t-jd.disknilai)*jd.qty)\n"
         "    FROM jualdetail jd where jd.nonota=j.nonota) subtotal1,\n"
         "j.diskpersen, ((j.diskpersen/100)*@subtotal) disknominal,\n"
         "j.disknilai,(j.disknilai+((j.diskpersen/100)*@subtotal)) disktotal,\n"
         "\tcoalesce((@subtotal-(j.diskpersen/100*@subtotal)\n"
         "    -j.disknilai),0) total,\n"
         "\tp.nama namapelanggan,p.alamat,\n"
         "j.posting,j.penerimaan,j.retur,\n"
         "(select group_concat(b.metode order by b.nourut separator ', ') from jual_bayar b where b.nonota=j.nonota) pembayaran\n"
         "from jual j\n"
         "left join pelanggan p on p.idpelanggan=j.idpelanggan";
}

QString DataJualLinesSQL() {
  return "select jd.*, s.satuan,\n"
         "((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) subtotal\n"
         "from jualdetail jd\n"
         "left join satuan s on s.idsatuan=jd.idsatuan\n"
         "where true";
}

TfrmDataJual::TfrmDataJual(QObject *owner, QWidget *parent) : TfrmDataDtlOpt(dataJualDef(), owner, parent) {
  setObjectName("frmDataJual");
  // Shows tanggal as day, full month name and year.
  SetFieldFormats(qryDaftar, {"tanggal"}, {"dd mmmm yyyy"});
  // Both new commands require the haTambah right. _Retur belongs to the return menu, so the right
  // is checked against mnReturJual.
  _Jual = NewDocumentCommand("_Jual", "PEN&JUALAN", biAdd, NHakAction::haTambah, [this] { _JualExecute(); });
  // A return is a new document of the return menu.
  _Retur = NewDocumentCommand("_Retur", "&Retur", biView, NHakAction::haTambah, [this] { _ReturExecute(); },
                              mnReturJual);
  btnJual = AddDocumentButton("btnJual", _Jual);
  btnUbahJual = AddDocumentButton("btnUbahJual", _Ubah);
  btnHapusJual = AddDocumentButton("btnHapusJual", _Hapus);
  // The edit and delete buttons reuse the base class's _Ubah and _Hapus commands.
  btnRetur = AddDocumentButton("btnRetur", _Retur);
  // Runs once after the commands exist, so Retur starts with the right enabled state for the first
  // row.
  dsDaftarDataChange();
}

// An empty number opens the invoice window for a new sale.
void TfrmDataJual::_JualExecute() { ShowJualBarang({}, Relister(*this)); }

void TfrmDataJual::_UbahExecute() { EditCurrentDocument(*this, ShowJualBarang); }

void TfrmDataJual::_ReturExecute() {
  // Repeats the test behind Retur's enabled state, so triggering the command directly on a sale
  // without a current number or with retur 1 does nothing.
  if (CurrentNumber().isEmpty() || !CanUnpost()) return;
  ShowReturJual({}, CurrentNumber(), Relister(*this));
}

// The list total uses the total and disktotal columns.
void TfrmDataJual::_OnGetTotalExecute() { ShowListedTotal(*this, "total", "disktotal"); }

// TReturJualDoc::AfterBook sets retur to 1 when a return of the sale is booked. A sale with a
// booked return therefore gets no further return from this list.
bool TfrmDataJual::CanUnpost() const { return qryDaftar->AsInteger("retur") != 1; }

void TfrmDataJual::dsDaftarDataChange() {
  TfrmDataDtlOpt::dsDaftarDataChange();
  if (!_Retur) return;  // still being built
  // Tracks the current row: Retur is enabled only on a sale with a number whose retur flag is not
  // 1.
  _Retur->setEnabled(!CurrentNumber().isEmpty() && CanUnpost());
}

void ShowDataJual() {
  // Opens the list under mnPenjualanBarang, with a callback that triggers the window's Filter
  // action.
  ShowListWindow<TfrmDataJual>(mnPenjualanBarang, [](TfrmDataJual *f) { f->_Filter->trigger(); });
}

// The picker runs over this window class and maps the chosen row with readJual.
TDataJual CariJual(const QString &keyword) { return RunDocumentPicker<TfrmDataJual>(keyword, readJual); }
