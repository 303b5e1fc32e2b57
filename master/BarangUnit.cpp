/*
 * Builds the product list window on TfrmData: the main grid runs catalogueSQL, a second grid under
 * it shows the current item's stock per warehouse, and a button prints barcode labels for the
 * selected rows. Each cursor move runs dsDaftarDataChange, which narrows edit and delete to rows
 * with an item code and then calls refreshStok; m_stokKode holds the item last queried so the
 * warehouse query runs only when the item changes. Insert and edit open the item editor with
 * RefreshAll as its callback, and delete goes through HapusBarang inside one SaveDocument call.
 */
#include "master/BarangUnit.h"

#include "documents/DocumentSave.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/OvSQL.h"
#include "documents/StokSaldo.h"
#include "data/UserRights.h"
#include "framework/AccessGuard.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "documents/BarangDoc.h"
#include "master/CetakLabelUnit.h"
#include "master/TambahBarangUnit.h"

#include "data/AppPaths.h"

#include <QAction>
#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QMainWindow>
#include <QLayout>
#include <mysqld_error.h>
#include <set>

namespace {

QString catalogueSQL() {
  // The level-1 price is taken as is when its unit is the base unit, otherwise divided by the
  // conversion's jumlahasli: 12000 per box of 12 shows 1000. No price row gives 0. The closing
  // where true lets further conditions follow with and.
  return "select b.*, s.satuan, k.kategori, bh.idharga, COALESCE(IF(b.idsatuan=bh.idsatuan, bh.hargajual, "
         "bh.hargajual/bt.jumlahasli),0) hargajual, " + StokTotalSQL("b.kodebarang") + " totalstok "
         "from barang b left join satuan s on s.idsatuan=b.idsatuan left join kategori k on k.idkategori=b.idkategori "
         "left join barang_harga bh on bh.kodebarang=b.kodebarang and bh.idharga=1 "
         "left join barang_satuan bt on bt.kodebarang=b.kodebarang and bt.idsatuan_konv=bh.idsatuan where true";
}

QString stokSQL() {
  // The left join keeps storage rows whose warehouse row is missing, with an empty name.
  return "SELECT bs.*, g.asalgudang, " + StokGudangSQL("bs.kodebarang", "bs.idgudang") +
         " stok FROM barang_stok bs LEFT JOIN gudang g ON (g.idgudang = bs.idgudang)";
}

}  // namespace

TfrmDataBarang::TfrmDataBarang(QObject *owner) : TfrmData(owner) {
  setWindowTitle("Daftar Produk");
  QMainWindow *main = MainForm();
  SetTitleAction(main ? main->findChild<QAction *>("_Barang") : nullptr);
  SetHakAkses(mnBarang);
  SetReport(ReportPath + "DataBarang.fr3", "Barang");
  SetListSQL(catalogueSQL());
  dbgDaftar->SetColumns({{"kodebarang", "Kode Produk", 100}, {"nama", "Nama", 220}, {"hargapokok", "Harga Pokok", 90},
                         {"hargajual", "Harga Jual", 90}, {"totalstok", "Total Stok", 80}, {"kategori", "Kategori", 110},
                         {"tipe", "Tipe", 60}, {"satuan", "Satuan", 60},
                         {"berpajak", "Berpajak", 60, {}, true, true}, {"multisatuan", "Multi Satuan", 82, {}, true, true},
                         {"konsinyasi", "Konsinyasi", 70, {}, true, true}, {"tutup", "Tutup", 50, {}, true, true}});

  dbgDaftar->SetEmptyText("Tidak ada data untuk ditampilkan");
  dbgDaftar->SetFilterCells(true);

  // A read-only dataset owned by the window, filled only by refreshStok.
  qryStok = new TOvDataSet(OvDB, this);
  qryStok->setObjectName("qryStok");
  qryStok->SetReadOnly(true);
  SetFieldFormats(qryStok);
  dbgStok = new TDBGrid(pnlGrid);
  dbgStok->setObjectName("dbgStok");
  dbgStok->SetDataSet(qryStok);
  dbgStok->SetColumns({{"asalgudang", "Gudang", 200}, {"stok", "Stok", 90}});
  dbgStok->setMaximumHeight(130);
  pnlGrid->layout()->addWidget(dbgStok);

  // Extended selection lets several rows be chosen for labels.
  dbgDaftar->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnCetakLabel = new QToolButton(pnlButton);
  btnCetakLabel->setObjectName("btnCetakLabel");
  btnCetakLabel->setText("Cetak Label");
  btnCetakLabel->setToolTip("Cetak label barcode produk yang dipilih");
  btnCetakLabel->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The label button goes just before btnCetak when the button panel has a box layout; otherwise
  // it is not placed.
  if (auto *buttons = qobject_cast<QBoxLayout *>(pnlButton->layout()))
    buttons->insertWidget(buttons->indexOf(btnCetak), btnCetakLabel);
  connect(btnCetakLabel, &QToolButton::clicked, this, [this] { RunGuarded([this] { CetakLabel(); }); });
}

