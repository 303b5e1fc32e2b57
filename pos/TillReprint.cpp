/*
 * Opens the reprint window with a callback that notes which copy printed; other levels than 2
 * print a receipt picked from the sales list.
 */
#include "pos/TillReprint.h"

#include "data/UserRights.h"
#include "pos/PenjualanPOSReprintUnit.h"
#include "pos/TillLayout.h"
#include "sales/DataJualUnit.h"

void ReprintReceipt(const TTillWidgets &ui) {
  ShowPenjualanPOSReprint([till = &ui](const QString &nonota) { till->ShowNotice("Salinan nota " + nonota + " dicetak."); });
  ui.FocusKode();
}

void DesignReceipt(const TTillWidgets &ui) {
  if (CurrentUser.idlevel == 2) return;
  const QString nonota = CariJual("").nonota;
  // A cancelled pick gives an empty nonota, and nothing prints.
  if (!nonota.isEmpty()) CetakStruk(nonota, 2);
  ui.FocusKode();
}
