#pragma once
// The base of document entry windows: a data area above a strip with "Simpan" and "Batal",
// shown modally and closed with a result. Ctrl+S clicks "Simpan" when it is enabled and shown.
// "Batal" (and Esc) closes with Cancel only until the focus has entered the data area, unless
// the window says it always closes (SetBatalCloses).

#include "framework/BaseForm.h"

class QPushButton;

class TfrmTransaksi : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmTransaksi(QObject *owner = nullptr, QWidget *parent = nullptr);

  // "Batal" and Esc close with Cancel whatever the focus did (most entry windows).
  void SetBatalCloses(bool value) { m_batalCloses = value; }

  // The descendant's save; btnSimpan runs it.
  virtual void btnSimpanClick() {}
  virtual void btnBatalClick();
  virtual void _DoSaveExecute();

protected:
  // False when the window opens, true once the focus has been inside pnlTrans.
  bool PanelEntered = false;
  // The window's frame for descendants to fill; tests find the controls by their object names.
  TPanel *pnlTrans;
  TPanel *pnlButton;
  QPushButton *btnSimpan;
  QPushButton *btnBatal;
  QAction *_DoSave;

  QAbstractButton *CancelButton() const override;
  virtual void pnlTransEnter() { PanelEntered = true; }

private:
  bool m_batalCloses = false;
};
