/*
 * Checks EAN and UPC codes by recomputing the check digit from the other digits.
 */
#include "data/EanCode.h"

int EanCheckDigit(const QString &digits) {
  int sum = 0;
  // From the right, the digits weigh 3, 1, 3, 1...
  for (int i = 0; i < digits.size(); ++i) {
    const QChar c = digits[digits.size() - 1 - i];
    if (c < '0' || c > '9') return -1;
    sum += (c.unicode() - '0') * (i % 2 == 0 ? 3 : 1);
  }
  // A sum of 57 gives 3; a sum of 60 gives 10, which the outer modulo turns into 0.
  return (10 - sum % 10) % 10;
}

bool HasValidEanCheckDigit(const QString &code) {
  if (code.size() != 8 && code.size() != 12 && code.size() != 13) return false;
  const int check = EanCheckDigit(code.left(code.size() - 1));
  return check >= 0 && code.back() == QChar('0' + check);
}
