#pragma once
// Barcodes printed by a shop scale on weighed or priced goods: an EAN-13 whose first two digits
// are a prefix of the shop's scale range, then the item's code, then the weight in grams or the
// price, then the check digit. The format is shop-wide, in table `setting` ("timbangan").

#include <QString>

struct TScaleFormat {
  enum NValue { Weight, Price };
  int prefixFrom = 20, prefixTo = 29;  // two-digit prefixes the scale prints
  int itemDigits = 5;                  // digits of the item's code after the prefix
  NValue value = Weight;               // what the remaining digits carry
  int valueDigits() const { return 13 - 2 - itemDigits - 1; }
  // Empty when the format can be used, else what is wrong with it (Indonesian).
  QString Problem() const;
};

struct TScaleCode {
  bool isScale = false;  // the code has the scale's shape (13 digits, a prefix of the range)
  QString error;         // a scale code that cannot be sold (a misread); empty when valid
  QString itemCode;      // the digits naming the item, as printed
  double weightKg = 0;   // Weight: the grams / 1000
  double price = 0;      // Price: the amount printed
};

TScaleCode ParseScaleCode(const QString &code, const TScaleFormat &format);
// The quantity of an item at unitPrice whose price is price: to 3 decimals (grams of a kg).
double ScaleQuantityForPrice(double price, double unitPrice);

// Reads and writes the shop's scale format (defaults when none is stored).
TScaleFormat ReadScaleFormat();
void WriteScaleFormat(const TScaleFormat &format);
