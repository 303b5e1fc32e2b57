/*
 * Dialog for deleting lines from the sale in progress, driven by Enter on one of two radio buttons
 * or on the grid. The grid shows TPosSale::TempTable through qryTemp and stays disabled until Per
 * Item is chosen. Enter on Semua Item clears the whole sale after a confirmation. Enter on the
 * grid deletes the current line by its kodebarang. Both paths then close the dialog through
 * btnBatalClick. ShowPenjualanPOSHapus opens the dialog and reads its lines before showing it.
 */
#include "pos/PenjualanPOSHapusUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "pos/PosLineFormats.h"
#include "documents/PosSale.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmPenjualanPOSHapus::TfrmPenjualanPOSHapus(QObject *owner, QWidget *parent)
  : TfrmTillDialog("Penjualan POS - Hapus Item", owner, parent) {
  setObjectName("frmPenjualanPOSHapus");
  // Without a close button, Esc through the base dialog is the way out.
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  setFixedSize(665, 400);

  rbSemuaItem = new QRadioButton("Semua Item");
  rbSemuaItem->setObjectName("rbSemuaItem");
  rbSemuaItem->setChecked(true);
  rbPerItem = new QRadioButton("Per Item");
  rbPerItem->setObjectName("rbPerItem");
  qryTemp = new TOvDataSet(OvDB, this);
  qryTemp->SetSQL(QString("select * from ") + TPosSale::TempTable);
  SetPosLineFormats(qryTemp);
  dbgTemp = new TDBGrid;
  dbgTemp->setObjectName("dbgTemp");
  dbgTemp->SetDataSet(qryTemp);
  dbgTemp->SetColumns({{"namabarang", "[F3] Nama Produk", 300}, {"qty", "Qty", 80}, {"satuan", "Satuan", 90},
                       {"hargajual", "Harga", 120}});
  // The grid stays grey and out of reach until Enter on Per Item enables it.
  dbgTemp->setEnabled(false);
  dbgTemp->setStyleSheet("QTableView:disabled { background: #D9D9D9; }");

  auto *layout = new QVBoxLayout(pnlData);
  auto *choice = new QHBoxLayout;
  choice->addWidget(rbSemuaItem);
  choice->addWidget(rbPerItem);
  choice->addStretch();
  layout->addLayout(choice);
  layout->addWidget(dbgTemp, 1);
  auto *hint = new QLabel("Tombol panah: pilih   \u00B7   ENTER: hapus   \u00B7   ESC: batal");
  hint->setObjectName("lblHint");
  hint->setStyleSheet("color: #800000;");
  layout->addWidget(hint);
  rbSemuaItem->setFocus();
}

bool TfrmPenjualanPOSHapus::EnterOn(QWidget *focus) {
  // Which action Enter takes depends on the focused widget; for any other widget it returns false
  // so the base class handles Enter.
  if (focus == rbSemuaItem) {
    if (Confirm("Yakin hapus semua item?")) {
      TPosSale().Reset();
      btnBatalClick();
    } else {
      rbSemuaItem->setFocus();
    }
  } else if (focus == rbPerItem) {
    dbgTemp->setEnabled(true);
    dbgTemp->setStyleSheet("QTableView { background: white; }");
    dbgTemp->setFocus();
  } else if (focus == dbgTemp) {
    // Enter on an empty grid is consumed and does nothing.
    if (qryTemp->IsEmpty()) return true;
    if (Confirm("Yakin hapus item \"" + qryTemp->AsString("namabarang") + "\"?")) {
      // The line is deleted by the current row's kodebarang, then the dialog closes so the till
      // can re-read its lines.
      TPosSale().DeleteLine(qryTemp->AsString("kodebarang"));
      btnBatalClick();
    } else {
      // Declining moves focus back to Per Item, and the grid stays enabled.
      rbPerItem->setFocus();
    }
  } else {
    return false;
  }
  return true;
}

void TfrmPenjualanPOSHapus::ReadLines() { RefreshData(qryTemp, 2); }

void ShowPenjualanPOSHapus(std::function<void()> onClose) {
  ShowTillDialog<TfrmPenjualanPOSHapus>("TfrmPenjualanPOSHapus", std::move(onClose), [](TfrmPenjualanPOSHapus *form) {
    // The lines are read by the setup callback, before the dialog is shown.
    RunGuarded([&] { form->ReadLines(); });
  });
}
