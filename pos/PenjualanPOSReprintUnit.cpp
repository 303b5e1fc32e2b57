/*
 * Lists today's till receipts in a modal dialog and reprints the chosen one, and prints any till
 * receipt either on the workstation's ESC/POS printer or through the report. The dialog's query is
 * built from the server's date when the dialog opens. Enter on the grid, or "Pilih", sends the
 * current row's number to CetakStruk in mode 1. Only a print that went through calls OnPrinted and
 * closes the dialog. CetakStruk reads the receipt printer setting on every call, so a changed
 * setting takes effect on the next print.
 */
#include "pos/PenjualanPOSReprintUnit.h"

#include "documents/DocumentKinds.h"
#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/DBGrid.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"
#include "framework/OvReports.h"
#include "framework/Panel.h"
#include "pos/EscPosReceipt.h"
#include "documents/PosReceipts.h"
#include "pos/ReceiptPrinter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPenjualanPOSReprint::TfrmPenjualanPOSReprint(QObject *owner, QWidget *parent)
  : TfrmTillDialog("Penjualan POS - Cetak Ulang", owner, parent) {
  setObjectName("frmPenjualanPOSReprint");
  setFixedSize(620, 450);
  btnOK->setText("Pilih");
  btnOK->show();

  qryNota = new TOvDataSet(OvDB, this);
  qryNota->setObjectName("qryNota");
  // The day comes from the server's time, not from the workstation's clock.
  qryNota->SetSQL(TillReceiptsSQL(OvDB->ServerTime.date()));
  SetFieldFormats(qryNota);  // the total shows the decimals it has
  dbgNota = new TDBGrid;
  dbgNota->setObjectName("dbgNota");
  dbgNota->SetDataSet(qryNota);
  dbgNota->SetColumns({{"nonota", "No. Nota", 130}, {"jam", "Jam", 80}, {"kasir", "Kasir", 200}, {"total", "Total", 150}});
  dbgNota->SetEmptyText("Belum ada nota hari ini");

  auto *layout = new QVBoxLayout(pnlData);
  auto *hint = new QLabel("Nota hari ini (ENTER Cetak Ulang)");
  hint->setObjectName("lblNota");
  layout->addWidget(hint);
  layout->addWidget(dbgNota, 1);
  RefreshData(qryNota, 2);
  dbgNota->setFocus();
}

void TfrmPenjualanPOSReprint::btnOKClick() {
  // With no receipts today, "Pilih" and Enter do nothing.
  if (qryNota->IsEmpty()) return;
  const QString nonota = qryNota->AsString("nonota");
  // The variables are empty here, so CetakStruk treats the print as a copy ("Salinan" defaults to
  // true) and the drawer never opens; a failed print leaves the dialog open for another try.
  if (!CetakStruk(nonota, 1)) return;
  if (OnPrinted) OnPrinted(nonota);
  Close(QDialog::Accepted);
}

bool TfrmPenjualanPOSReprint::EnterOn(QWidget *focus) {
  if (focus != dbgNota) return false;
  btnOKClick();
  return true;
}

void ShowPenjualanPOSReprint(std::function<void(const QString &nonota)> onPrinted) {
  if (!CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haCetak)))
    ShowError("Anda tidak diperkenankan mengakses menu ini", true);
  // Windows of this class that are already open are closed before a new one is made.
  CloseFormsByClass("TfrmPenjualanPOSReprint", qApp, false);
  auto *form = new TfrmPenjualanPOSReprint(qApp);
  form->OnPrinted = std::move(onPrinted);
  form->ShowModal();
}

bool CetakStruk(const QString &nonota, int mode, const QVariantMap &variables) {
  try {
    const TReceiptPrinterSetting printer = ReadReceiptPrinterSetting(OvDB->SettingsFile());
    // Mode 2 (the designer), or any mode other than 1, always goes through the report, as does
    // every print when the workstation's printer is of the System kind.
    if (printer.kind == TReceiptPrinterSetting::System || mode != 1) {
      CetakNota(dkPenjualanPOS, nonota, mode, variables);
      return true;
    }
    // The receipt printer of this workstation. A receipt printed without "Salinan" is the sale's
    // own: it opens the drawer when cash was paid (or when the sale has no payments stored).
    TReceipt receipt = LoadReceipt(nonota);
    // Without a "Salinan" variable the print counts as a copy; only a caller that passes
    // Salinan=false prints the sale's own receipt.
    receipt.copy = variables.value("Salinan", true).toBool();
    // Example: a total of 50000 paid by card alone gives cash 0, so the drawer stays shut; a sale
    // with no stored payments is taken as cash.
    const bool cash = receipt.payments.isEmpty() || SplitPayments(receipt.total, receipt.payments).cash > 0;
    SendToReceiptPrinter(printer, EscPosReceipt(receipt, printer.paperMm, printer.drawer && !receipt.copy && cash));
    return true;
  } catch (const std::exception &e) {
    // An EOvError carries its own message; any other exception shows its what() text instead.
    auto *ov = dynamic_cast<const EOvError *>(&e);
    ShowWarning("Tidak bisa mencetak nota\r\nPesan kesalahan : " + (ov ? ov->message() : QString::fromUtf8(e.what())));
    return false;
  }
}
