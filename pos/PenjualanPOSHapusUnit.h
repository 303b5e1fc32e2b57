#pragma once
// Removing lines from the sale in progress at the till: all lines, or one chosen line.

#include "pos/TillDialog.h"

#include <functional>

class QRadioButton;
class TDBGrid;
class TOvDataSet;

class TfrmPenjualanPOSHapus : public TfrmTillDialog {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOSHapus(QObject *owner = nullptr, QWidget *parent = nullptr);
  // Reads the sale's lines the dialog offers (its opener does, before showing it).
  void ReadLines();

protected:
  bool EnterOn(QWidget *focus) override;

private:
  // The dialog's controls; tests find them by their object names.
  QRadioButton *rbSemuaItem;
  QRadioButton *rbPerItem;
  TDBGrid *dbgTemp;
  TOvDataSet *qryTemp;
};

// Needs the delete right on the till's menu; onClose lets the till re-read its lines.
void ShowPenjualanPOSHapus(std::function<void()> onClose);
