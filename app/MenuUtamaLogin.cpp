// Logging in and out of the main window: the actions a user's level may use, the user panel,
// and the screens a login leads to.
#include "app/MenuUtamaUnit.h"

#include "access/LoginUnit.h"
#include "access/Menus.h"
#include "data/OvFunctions.h"
#include "data/TypeUnit.h"
#include "data/UserRights.h"
#include "framework/BaseForm.h"
#include "framework/OvComponents.h"
#include "ui/OvMessages.h"

#include <QAction>

namespace {

void enable(TfrmMenuUtama *w, const char *action, bool enabled) {
  if (QAction *a = w->Action(action)) a->setEnabled(enabled);
}

// Runs a ribbon action as if clicked; a screen that is refused or fails leaves the login done.
void execute(TfrmMenuUtama *w, const char *action) {
  if (QAction *a = w->Action(action); a && a->isEnabled()) RunGuarded([a] { a->trigger(); });
}

}  // namespace

bool TfrmMenuUtama::IsLoggedIn() const { return CurrentUser.iduser != 0; }

void TfrmMenuUtama::SetLogin(bool value) {
  if (!value) CloseAllForms(this);
  for (int id = 1; id <= MenuCount; ++id)
    enable(this, MenuInfo(id)->action, value && CekHakAkses(id, Hak(NHakAction::haStatus)));
  enable(this, "_Login", !value);
  enable(this, "_Logout", value);
  enable(this, "_GantiPassword", value);
  for (const char *always : {"_SettingDB", "_Keluar", "_About"}) enable(this, always, true);

  if (!value) {
    CurrentUser = TUser();
    SetPanelText(4, "Login : ");
    return;
  }
  SetPanelText(4, "Login : " + CurrentUser.nama);
  // The company identity comes first; a cashier works on the POS screen.
  if (CekHakAkses(mnSetting, Hak(NHakAction::haStatus)) && Company[NCompany::cpNama].trimmed().isEmpty())
    execute(this, "_Setting");
  if (CekHakAkses(mnPenjualanPOS, Hak(NHakAction::haStatus)) && CurrentUser.idlevel == 2)
    execute(this, "_PenjualanPOS");
}

void TfrmMenuUtama::_LoginExecute() { SetLogin(ShowLogin()); }

void TfrmMenuUtama::_LogoutExecute() {
  if (Confirm("Anda yakin untuk logout?")) SetLogin(false);
}
