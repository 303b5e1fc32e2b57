/*
 * Builds the entry window's frame: pnlTrans above a sunken strip with right-aligned "Simpan" and
 * "Batal". It wires both buttons to the virtual handlers through RunGuarded, adds the Ctrl+S
 * action, and watches the application's focus to set PanelEntered.
 */
#include "framework/TransaksiForm.h"

#include "framework/Panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTransaksi::TfrmTransaksi(QObject *owner, QWidget *parent) : TfrmBase(owner, parent) {
  setMinimumSize(700, 450);
  pnlTrans = new TPanel("pnlTrans", this);
  pnlButton = new TPanel("pnlButton", this);
  pnlButton->setFixedHeight(41);
  pnlButton->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto *buttons = new QHBoxLayout(pnlButton);
  buttons->setContentsMargins(6, 4, 6, 4);
  buttons->addStretch();
  btnSimpan = new QPushButton("Simpan", pnlButton);
  btnSimpan->setObjectName("btnSimpan");
  btnBatal = new QPushButton("Batal", pnlButton);
  btnBatal->setObjectName("btnBatal");
  for (QPushButton *b : {btnSimpan, btnBatal}) {
    // With autoDefault off, neither button becomes the dialog's default button when it gets the
    // focus.
    b->setAutoDefault(false);
    b->setMinimumSize(85, 29);
    buttons->addWidget(b);
  }
  SetGlyph(btnSimpan, biSave);
  SetGlyph(btnBatal, biCancel);
  FormLayout()->addWidget(pnlTrans, 1);
  FormLayout()->addWidget(pnlButton);

  connect(btnSimpan, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSimpanClick(); }); });
  connect(btnBatal, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnBatalClick(); }); });
  _DoSave = NewAction("_DoSave", "Simpan", -1, {Qt::CTRL | Qt::Key_S}, [this] { _DoSaveExecute(); });
  // The first focus on any widget inside pnlTrans calls pnlTransEnter; nothing here sets
  // PanelEntered back to false.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    if (now && !PanelEntered && pnlTrans->isAncestorOf(now)) pnlTransEnter();
  });
}

void TfrmTransaksi::btnBatalClick() {
  // Once the focus has entered the data area and m_batalCloses is false, Batal does nothing.
  if (!PanelEntered || m_batalCloses) Close(QDialog::Rejected);
}

void TfrmTransaksi::_DoSaveExecute() {
  // Going through click() runs the save on the same RunGuarded path as a mouse click.
  if (btnSimpan->isEnabled() && !btnSimpan->isHidden()) btnSimpan->click();
}

QAbstractButton *TfrmTransaksi::CancelButton() const { return btnBatal; }
