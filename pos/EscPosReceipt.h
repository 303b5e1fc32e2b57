#pragma once
// A till receipt for an ESC/POS printer: the same rows as the printed receipt, laid out in the
// characters of 58 mm or 80 mm paper, with the shop's logo as a raster image.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "documents/PosPayment.h"

class TOvDB;
struct TQueuedSale;

struct TReceiptItem {
  QString name;
  double qty = 0;
  QString unit;
  double price = 0;     // per unit, before the line's discounts
  double subtotal = 0;  // after them
};

struct TReceipt {
  QString shopName, address, phone;
  QByteArray logo;      // image file bytes; none when empty
  QString number;
  QDateTime time;
  QString cashier;
  QVector<TReceiptItem> items;
  double subtotal = 0, noteDiscount = 0, total = 0;
  QVector<TPayment> payments;  // as stored with the sale
  bool copy = false;
};

// The receipt of the till's sale nonota, with the shop's name, address, phone and logo of the
// program's settings. Raises EOvError when there is no such sale.
TReceipt LoadReceipt(const QString &nonota, TOvDB *db = nullptr);

// The receipt of a sale the till stored offline (from its queue), with the shop's settings.
TReceipt OfflineReceipt(const TQueuedSale &sale, const QString &cashier);

// Characters on a line and dots across for a paper width in millimetres (58 or 80).
struct TReceiptPaper {
  int columns;
  int dots;
};
TReceiptPaper ReceiptPaper(int paperMm);

// An amount as printed on a receipt: no decimals unless it has cents.
QString ReceiptAmount(double value);
// Text on the left and right of one line of columns characters, the left cut short when both do
// not fit.
QString ReceiptSpread(const QString &left, const QString &right, int columns);
// Text broken into lines of at most columns characters, at spaces where it can.
QStringList ReceiptWrap(const QString &text, int columns);

// The printer's bytes: initialise, the receipt, feed and cut; the drawer kick first when asked.
QByteArray EscPosReceipt(const TReceipt &receipt, int paperMm, bool kickDrawer);
