#include "schema/SettingDBUnit.h"

// Returns false without showing anything, so every call reads as a dialog that was not confirmed.
bool ShowSettingDB() { return false; }
