#pragma once
// The base of small modal dialogs: the title strip (which also moves the dialog), a data area and an
// "OK"/"Batal" strip.
// "OK" means what the descendant gives it (btnOKClick); "Batal" and Esc close with Cancel.

#include "framework/BaseForm.h"

class QPushButton;

class TfrmDialog : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDialog(QObject *owner = nullptr, QWidget *parent = nullptr);

  virtual void btnOKClick() {}

protected:
  // The dialog's frame for descendants to fill; tests find the controls by their object names.
  TPanel *pnlData;
  TPanel *pnlButton;
  QPushButton *btnOK;
  QPushButton *btnBatal;

  QAbstractButton *CancelButton() const override;
};
