#pragma once
// Hooks every screen's opener into the main window's ribbon actions.
void RegisterOpeners();
