#pragma once
// An entry window's lines as tests reach them: by the object names of its query and its grid.

#include "data/OvDataSet.h"
#include "framework/DBGrid.h"
#include "tests/support/TestSupport.h"

inline TOvDataSet *Lines(QObject &entry) { return Child<TOvDataSet>(&entry, "qryTemp"); }
inline TDBGrid *LinesGrid(QObject &entry) { return Child<TDBGrid>(&entry, "dbgTemp"); }
