#include "ui/AppShell.h"

#include <QAction>

namespace {

TAppShell *shell = nullptr;

}  // namespace

TAppShell *AppShell() { return shell; }

void SetAppShell(TAppShell *s) { shell = s; }

QIcon ActionIcon(const QString &actionName) {
  QAction *action = shell ? shell->Action(actionName) : nullptr;
  return action ? action->icon() : QIcon();
}
