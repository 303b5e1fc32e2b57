#pragma once
// How a till sale is paid: amounts per method, split across methods, and the change. Cash may be
// more than the total (the change comes out of the cash); the other methods may not, together,
// be more than the total.

#include <QString>
#include <QStringList>
#include <QVector>

class TOvDB;

// The methods in the order the payment panel shows them; Tunai (cash) is the first.
extern const QStringList PaymentMethods;
extern const char *const CashMethod;

struct TPayment {
  QString metode;
  double jumlah = 0;    // what the customer handed over by this method
  QString referensi;    // the card's or the transfer's reference; none for cash
};

struct TPaymentSplit {
  double cash = 0, nonCash = 0;
  double paid = 0;       // cash + nonCash
  double change = 0;     // the cash beyond what the non-cash payments leave of the total
  double shortfall = 0;  // what is still missing of the total
};

// The sums of the payments against total.
TPaymentSplit SplitPayments(double total, const QVector<TPayment> &payments);
// Refuses (EOvError) an unknown method, a negative amount, a reference on cash and non-cash
// payments together above total.
void CheckPayments(double total, const QVector<TPayment> &payments);
// Writes the payments of sale nonota (those with an amount) in the caller's transaction.
void WritePayments(TOvDB *db, const QString &nonota, const QVector<TPayment> &payments);
// The statement WritePayments runs; empty when no payment has an amount.
QString PaymentsSQL(const QString &nonota, const QVector<TPayment> &payments);
// The stored payments of sale nonota in the order they were made.
QVector<TPayment> LoadPayments(const QString &nonota, TOvDB *db);
