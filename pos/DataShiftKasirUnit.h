#pragma once
// The back-office list of cashier shifts ("Data Shift Kasir"): the shifts opened in a period (today
// when it opens) with their cashier, workstation, float, expected and counted cash and difference;
// below, the cash movements of the current shift. "Cetak Laporan Shift" shows the shift's report
// (Z) again, to print from the preview.

#include "framework/DataDtlOptForm.h"

class TfrmDataShiftKasir : public TfrmDataDtlOpt {
  Q_OBJECT
public:
  explicit TfrmDataShiftKasir(QObject *owner = nullptr, QWidget *parent = nullptr);

  void _ReprintExecute() override;
};

// The list inside the main window (menu "Shift Kasir"), showing today's shifts.
void ShowDataShiftKasir();
