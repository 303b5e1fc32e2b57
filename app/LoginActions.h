#pragma once
// Logging in and out of the main window: the actions a user's level may use, the user panel,
// and the screens a login leads to.

#include <QString>
#include <functional>

class QAction;
class QWidget;

// What a login changes in the main window.
struct TLoginTarget {
  QWidget *window = nullptr;  // whose child windows a logout closes
  std::function<QAction *(const QString &name)> action;
  std::function<void(const QString &text)> setUserPanel;
};

// Logged in (true) or logged out (false): closes child windows on logout, enables the actions
// by the user's rights, updates the user panel, opens the program settings or the POS screen.
void ApplyLogin(const TLoginTarget &target, bool loggedIn);
bool IsUserLoggedIn();
