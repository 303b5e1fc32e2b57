/*
 * Holds the logged-in user; refuses an empty right set or a menu id outside 1..MenuCapacity.
 */
#include "data/UserRights.h"

TUser CurrentUser;

bool CekHakAkses(int idMenu, THakSet hak) {
  if (hak == 0 || idMenu < 1 || idMenu > MenuCapacity) return false;
  const THakSet held = CurrentUser.Hak[idMenu];
  return (held & Hak(NHakAction::haStatus)) && (held & hak) == hak;
}
