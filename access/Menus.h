#pragma once
// The fixed menus whose rights are held per user level: id, the name the rights matrix shows,
// and the main window's action that opens the menu.

#include <QString>

struct TMenuInfo {
  int id;
  const char *name;    // "Nama Menu"
  const char *action;  // ribbon action; empty for a right that opens no window
};

// The highest menu id: the menus of no document kind (data/UserRights.h) and the kinds' menus in
// their entries together, every id from 1 up to it used once.
extern const int MenuCount;

// Menus 1 to MenuCount in id order.
const TMenuInfo *Menus();
// The menu with the id; null outside 1..MenuCount.
const TMenuInfo *MenuInfo(int idMenu);

// Completes the `user_hakakses` rows of a level: level 1 gets every right on every menu; other
// levels get the missing rows with no rights.
void IsiHakAkses(int idLevel);
