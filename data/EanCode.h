#pragma once
// The check digit of EAN-8, UPC-A (12 digits) and EAN-13 codes.

#include <QString>

// The check digit that completes these digits (the code without its last digit); -1 when they are
// not all digits.
int EanCheckDigit(const QString &digitsWithoutCheck);
// True for 8, 12 or 13 digits whose last digit is the check digit of the others.
bool HasValidEanCheckDigit(const QString &code);
