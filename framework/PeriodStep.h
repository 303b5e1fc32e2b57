#pragma once
// The period buttons of the document lists and the reports: this month, a month back or on,
// today, a day back or on.

#include <QDate>
#include <utility>

enum class NPeriodStep { psThisMonth, psPrevMonth, psNextMonth, psToday, psPrevDay, psNextDay };

// The period (first, last day) a button gives when the period now starts on from: a month step
// gives the whole month, a day step the one day.
std::pair<QDate, QDate> SteppedPeriod(NPeriodStep step, const QDate &from, const QDate &today);
