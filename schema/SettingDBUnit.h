#pragma once
// The database settings and maintenance dialog.

// Shows the dialog modally; true when it closed with OK (the settings were saved).
bool ShowSettingDB();
