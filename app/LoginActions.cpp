#include "app/LoginActions.h"

#include "access/Menus.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/BaseForm.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"

#include <QAction>

namespace {

void enable(const TLoginTarget &w, const char *action, bool enabled) {
  if (QAction *a = w.action(action)) a->setEnabled(enabled);
}

// Runs a ribbon action as if clicked; a screen that is refused or fails leaves the login done.
void execute(const TLoginTarget &w, const char *action) {
  if (QAction *a = w.action(action); a && a->isEnabled()) RunGuarded([a] { a->trigger(); });
}

}  // namespace

bool IsUserLoggedIn() { return CurrentUser.iduser != 0; }

void ApplyLogin(const TLoginTarget &w, bool value) {
  if (!value) CloseAllForms(w.window);
  for (int id = 1; id <= MenuCount; ++id)
    enable(w, MenuInfo(id)->action, value && CekHakAkses(id, Hak(NHakAction::haStatus)));
  enable(w, "_Login", !value);
  enable(w, "_Logout", value);
  enable(w, "_GantiPassword", value);
  for (const char *always : {"_SettingDB", "_Keluar", "_About"}) enable(w, always, true);

  if (!value) {
    CurrentUser = TUser();
    w.setUserPanel("Login : ");
    return;
  }
  w.setUserPanel("Login : " + CurrentUser.nama);
  // The company identity comes first; a cashier works on the POS screen.
  if (CekHakAkses(mnSetting, Hak(NHakAction::haStatus)) && Company[NCompany::cpNama].trimmed().isEmpty())
    execute(w, "_Setting");
  if (CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haStatus)) && CurrentUser.idlevel == 2)
    execute(w, "_PenjualanPOS");
}
