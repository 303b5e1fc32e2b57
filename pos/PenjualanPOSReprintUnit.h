#pragma once
// Reprinting at the till (F8): today's receipts of the till, the newest (the last one printed)
// first; Enter or "Pilih" prints the chosen one again, marked as a copy. The till's own print right
// covers it, not the rights of the sales list.

#include "pos/TillDialog.h"

#include <QVariantMap>
#include <functional>

class TDBGrid;
class TOvDataSet;

class TfrmPenjualanPOSReprint : public TfrmTillDialog {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOSReprint(QObject *owner = nullptr, QWidget *parent = nullptr);

  // Told the number of a receipt that was printed again.
  std::function<void(const QString &nonota)> OnPrinted;

  void btnOKClick() override;  // "Pilih"

protected:
  bool EnterOn(QWidget *focus) override;

private:
  // The window's controls; tests find them by their object names.
  TDBGrid *dbgNota;
  TOvDataSet *qryNota;
};

// Opens the list of today's receipts (the print right on the till's menu).
void ShowPenjualanPOSReprint(std::function<void(const QString &nonota)> onPrinted);

// Prints a receipt of the till (mode 1 to the printer, 2 the designer): on the workstation's ESC/POS
// receipt printer when setting.ini names one, else through the report. A failure is shown as the
// warning "Tidak bisa mencetak nota" with its reason, and gives false.
bool CetakStruk(const QString &nonota, int mode, const QVariantMap &variables = {});
