#pragma once
// The chart of a report view drawn with Qt Charts from the rows of its result: bars (vertical or
// horizontal, the first rows when the view says so) and a line over them, value axes labelled in
// rupiah with thousands separators, Indonesian series names from the column captions.

#include "documents/LaporanQuery.h"

class QChart;
class TOvDataSet;

// A new chart of the rows (owned by the caller); empty (no series) when the view has no chart or
// there are no rows.
QChart *NewLaporanChart(const TLapView &view, const TOvDataSet &rows);
