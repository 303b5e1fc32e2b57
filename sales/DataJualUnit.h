#pragma once
// The sales list ("Data Penjualan", sales/CariJualUnit) with its entry windows: new and edit open
// the sales invoice, return a sales return of the current sale.

#include "sales/CariJualUnit.h"

class TfrmDataJual : public TfrmInvoiceList {
public:
  explicit TfrmDataJual(QObject *owner = nullptr, QWidget *parent = nullptr);
};

// The sales list inside the main window (menu "Penjualan").
void ShowDataJual();
