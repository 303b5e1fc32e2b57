// Logging in and out of the main window.
#include "app/MenuUtamaUnit.h"

#include "data/OvFunctions.h"

#include <QAction>
#include <QMdiArea>

namespace {
bool loggedIn = false;
}

bool TfrmMenuUtama::IsLoggedIn() const { return loggedIn; }

void TfrmMenuUtama::SetLogin(bool value) {
  if (!value) m_mdi->closeAllSubWindows();
  loggedIn = value;
  for (QAction *a : Actions()) {
    const QString n = a->objectName();
    if (n == "_SettingDB" || n == "_Keluar" || n == "_About") a->setEnabled(true);
    else if (n == "_Login") a->setEnabled(!value);
    else a->setEnabled(value);
  }
  SetPanelText(4, "Login : ");
}

void TfrmMenuUtama::_LoginExecute() {}

void TfrmMenuUtama::_LogoutExecute() {
  if (Confirm("Anda yakin untuk logout?")) SetLogin(false);
}
