#pragma once
// The refusal every opener and list action gives when the logged-in user lacks a right.

#include "data/UserRights.h"

#include <QString>

extern const QString MsgNoAccess;  // "Anda tidak diperkenankan mengakses menu ini"

// Shows the refusal as an error box and ends the user's action silently.
[[noreturn]] void RefuseAccess();
// Refuses unless the user's level holds the rights on the menu (CekHakAkses).
void RequireHakAkses(int idMenu, THakSet hak);
