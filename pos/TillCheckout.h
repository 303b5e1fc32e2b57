#pragma once
// Taking the customer's money at the till (F10): the payment panel starts from the cash typed on
// the till, the sale is saved with the payment taken there, the change (or what is owed) shows
// large and the receipt is printed; then the till is ready for the next customer.

#include "documents/PosPayment.h"

#include <QVector>

class TPosSale;
class TTillLink;
class TTillLines;
class TTillShift;
struct TPosHeader;
struct TTillWidgets;

class TTillCheckout {
public:
  TTillCheckout(const TTillWidgets &ui, TPosSale &sale, TTillLink &link, TTillLines &lines, const TPosHeader &header,
                const TTillShift &shift);

  // F10.
  void Pay();
  // The cash typed on the till: the change it gives; it is the payment the next F10 starts from.
  void CashTyped();
  // A new customer: no note discount, payment or change carried over.
  void ClearPayment();
  // The till empty for the next customer: no entry, payment or lines.
  void NextCustomer();
  // F8 while the till sells offline (today's list is the server's): the last receipt printed offline
  // again as a copy, after a question. False when the till sells online.
  bool ReprintOffline();

private:
  // The receipt of a sale stored offline, from the till's queue.
  bool printOffline(const QString &nonota, bool copy = false);
  const TTillWidgets &ui;
  TPosSale &m_sale;
  TTillLink &m_link;
  TTillLines &m_lines;
  const TPosHeader &m_header;
  const TTillShift &m_shift;
  // The payment of an F10 whose save failed: the next F10 starts from it.
  QVector<TPayment> m_payments;
};
