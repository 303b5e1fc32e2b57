/*
 * Keeps one copy of the main window's answers in a file-level variable; registered is true when
 * any of its three functions is set, so an empty shell makes AppShell return null again.
 */
#include "ui/AppShell.h"

#include <QAction>

namespace {

TAppShell shell;
bool registered = false;

}  // namespace

const TAppShell *AppShell() { return registered ? &shell : nullptr; }

void SetAppShell(const TAppShell &s) {
  shell = s;
  registered = bool(s.action) || bool(s.closeProgram) || bool(s.closeWithoutQuestion);
}

QIcon ActionIcon(const QString &actionName) {
  QAction *action = registered ? shell.Action(actionName) : nullptr;
  return action ? action->icon() : QIcon();
}
