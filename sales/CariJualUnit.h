#pragma once
// The sales list's description (its query, columns, lines and printed list) and the sale picker
// CariJual over it that the till and the return screen use. The list window itself
// (sales/DataJualUnit) adds the entry windows it opens.

#include "framework/InvoiceListForm.h"

#include <QDateTime>

// A sale as the picker returns it; nonota is empty when nothing was picked.
struct TDataJual {
  QDateTime tanggal;
  QVariant idpelanggan;
  QString nonota;
  QString namapelanggan;
  QString alamat;
  double total = 0;
};

// The sales list ("Data Penjualan"): the sales of a period, invoices and till sales alike, with
// their lines; no entry window is named.
TInvoiceListDef JualListDef();
// Modal picker over every sale; an empty keyword lists them all, a keyword the matching ones.
TDataJual CariJual(const QString &keyword);
// The list's query and its lines, shared with the benchmark.
QString DataJualSQL();
QString DataJualLinesSQL();