void TfrmDataBarang::CetakLabel() {
  // A set keeps the rows in ascending order without repeats, so labels follow the list order.
  std::set<int> rows;
  for (const QModelIndex &index : dbgDaftar->selectionModel()->selectedRows()) rows.insert(index.row());
  // With nothing selected the current row is used, if the list has one.
  if (rows.empty() && qryDaftar->Active() && !qryDaftar->IsEmpty()) rows.insert(qryDaftar->RecNo());
  QList<TLabelItem> items;
  for (int r : rows) {
    const QString kode = qryDaftar->Value(r, "kodebarang").toString();
    // Rows with a blank code are skipped.
    if (!kode.trimmed().isEmpty()) items << TLabelItem{kode, 1};
  }
  if (items.isEmpty()) ShowWarning("Pilih produk yang akan dicetak labelnya", true);
  ShowCetakLabel(items, false, this);
}

void TfrmDataBarang::dsDaftarDataChange() {
  TfrmData::dsDaftarDataChange();
  // The base keeps the actions to rights; edit and delete also need an item under the cursor.
  const bool item = qryDaftar->Active() && !qryDaftar->IsEmpty() && !qryDaftar->AsString("kodebarang").trimmed().isEmpty();
  // The base sets each action by rights; here it also needs an item under the cursor.
  _Edit->setEnabled(_Edit->isEnabled() && item);
  _Delete->setEnabled(_Delete->isEnabled() && item);
  refreshStok();
}

void TfrmDataBarang::refreshStok() {
  // This can run before the constructor creates qryStok.
  if (!qryStok) return;
  const QString kode = qryDaftar->Active() && !qryDaftar->IsEmpty() ? qryDaftar->AsString("kodebarang") : QString();
  // The same item with an open query is not read again; an empty list queries the empty code and
  // shows no warehouses.
  if (kode == m_stokKode && qryStok->Active()) return;
  m_stokKode = kode;
  qryStok->SetSQL(stokSQL() + "\nwhere bs.kodebarang=" + QuoteText(kode) + "\norder by bs.idgudang");
  RefreshData(qryStok, 2);
}

void TfrmDataBarang::RefreshAll() {
  RefreshData(qryDaftar, 0);
  // Clearing the remembered code forces the warehouse query after a save or delete, when stock may
  // have changed.
  m_stokKode.clear();
  refreshStok();
}

void TfrmDataBarang::_InsertExecute() {
  TfrmData::_InsertExecute();
  ShowTambahBarang(qryDaftar, true, [this] { RefreshAll(); });
}

void TfrmDataBarang::_EditExecute() {
  if (!qryDaftar->Active() || qryDaftar->IsEmpty() || qryDaftar->AsString("kodebarang").trimmed().isEmpty()) return;
  TfrmData::_EditExecute();
  ShowTambahBarang(qryDaftar, false, [this] { RefreshAll(); });
}

void TfrmDataBarang::_DeleteExecute() {
  if (!qryDaftar->Active() || qryDaftar->IsEmpty() || qryDaftar->AsString("kodebarang").isEmpty()) return;
  TfrmData::_DeleteExecute();
  try {
    HapusBarang(qryDaftar->AsString("kodebarang"));
  } catch (const EDatabaseError &e) {
    // A referenced item gets the plain warning, any other database error its details; both abort,
    // so the list is not refreshed.
    if (e.code() == ER_ROW_IS_REFERENCED_2) ShowWarning("Data sudah digunakan, jadi tidak bisa dihapus");
    else ShowWarningDetail("Terjadi kesalahan", DBErrorDetail(e));
    Abort();
  }
  RefreshData(qryDaftar, 2);
  m_stokKode.clear();
  refreshStok();
}

void HapusBarang(const QString &kode) {
  SaveDocument([&](TOvDB *db) {
    // The check raises the same error code a foreign key would, so the caller shows one message
    // for both.
    if (BarangDipakai(kode, db))
      throw EDatabaseError(ER_ROW_IS_REFERENCED_2, "Item " + kode + " is used");
    // Dependent tables are emptied first and barang last, each with the item code as key.
    for (const char *table : {"barang_stok", "barang_satuan", "barang_harga", "barang"})
      DeleteData(table, {"kodebarang"}, {kode}, true, db);
  });
}

void ShowDataBarang() { ShowListWindow<TfrmDataBarang>(mnBarang); }
