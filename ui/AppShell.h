#pragma once
// What screens may ask of the program's main window without knowing it: the ribbon action that
// opens them (for their title and icon) and ending the program. The main window registers itself;
// without one (tests, a screen on its own) the answers are empty and nothing ends.

#include <QIcon>
#include <QString>

class QAction;

class TAppShell {
public:
  virtual ~TAppShell() = default;
  // The ribbon action by name ("_PenjualanPOS"); null when there is none.
  virtual QAction *Action(const QString &name) const = 0;
  // Asks the usual exit question and closes the program; false when the user stays.
  virtual bool CloseProgram() = 0;
  // Ends the program without a question (asked already, by the cashier's till say).
  virtual void CloseWithoutQuestion() = 0;
};

// The registered main window, null when none.
TAppShell *AppShell();
void SetAppShell(TAppShell *shell);
// The icon of a ribbon action, empty without a main window.
QIcon ActionIcon(const QString &actionName);
