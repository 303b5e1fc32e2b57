/*
 * Builds the till's keyboard-only dialog for one shift step and hands the typed amount and reason
 * to the caller's OnSimpan. textOf gives each step its caption, amount label and button text. The
 * constructor uses these texts and shows the reason row only for cash in and out. EnterOn moves
 * from the amount to the reason, then runs btnOKClick. btnOKClick closes the dialog as accepted
 * only when OnSimpan returns without an EOvError, and ShowPenjualanPOSShift turns that into its
 * bool result.
 */
#include "pos/PenjualanPOSShiftUnit.h"

#include "data/OvFunctions.h"
#include "framework/NumberEdit.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The texts of one step: the suffix of the window caption, the label of the amount row and the OK
// button's caption.
struct TStepText {
  const char *caption, *amount, *button;
};

TStepText textOf(NShiftStep step) {
  switch (step) {
  case NShiftStep::ssBuka: return {"Buka Shift", "Kas awal (uang di laci)", "Buka Shift"};
  case NShiftStep::ssMasuk: return {"Kas Masuk", "Jumlah kas masuk", "Simpan"};
  case NShiftStep::ssKeluar: return {"Kas Keluar", "Jumlah kas keluar", "Simpan"};
  case NShiftStep::ssTutup: return {"Tutup Shift", "Uang tunai di laci (hasil hitung)", "Tutup Shift"};
  case NShiftStep::ssTutupTertinggal:
    return {"Tutup Shift Tertinggal", "Uang tunai di laci (hasil hitung)", "Tutup Shift"};
  }
  // Reached only by a value outside the enum; it gives empty texts.
  return {"", "", ""};
}

}  // namespace

TfrmPenjualanPOSShift::TfrmPenjualanPOSShift(NShiftStep step, const QString &info, QObject *owner, QWidget *parent)
  : TfrmTillDialog(QString("Penjualan POS - ") + textOf(step).caption, owner, parent), m_step(step) {
  setObjectName("frmPenjualanPOSShift");
  // Cash in and cash out get 40 pixels more height for the extra reason row.
  setFixedSize(520, step == NShiftStep::ssMasuk || step == NShiftStep::ssKeluar ? 300 : 260);
  btnOK->setText(textOf(step).button);
  btnOK->show();
  // For a shift left open, cancelling closes it without a count, so the cancel button says so.
  if (step == NShiftStep::ssTutupTertinggal) btnBatal->setText("Tanpa Hitung");
  setStyleSheet("QLineEdit { font-size: 22px; padding: 2px 6px; } QLabel#lblInfo { font-size: 13px; color: #29475F; }");

  lblInfo = new QLabel(info);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setWordWrap(true);
  edtJumlah = new TNumberEdit("edtJumlah");
  edtJumlah->SetPrefix("Rp. ");
  // Made for every step, so EnterOn and btnOKClick can always read it; where no reason is asked it
  // stays hidden and the reason passed on is empty.
  edtAlasan = new QLineEdit(pnlData);
  edtAlasan->setObjectName("edtAlasan");
  edtAlasan->setMaxLength(100);
  auto *fields = new QFormLayout;
  fields->addRow(textOf(step).amount, edtJumlah);
  const bool withReason = step == NShiftStep::ssMasuk || step == NShiftStep::ssKeluar;
  if (withReason) fields->addRow("Alasan", edtAlasan);
  else edtAlasan->hide();
  auto *layout = new QVBoxLayout(pnlData);
  layout->addWidget(lblInfo);
  layout->addLayout(fields);
  auto *hint = new QLabel(step == NShiftStep::ssTutupTertinggal
                            ? "ENTER: tutup dengan hasil hitung   \u00B7   ESC: tutup tanpa hitungan"
                            : "ENTER: lanjut/simpan   \u00B7   ESC: batal");
  hint->setStyleSheet("color: #800000;");
  layout->addStretch(1);
  layout->addWidget(hint);
  edtJumlah->setFocus();
}

void TfrmPenjualanPOSShift::btnOKClick() {
  try {
    // With no OnSimpan set, the dialog simply closes as accepted.
    if (OnSimpan) OnSimpan(edtJumlah->Value(), edtAlasan->text());
  } catch (const EOvError &e) {
    ShowWarning(e.message());
    edtJumlah->setFocus();
    return;
  }
  Close(QDialog::Accepted);
}

bool TfrmPenjualanPOSShift::EnterOn(QWidget *focus) {
  // Whether Enter stops at the reason first depends on the field's visibility, not on the step.
  if (focus == edtJumlah && edtAlasan->isVisible()) {
    edtAlasan->setFocus();
    return true;
  }
  if (focus == edtJumlah || focus == edtAlasan) {
    btnOKClick();
    return true;
  }
  // Enter anywhere else, on a button for example, is left to the base dialog.
  return false;
}

bool ShowPenjualanPOSShift(NShiftStep step, const QString &info,
                           std::function<void(double jumlah, const QString &alasan)> onSimpan) {
  auto *form = new TfrmPenjualanPOSShift(step, info, qApp);
  form->OnSimpan = std::move(onSimpan);
  // Any result other than Accepted, such as Esc, gives false.
  return form->ShowModal() == QDialog::Accepted;
}
