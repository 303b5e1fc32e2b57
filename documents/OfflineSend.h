#pragma once
// Sends one sale of the till's offline queue to the server through the save every document takes:
// its number, header, lines, payments, shift and stock card in one transaction, under the number
// printed on its receipt and its reference. A reference the server already holds marks the sale
// stored without storing it again (a send whose answer was lost, a till killed while sending, a
// save begun online before the connection died). Goods sold offline have left the shop, at the
// price the customer paid: the sale is booked even when an item's stock went below nothing since,
// and is recorded in `jual_offline` with those items for the back office to look at.

#include "documents/OfflineQueue.h"

#include <QString>

class TOvDB;

struct TSentSale {
  QString storedAs;    // the sale's number on the server
  bool already = false;  // it was there before this send
  QString negative;    // items whose stock went below nothing by it, comma separated
};

// workstation: the till's name as the back office sees it.
TSentSale SendQueuedSale(TOvDB *db, const TQueuedSale &sale, const QString &workstation);
