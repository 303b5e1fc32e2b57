#pragma once
// The purchase list ("Data Beli", purchasing/CariBeliUnit) with its entry windows: new and edit
// open the purchase invoice, return a purchase return of the current posted purchase, and
// "Cetak Label" the barcode labels of the goods received.

#include "purchasing/CariBeliUnit.h"

class TfrmDataBeli : public TfrmInvoiceList {
public:
  explicit TfrmDataBeli(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// The purchase list inside the main window (menu "Pembelian").
void ShowDataBeli();
