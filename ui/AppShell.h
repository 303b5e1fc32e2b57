#pragma once
// What screens may ask of the program's main window without knowing it: the ribbon action that
// opens them (for their title and icon) and ending the program. The main window registers itself;
// without one (tests, a screen on its own) the answers are empty and nothing ends.

#include <QIcon>
#include <QString>
#include <functional>

class QAction;

// The main window's answers, given as functions so that nothing here knows the main window.
struct TAppShell {
  // The ribbon action by name ("_PenjualanPOS"); null when there is none.
  std::function<QAction *(const QString &name)> action;
  // Asks the usual exit question and closes the program; false when the user stays.
  std::function<bool()> closeProgram;
  // Ends the program without a question (asked already, by the cashier's till say).
  std::function<void()> closeWithoutQuestion;

  QAction *Action(const QString &name) const { return action ? action(name) : nullptr; }
  bool CloseProgram() const { return closeProgram && closeProgram(); }
  void CloseWithoutQuestion() const {
    if (closeWithoutQuestion) closeWithoutQuestion();
  }
};

// The registered main window, null when none.
const TAppShell *AppShell();
// Registers the main window's answers (a copy is kept); an empty shell unregisters it.
void SetAppShell(const TAppShell &shell);
// The icon of a ribbon action, empty without a main window.
QIcon ActionIcon(const QString &actionName);
