#pragma once
// The purchase list's description (its query, columns, lines and printed list) and the invoice
// picker CariBeli over it that the purchase return screen uses. The list window itself
// (purchasing/DataBeliUnit) adds the entry windows it opens.

#include "framework/InvoiceListForm.h"

#include <QDateTime>

// A purchase as the picker returns it; nofaktur is empty when nothing was picked.
struct TDataBeli {
  QDateTime tanggal;
  QVariant idsupplier;
  QVariant idgudang;
  QString nofaktur;
  QString namagudang;
  QString namasupplier;
  QString alamat;
  double total = 0;
};

// The purchase list ("Data Beli"): the purchases of a period with their lines; no entry window is
// named. Only a posted purchase has goods to send back.
TInvoiceListDef BeliListDef();
// Modal picker over every posted purchase; an empty keyword lists them all, a keyword the matching
// ones. Only posted purchases can be returned.
TDataBeli CariBeli(const QString &keyword);
// The list's query and its lines, shared with the benchmark.
QString DataBeliSQL();
QString DataBeliLinesSQL();
