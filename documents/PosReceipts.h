#pragma once
// The receipts of the till: the list of a day's receipts the cashier reprints from. Which sales
// were rung up at the till is documents/TillSales.

#include "documents/TillSales.h"

#include <QDate>
#include <QString>

class TOvDB;

// The till's receipts of a day, the newest first: nonota, jam (the time of the sale), kasir
// (the employee, or the user when none is linked) and total (after the note discount).
QString TillReceiptsSQL(const QDate &day, TOvDB *db = nullptr);
