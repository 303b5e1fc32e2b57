#pragma once
// The timed paths of velmora-bench. Each runs the program's real code (screens offscreen, the
// data module, the document routines) against the connected shop database.

#include <QString>
#include <functional>

struct TBenchSettings {
  int runs = 0;        // timed runs per path; 0: the path's default
  bool smoke = false;  // a few runs of every path, to prove they work
  QString paths;       // a regular expression: only the paths it finds in their names (and the
                       // primary-key round trip, the floor) are timed; empty: every path
};

// Runs every path and prints a table through out; false when a path failed.
bool RunBenchmarks(const TBenchSettings &settings, const std::function<void(const QString &)> &out);
