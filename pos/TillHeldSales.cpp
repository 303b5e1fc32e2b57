/*
 * Shows the held-sale count on the F7 key and opens the held-sales window, giving it one callback
 * that re-reads the lines and the count and another that clears the payment and shows a notice.
 */
#include "pos/TillHeldSales.h"

#include "pos/PenjualanPOSPendingUnit.h"
#include "pos/TillCheckout.h"
#include "pos/TillLayout.h"
#include "pos/TillLines.h"

#include <QLabel>
#include <QPushButton>

void ShowHeldCount(QPushButton *btnPending) {
  // The cashier sees that customers' sales are waiting.
  const int held = HeldSaleCount();
  // With 3 held the key reads "F7\nPending (3)"; at 0 the plain caption returns and the tooltip is
  // emptied.
  btnPending->setText(held > 0 ? "F7\nPending (" + QString::number(held) + ")" : QString("F7\nPending"));
  btnPending->setToolTip(held > 0 ? QString::number(held) + " penjualan ditahan" : QString());
}

void OpenHeldSales(const TTillWidgets &ui, TPosSale &sale, TTillLines &lines, TTillCheckout &checkout) {
  ShowPenjualanPOSPending(
    [till = &ui, lines = &lines] {
      lines->Refresh();
      ShowHeldCount(till->btnPending);
    },
    [till = &ui, checkout = &checkout](const QString &notice) {
      checkout->ClearPayment();
      till->lblKembali->hide();
      till->ShowNotice(notice);
    },
    &sale);
  ui.FocusKode();
}
