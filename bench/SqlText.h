#pragma once
// Fast building of SQL value lists for bulk loading: plain integers, amounts held in
// ten-thousandths, quoted texts and dates, appended to one growing byte buffer.

#include <QDate>
#include <cstdint>
#include <string>
#include <string_view>

// Amounts and quantities are kept as whole ten-thousandths, the scale of the decimal(19,4) columns.
using TMoney = std::int64_t;
constexpr TMoney MoneyUnit = 10000;

class TSqlText {
public:
  std::string text;

  TSqlText &Raw(std::string_view s) { text.append(s); return *this; }
  TSqlText &Char(char c) { text.push_back(c); return *this; }
  TSqlText &Int(std::int64_t v);
  // A decimal with four places, e.g. 12500.5000.
  TSqlText &Money(TMoney v);
  // A quoted text; single quotes are doubled (the session runs with NO_BACKSLASH_ESCAPES).
  TSqlText &Quoted(std::string_view s);
  TSqlText &Null() { return Raw("NULL"); }
  TSqlText &Date(const QDate &d);                          // 'yyyy-mm-dd'
  TSqlText &DateTime(const QDate &d, int secondOfDay);     // 'yyyy-mm-dd hh:mm:ss'
  // A document number: prefix and the counter in seven digits, quoted ('JL0000042').
  TSqlText &Number(std::string_view prefix, std::int64_t counter);
  TSqlText &Comma() { return Char(','); }
private:
  void digits(std::int64_t v, int width);
};

// The number text without quotes, for lookups and tests.
std::string DocumentNumberText(std::string_view prefix, std::int64_t counter);
