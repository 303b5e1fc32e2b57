#include "pos/PenjualanPOSHapusUnit.h"

#include "app/MenuUtamaUnit.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"
#include "pos/PosSale.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmPenjualanPOSHapus::TfrmPenjualanPOSHapus(QObject *owner, QWidget *parent) : TfrmDialog(owner, parent) {
  setObjectName("frmPenjualanPOSHapus");
  setWindowTitle("Penjualan POS - Hapus Item");
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  if (frmMenuUtama) SetTitle(pnlTitle, windowTitle(), frmMenuUtama->Action("_PenjualanPOS")->icon());
  setFixedSize(665, 350);

  rbSemuaItem = new QRadioButton("Semua Item");
  rbSemuaItem->setObjectName("rbSemuaItem");
  rbSemuaItem->setChecked(true);
  rbPerItem = new QRadioButton("Per Item");
  rbPerItem->setObjectName("rbPerItem");
  qryTemp = new TOvDataSet(OvDB, this);
  qryTemp->SetSQL(QString("select * from ") + TPosSale::TempTable);
  dbgTemp = new TDBGrid;
  dbgTemp->setObjectName("dbgTemp");
  dbgTemp->SetDataSet(qryTemp);
  dbgTemp->SetColumns({{"namabarang", "[F3] Nama Produk", 300}, {"qty", "Qty", 80}, {"satuan", "Satuan", 90},
                       {"hargajual", "Harga", 120}});
  dbgTemp->setEnabled(false);
  dbgTemp->setStyleSheet("QTableView:disabled { background: #D9D9D9; }");

  auto *layout = new QVBoxLayout(pnlData);
  auto *choice = new QHBoxLayout;
  choice->addWidget(rbSemuaItem);
  choice->addWidget(rbPerItem);
  choice->addStretch();
  layout->addLayout(choice);
  layout->addWidget(dbgTemp, 1);
  btnOK->hide();
  btnBatal->setText("Batal");
  disconnect(btnBatal, nullptr, this, nullptr);
  connect(btnBatal, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnBatalClick(); }); });
  rbSemuaItem->setFocus();
}

void TfrmPenjualanPOSHapus::btnBatalClick() {
  if (OnClose) OnClose();
  Close(QDialog::Rejected);
}

bool TfrmPenjualanPOSHapus::FormKeyPreview(QKeyEvent *event) {
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  QWidget *focus = QApplication::focusWidget();
  switch (event->key()) {
  case Qt::Key_Escape:
    btnBatalClick();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (focus == rbSemuaItem) {
      if (Confirm("Yakin hapus semua item?")) {
        ExecSQL(QString("TRUNCATE ") + TPosSale::TempTable);
        btnBatalClick();
      } else {
        rbSemuaItem->setFocus();
      }
    } else if (focus == rbPerItem) {
      dbgTemp->setEnabled(true);
      dbgTemp->setStyleSheet("QTableView { background: white; }");
      dbgTemp->setFocus();
    } else if (focus == dbgTemp) {
      if (qryTemp->IsEmpty()) return true;
      if (Confirm("Yakin hapus item?")) {
        TPosSale().DeleteLine(qryTemp->AsString("kodebarang"));
        btnBatalClick();
      } else {
        rbPerItem->setFocus();
      }
    } else if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
      button->click();
    }
    return true;
  default:
    return false;
  }
}

void ShowPenjualanPOSHapus(std::function<void()> onClose) {
  if (!CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haHapus)))
    ShowError("Anda tidak diperkenankan mengakses menu ini", true);
  CloseFormsByClass("TfrmPenjualanPOSHapus", qApp, false);
  auto *form = new TfrmPenjualanPOSHapus(qApp);
  form->OnClose = std::move(onClose);
  RunGuarded([&] { RefreshData(form->qryTemp, 2); });
  form->ShowModal();
}
