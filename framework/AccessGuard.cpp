/*
 * Refuses access with an error box and an abort; RequireHakAkses does so only when CekHakAkses
 * denies the rights.
 */
#include "framework/AccessGuard.h"

#include "data/OvFunctions.h"
#include "ui/OvMessages.h"

const QString MsgNoAccess = "Anda tidak diperkenankan mengakses menu ini";

void RefuseAccess() {
  ShowError(MsgNoAccess);
  Abort();
}

void RequireHakAkses(int idMenu, THakSet hak) {
  if (!CekHakAkses(idMenu, hak)) RefuseAccess();
}
