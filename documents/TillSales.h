#pragma once
// Which sales were rung up at the till: they print as a receipt wherever they are printed from.

#include <QString>

class TOvDB;

// The prefix of the till's sale numbers as the numbering table has it ("JP" by default).
QString TillPrefix(TOvDB *db = nullptr);
// True when the sale with this number was rung up at the till.
bool IsTillSale(const QString &nonota, TOvDB *db = nullptr);
