/*
 * Works out the period a step button gives from the current start date and today; month steps move
 * from the start's month, day steps from the start itself.
 */
#include "framework/PeriodStep.h"

std::pair<QDate, QDate> SteppedPeriod(NPeriodStep step, const QDate &start, const QDate &today) {
  QDate from = start;
  switch (step) {
    case NPeriodStep::psThisMonth: from = today.addDays(1 - today.day()); break;
    // addMonths clamps a 31st to a shorter month's last day, and the day is then set back to the
    // 1st.
    case NPeriodStep::psPrevMonth: from = from.addMonths(-1), from = from.addDays(1 - from.day()); break;
    case NPeriodStep::psNextMonth: from = from.addMonths(1), from = from.addDays(1 - from.day()); break;
    case NPeriodStep::psToday: from = today; break;
    case NPeriodStep::psPrevDay: from = from.addDays(-1); break;
    case NPeriodStep::psNextDay: from = from.addDays(1); break;
  }
  const bool month = step == NPeriodStep::psThisMonth || step == NPeriodStep::psPrevMonth ||
                     step == NPeriodStep::psNextMonth;
  // A month period ends on its last day: from the 1st of a 30-day month, addDays(29) gives the
  // 30th.
  return {from, month ? from.addDays(from.daysInMonth() - 1) : from};
}
