#pragma once
// What the save of a till's sale writes beside the generic header and stock card: shared by the sale
// saved at the till and the sale rung up while the server could not be reached, sent later.

#include "documents/Document.h"
#include "documents/PosPayment.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TOvDB;
class TSaleLines;

// What the till writes into the sale's header besides its lines.
struct TPosHeader {
  QVariant idkaryawan;       // the cashier's employee, 0 when the user has none
  QVariant idpelanggan = 1;  // the general customer
  QVariant idtermin = 1;     // cash
  QVariant idgudang = 1;     // the shop's warehouse
  int iduser = 0;
  QDate tanggal;             // the server's date
  double diskonNota = 0;     // discount for the whole note, an amount
  QVector<TPayment> payments;  // how the customer paid; stored with the sale
  int idshift = 0;             // the cashier's shift the sale joins; 0: none
};

// The header of a till's sale whose lines add up to subtotal.
THeaderRow TillSaleHeaderRow(const TPosHeader &header, double subtotal);
// The sale's reference first (once it is in, the sale is known to be stored under number), then its
// lines, payments and its link to the shift.
void WriteTillSale(TOvDB *db, const QString &number, const QString &ref, const TSaleLines &lines,
                   const TPosHeader &header);
// Locks the stock rows of the items in the warehouse, by key.
void LockTillItems(TOvDB *db, const QVariant &idgudang, const QStringList &items);
