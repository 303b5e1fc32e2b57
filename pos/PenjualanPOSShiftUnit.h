#pragma once
// The till's shift dialogs, keyboard only: the float when a shift opens, cash put in or taken out
// with its reason, and the count of the drawer when a shift closes. Enter in the amount goes on to
// the reason (or carries out the step), Enter in the reason carries it out, Esc cancels. A refused
// step (EOvError) shows its message and keeps the dialog open.

#include "pos/TillDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class TNumberEdit;

// ssTutupTertinggal: the count of a shift left open; cancelling it closes the shift without a count.
enum class NShiftStep { ssBuka, ssMasuk, ssKeluar, ssTutup, ssTutupTertinggal };

class TfrmPenjualanPOSShift : public TfrmTillDialog {
  Q_OBJECT
public:
  TfrmPenjualanPOSShift(NShiftStep step, const QString &info, QObject *owner = nullptr, QWidget *parent = nullptr);

  // Carries out the step with the amount and the reason typed.
  std::function<void(double jumlah, const QString &alasan)> OnSimpan;

  void btnOKClick() override;

protected:
  bool EnterOn(QWidget *focus) override;

private:
  NShiftStep m_step;
  // The window's controls; tests find them by their object names.
  QLabel *lblInfo;
  TNumberEdit *edtJumlah;
  QLineEdit *edtAlasan;  // only for cash in and out
};

// Shows the dialog of step with info above the amount; true when onSimpan went through.
bool ShowPenjualanPOSShift(NShiftStep step, const QString &info,
                           std::function<void(double jumlah, const QString &alasan)> onSimpan);
