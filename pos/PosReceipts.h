#pragma once
// The receipts of the till: which sales were rung up at the till (they print as a receipt wherever
// they are printed from) and the list of a day's receipts the cashier reprints from.

#include <QDate>
#include <QString>

class TOvDB;

// The prefix of the till's sale numbers as the numbering table has it ("JP" by default).
QString TillPrefix(TOvDB *db = nullptr);
// True when the sale with this number was rung up at the till.
bool IsTillSale(const QString &nonota, TOvDB *db = nullptr);
// The till's receipts of a day, the newest first: nonota, jam (the time of the sale), kasir
// (the employee, or the user when none is linked) and total (after the note discount).
QString TillReceiptsSQL(const QDate &day, TOvDB *db = nullptr);
