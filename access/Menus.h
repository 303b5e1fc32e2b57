#pragma once
// The fixed menus whose rights are held per user level: id, the name the rights matrix shows,
// and the main window's action that opens the menu.

#include <QString>

struct TMenuInfo {
  int id;
  const char *name;    // "Nama Menu"
  const char *action;  // ribbon action; empty for a right that opens no window
};

// Menus 1 to MenuCount in id order.
const TMenuInfo *Menus();
// The menu with the id; null outside 1..MenuCount.
const TMenuInfo *MenuInfo(int idMenu);
