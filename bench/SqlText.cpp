/*
 * Implements TSqlText's appenders, which write straight into text, and DocumentNumberText, which
 * reuses Number and strips the surrounding quotes.
 */
#include "bench/SqlText.h"

#include <charconv>

TSqlText &TSqlText::Int(std::int64_t v) {
  char buf[24];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  text.append(buf, end);
  return *this;
}

// Writes the digits in reverse into buf, then pushes them out backwards, zero-padded to at least
// width; for example v=7 with width 3 gives "007". v must not be negative.
void TSqlText::digits(std::int64_t v, int width) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0 || n < width);
  while (n > 0) text.push_back(buf[--n]);
}

// The sign is written first, then the whole units and four fractional digits, so -12345 becomes
// "-1.2345".
TSqlText &TSqlText::Money(TMoney v) {
  if (v < 0) {
    text.push_back('-');
    v = -v;
  }
  digits(v / MoneyUnit, 1);
  text.push_back('.');
  digits(v % MoneyUnit, 4);
  return *this;
}

TSqlText &TSqlText::Quoted(std::string_view s) {
  text.push_back('\'');
  for (char c : s) {
    if (c == '\'') text.push_back('\'');
    text.push_back(c);
  }
  text.push_back('\'');
  return *this;
}

TSqlText &TSqlText::Date(const QDate &d) {
  text.push_back('\'');
  digits(d.year(), 4);
  text.push_back('-');
  digits(d.month(), 2);
  text.push_back('-');
  digits(d.day(), 2);
  text.push_back('\'');
  return *this;
}

TSqlText &TSqlText::DateTime(const QDate &d, int secondOfDay) {
  Date(d);
  text.pop_back();
  text.push_back(' ');
  digits(secondOfDay / 3600, 2);
  text.push_back(':');
  digits(secondOfDay / 60 % 60, 2);
  text.push_back(':');
  digits(secondOfDay % 60, 2);
  text.push_back('\'');
  return *this;
}

TSqlText &TSqlText::Number(std::string_view prefix, std::int64_t counter) {
  text.push_back('\'');
  text.append(prefix);
  // Only the low seven digits are kept, so a counter of 12345678 is written as "2345678".
  digits(counter % 10000000, 7);
  text.push_back('\'');
  return *this;
}

std::string DocumentNumberText(std::string_view prefix, std::int64_t counter) {
  TSqlText t;
  t.Number(prefix, counter);
  return t.text.substr(1, t.text.size() - 2);
}
