/*
 * Builds the frame of a fixed-size modal dialog: a raised data panel that takes all spare height,
 * above an orange strip with "OK" and "Batal" at its right. "OK" runs the descendant's btnOKClick
 * through RunGuarded. "Batal" closes with Rejected. CancelButton hands "Batal" to the base form.
 */
#include "framework/DialogUnit.h"

#include "framework/Panel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDialog::TfrmDialog(QObject *owner, QWidget *parent) : TfrmBase(owner, parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // The title strip stays: without a window manager it is the only place that says what the
  // dialog is, and it lets the dialog be moved.
  setFixedSize(411, 280);
  pnlData = new TPanel("pnlData", this);
  pnlData->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlData->setLineWidth(2);
  pnlButton = new TPanel("pnlButton", this);
  pnlButton->setFixedHeight(41);
  pnlButton->SetColor(QColor(229, 117, 51));
  auto *buttons = new QHBoxLayout(pnlButton);
  buttons->setContentsMargins(6, 6, 6, 6);
  buttons->addStretch();
  btnOK = new QPushButton("OK", pnlButton);
  btnOK->setObjectName("btnOK");
  btnBatal = new QPushButton("Batal", pnlButton);
  btnBatal->setObjectName("btnBatal");
  for (QPushButton *b : {btnOK, btnBatal}) {
    // Neither button turns into the dialog's default when it gets focus, so Enter in a
    // descendant's field does not press "OK" or "Batal".
    b->setAutoDefault(false);
    b->setMinimumSize(80, 27);
    buttons->addWidget(b);
  }
  SetGlyph(btnOK, biOK);
  SetGlyph(btnBatal, biCancel);
  // Stretch factor 1 gives pnlData all the height the 41-pixel button strip leaves.
  FormLayout()->addWidget(pnlData, 1);
  FormLayout()->addWidget(pnlButton);
  connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
  connect(btnBatal, &QPushButton::clicked, this, [this] { Close(QDialog::Rejected); });
}

QAbstractButton *TfrmDialog::CancelButton() const { return btnBatal; }
