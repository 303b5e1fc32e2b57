#pragma once
// The report windows of the ribbon page Laporan, one opener each (rights checked on its menu).

#include "documents/LaporanQuery.h"

#include <functional>

class TfrmLaporan;

// Opens (or brings forward) the window of a report; the window, or null when refused.
TfrmLaporan *ShowLaporan(NLaporan id);
// The ribbon action of each report and its opener, for the main window.
void RegisterLaporanOpeners(const std::function<void(const char *action, std::function<void()> opener)> &add);
