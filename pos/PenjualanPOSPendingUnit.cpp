/*
 * Dialog for holding and recalling till sales. Enter on one of three radio buttons parks the
 * current sale, lists the held sales or deletes them all, and Enter in the list recalls the chosen
 * one. The store is created on StoreFile and the sale is taken from Sale or created by the dialog
 * itself, each on first use, so both fields must be set before any action. ShowPenjualanPOSPending
 * sets them in its setup callback. m_sales keeps the last list read, list row i stands for
 * m_sales[i], and showDetail fills the right-hand grid from it. OnNewSale tells the till when its
 * sale was parked or replaced.
 */
#include "pos/PenjualanPOSPendingUnit.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "documents/PosSale.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Read-only grids with single whole-row selection.
QTableWidget *grid(const char *name, const QStringList &titles) {
  auto *g = new QTableWidget(0, titles.size());
  g->setObjectName(name);
  g->setHorizontalHeaderLabels(titles);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  // Columns as wide as their texts; the name column (when there is one) takes the room left.
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  g->horizontalHeader()->setStretchLastSection(true);
  g->verticalHeader()->setDefaultSectionSize(22);
  return g;
}

QTableWidgetItem *cell(const QString &text, bool number = false) {
  auto *item = new QTableWidgetItem(text);
  // Numbers are right-aligned.
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

TfrmPenjualanPOSPending::TfrmPenjualanPOSPending(QObject *owner, QWidget *parent)
  : TfrmTillDialog("Penjualan POS - Pending", owner, parent) {
  setObjectName("frmPenjualanPOSPending");
  setFixedSize(880, 490);

  rbLihatPending = new QRadioButton("LIHAT PENDING");
  rbLihatPending->setObjectName("rbLihatPending");
  rbEntryBaru = new QRadioButton("ENTRY PENDING BARU");
  rbEntryBaru->setObjectName("rbEntryBaru");
  rbEntryBaru->setChecked(true);
  rbHapusPending = new QRadioButton("HAPUS SEMUA PENDING");
  rbHapusPending->setObjectName("rbHapusPending");
  dbgListAcc = grid("dbgListAcc", {"No.Pending", "Tanggal"});
  dbgListAcc->setToolTip("(ENTER Ambil Pending)");
  dbgDetailAcc = grid("dbgDetailAcc", {"Kode Produk", "Nama Produk", "Qty", "Satuan", "Harga", "Diskon"});
  dbgDetailAcc->setFocusPolicy(Qt::NoFocus);
  // The detail grid stretches the name column (index 1) instead of the last column.
  dbgDetailAcc->horizontalHeader()->setStretchLastSection(false);
  dbgDetailAcc->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

  auto *choices = new QVBoxLayout;
  choices->addWidget(rbLihatPending);
  choices->addWidget(rbEntryBaru);
  choices->addWidget(rbHapusPending);
  choices->addSpacing(10);
  auto *listLabel = new QLabel("Lihat Pending Ke :");
  listLabel->setBuddy(dbgListAcc);
  choices->addWidget(listLabel);
  choices->addWidget(dbgListAcc, 1);
  auto *hint = new QLabel("(ENTER Ambil Pending)");
  hint->setStyleSheet("color: #800000;");
  choices->addWidget(hint);
  auto *layout = new QHBoxLayout(pnlData);
  layout->addLayout(choices, 2);
  layout->addWidget(dbgDetailAcc, 5);
  // The lambda takes only the new current row from currentCellChanged.
  connect(dbgListAcc, &QTableWidget::currentCellChanged, this, [this](int row) { showDetail(row); });
  rbEntryBaru->setFocus();
}

TPendingStore &TfrmPenjualanPOSPending::store() {
  // The store is opened once, so changing StoreFile after first use has no effect.
  if (!m_store) m_store = std::make_unique<TPendingStore>(StoreFile);
  return *m_store;
}

TPosSale &TfrmPenjualanPOSPending::sale() {
  // The given Sale takes precedence; otherwise one TPosSale is made and kept for the life of the
  // dialog.
  if (Sale) return *Sale;
  if (!m_ownSale) m_ownSale = std::make_unique<TPosSale>();
  return *m_ownSale;
}

void TfrmPenjualanPOSPending::ParkSale() {
  // With no lines to park, selection and focus move to LIHAT PENDING so the next Enter lists the
  // held sales.
  if (sale().LineCount() == 0) {
    ShowWarning("Data detail penjualan tidak ada!");
    rbLihatPending->setChecked(true);
    rbLihatPending->setFocus();
    return;
  }
  // The park time comes from the server, and the number Park returns goes into the notice.
  const int parked = sale().Park(store(), OvDB->ServerTime);
  newSale("Penjualan disimpan sebagai pending no. " + QString::number(parked) + ".");
  btnBatalClick();
}

void TfrmPenjualanPOSPending::newSale(const QString &notice) {
  if (OnNewSale) OnNewSale(notice);
}

void TfrmPenjualanPOSPending::ListPending() {
  // The list is rebuilt from the store each time, oldest first.
  m_sales = store().List();
  dbgListAcc->setRowCount(0);
  for (const TPendingSale &s : m_sales) {
    const int row = dbgListAcc->rowCount();
    dbgListAcc->insertRow(row);
    dbgListAcc->setItem(row, 0, cell(QString::number(s.pendingKe), true));
    dbgListAcc->setItem(row, 1, cell(FormatDateTime("dd/mm/yyyy hh:nn", s.tanggal)));
  }
  // The first row is selected and its lines are shown; an empty store clears the detail grid
  // through showDetail(-1).
  if (!m_sales.isEmpty()) dbgListAcc->setCurrentCell(0, 0);
  showDetail(m_sales.isEmpty() ? -1 : 0);
  dbgListAcc->setFocus();
}

void TfrmPenjualanPOSPending::showDetail(int row) {
  dbgDetailAcc->setRowCount(0);
  // A row out of range leaves the detail grid empty.
  if (row < 0 || row >= m_sales.size()) return;
  for (const TPendingLine &l : m_sales[row].lines) {
    const int r = dbgDetailAcc->rowCount();
    dbgDetailAcc->insertRow(r);
    dbgDetailAcc->setItem(r, 0, cell(l.kodebarang));
    dbgDetailAcc->setItem(r, 1, cell(l.namabarang));
    dbgDetailAcc->setItem(r, 2, cell(FormatNumber(l.qty, 4), true));
    dbgDetailAcc->setItem(r, 3, cell(l.satuan));
    dbgDetailAcc->setItem(r, 4, cell(FormatNumber(l.harga), true));
    dbgDetailAcc->setItem(r, 5, cell(FormatNumber(l.diskon), true));
  }
}

void TfrmPenjualanPOSPending::RecallSelected() {
  const int row = dbgListAcc->currentRow();
  // Recalls from m_sales as last listed; with no current row nothing happens.
  if (row < 0 || row >= m_sales.size()) return;
  const int pendingKe = m_sales[row].pendingKe;
  // The sale on the screen is held, never thrown away, before the other one comes back.
  const int parked = sale().LineCount() > 0 ? sale().Park(store(), OvDB->ServerTime) : 0;
  sale().Recall(store(), pendingKe);
  QString notice = "Pending no. " + QString::number(pendingKe) + " diambil.";
  // parked is 0 when nothing was parked, and the earlier sale is then not mentioned.
  if (parked) notice = "Penjualan sebelumnya disimpan sebagai pending no. " + QString::number(parked) + ". " + notice;
  newSale(notice);
  btnBatalClick();
}

void TfrmPenjualanPOSPending::DeleteAll() {
  // Deleting everything needs a Yes; No is the default answer.
  if (!Confirm("Yakin hapus semua pending?", NConfirmDefault::cdNo)) {
    rbHapusPending->setFocus();
    return;
  }
  store().DeleteAll();
  btnBatalClick();
}

bool TfrmPenjualanPOSPending::EnterOn(QWidget *focus) {
  // Enter on any other widget returns false and goes to the base class.
  if (focus == rbEntryBaru) ParkSale();
  else if (focus == rbLihatPending) ListPending();
  else if (focus == rbHapusPending) DeleteAll();
  else if (focus == dbgListAcc) RecallSelected();
  else return false;
  return true;
}

int HeldSaleCount(const QString &storeFile) {
  // With no file yet the count is 0, without opening the store, which would create the file.
  return QFile::exists(storeFile) ? int(TPendingStore(storeFile).List().size()) : 0;
}

void ShowPenjualanPOSPending(std::function<void()> onClose, std::function<void(const QString &)> onNewSale,
                             TPosSale *sale) {
  ShowTillDialog<TfrmPenjualanPOSPending>("TfrmPenjualanPOSPending", std::move(onClose),
                                          [&](TfrmPenjualanPOSPending *form) {
                                            // The setup callback moves onNewSale into the form and
                                            // hands it the sale pointer.
                                            form->OnNewSale = std::move(onNewSale);
                                            form->Sale = sale;
                                          });
}
