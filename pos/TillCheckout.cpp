#include "pos/TillCheckout.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "data/UserRights.h"
#include "framework/NumberEdit.h"
#include "ui/OvMessages.h"
#include "pos/PenjualanPOSBayarUnit.h"
#include "pos/PenjualanPOSReprintUnit.h"
#include "documents/PosSale.h"
#include "pos/TillLayout.h"
#include "pos/TillLines.h"
#include "pos/TillShift.h"
#include "pos/EscPosReceipt.h"
#include "pos/ReceiptPrinter.h"
#include "documents/TillLink.h"

#include <QLabel>
#include <QLineEdit>

TTillCheckout::TTillCheckout(const TTillWidgets &widgets, TPosSale &sale, TTillLink &link, TTillLines &lines,
                             const TPosHeader &header, const TTillShift &shift)
    : ui(widgets), m_sale(sale), m_link(link), m_lines(lines), m_header(header), m_shift(shift) {}

void TTillCheckout::CashTyped() {
  ui.edtKembali->SetValue(ui.edtBayar->Value() - ui.edtTotal->Value());
  m_payments.clear();  // the cash typed here is the payment to start from
}

void TTillCheckout::ClearPayment() {
  for (TNumberEdit *e : {ui.edtDiskonNota, ui.edtBayar, ui.edtKembali}) e->SetValue(0);
  m_payments.clear();
}

void TTillCheckout::NextCustomer() {
  m_lines.ClearEntry();
  ClearPayment();
  m_lines.NewSale();
}

void TTillCheckout::Pay() {
  ui.edtKode->setFocus();  // an edit in the grid is committed as its editor loses the focus
  CheckRequired(ui.edtKode, "Detail barang yang dijual", m_sale.LineCount() == 0);
  m_lines.ShowTotal();
  const double total = ui.edtTotal->Value();
  // The panel starts from the payment of an F10 whose save failed, else from the cash typed here.
  QVector<TPayment> payments = m_payments;
  if (payments.isEmpty() && ui.edtBayar->Value() != 0) payments = {{CashMethod, ui.edtBayar->Value(), {}}};
  if (!ShowPenjualanPOSBayar(total, payments)) {
    ui.FocusKode();
    return;
  }
  m_payments = payments;
  TPosHeader h = m_header;
  h.iduser = CurrentUser.iduser;
  h.diskonNota = ui.edtDiskonNota->Value();
  h.payments = payments;
  h.idshift = m_shift.IdForSale();
  bool offline = false;
  const QString nonota = m_link.Save(h, &offline);
  // The answer to the save was lost, and the server says it went through.
  if (m_sale.Settled) ShowInfo("Data telah disimpan.\r\nNomor nota: " + nonota);
  const TPaymentSplit split = SplitPayments(total, payments);
  NextCustomer();
  ui.lblKembali->setText(split.shortfall > 0 ? "Kurang  Rp. " + FormatNumber(split.shortfall)
                                             : "Kembali  Rp. " + FormatNumber(split.change));
  ui.lblKembali->show();
  // The receipt in the cashier's hand says the sale is done; only a failed print needs a box.
  if (offline ? printOffline(nonota) : CetakStruk(nonota, 1, {{"Salinan", false}}))
    ui.ShowNotice("Nota " + nonota + " disimpan dan dicetak.");
  else if (offline)
    ui.ShowNotice("Nota " + nonota + " disimpan offline, tidak tercetak (F8 cetak ulang setelah terhubung).");
  else
    ui.ShowNotice("Nota " + nonota + " disimpan, tidak tercetak (F8 cetak ulang).");
  ui.FocusKode();
}

bool TTillCheckout::ReprintOffline() {
  if (!m_link.Offline()) return false;
  const std::optional<TQueuedSale> last = m_link.NewestQueued();
  if (!last) {
    ShowWarning("Belum ada nota offline untuk dicetak ulang.");
  } else if (Confirm("Cetak ulang nota " + last->nonota + "?") && printOffline(last->nonota, true)) {
    ui.ShowNotice("Salinan nota " + last->nonota + " dicetak.");
  }
  ui.FocusKode();
  return true;
}

bool TTillCheckout::printOffline(const QString &nonota, bool copy) {
  try {
    const std::optional<TQueuedSale> sale = m_link.Queued(nonota);
    if (!sale) RaiseError("Nota " + nonota + " tidak ditemukan.");
    const TReceiptPrinterSetting printer = ReadReceiptPrinterSetting(OvDB->SettingsFile());
    // The report's printing reads the sale from the server: offline only the receipt printer prints.
    if (printer.kind == TReceiptPrinterSetting::System) return false;
    TReceipt receipt = OfflineReceipt(*sale, CurrentUser.nama);
    receipt.copy = copy;
    const bool cash = receipt.payments.isEmpty() || SplitPayments(receipt.total, receipt.payments).cash > 0;
    SendToReceiptPrinter(printer, EscPosReceipt(receipt, printer.paperMm, printer.drawer && cash && !copy));
    return true;
  } catch (const std::exception &e) {
    auto *ov = dynamic_cast<const EOvError *>(&e);
    ShowWarning("Tidak bisa mencetak nota\r\nPesan kesalahan : " + (ov ? ov->message() : QString::fromUtf8(e.what())));
    return false;
  }
}
