#pragma once
// Removing lines from the sale in progress at the till: all lines, or one chosen line.

#include "framework/DialogUnit.h"

#include <functional>

class QRadioButton;
class TDBGrid;
class TOvDataSet;

class TfrmPenjualanPOSHapus : public TfrmDialog {
  Q_OBJECT
public:
  explicit TfrmPenjualanPOSHapus(QObject *owner = nullptr, QWidget *parent = nullptr);

  QRadioButton *rbSemuaItem;
  QRadioButton *rbPerItem;
  TDBGrid *dbgTemp;
  TOvDataSet *qryTemp;
  std::function<void()> OnClose;

  void btnBatalClick();
  bool FormKeyPreview(QKeyEvent *event) override;
};

// Needs the delete right on the till's menu; onClose lets the till re-read its lines.
void ShowPenjualanPOSHapus(std::function<void()> onClose);
