#pragma once
// The frame of the till's two small dialogs (held sales, line removal): the till's title and icon,
// only a "Batal" button, Esc or Batal closing with a refresh of the till, Enter on a button pressing
// it, and the opener rule (the delete right on the till's menu, one dialog at a time).

#include "framework/DialogUnit.h"
#include "framework/OvComponents.h"

#include <QApplication>

#include <functional>

class TfrmTillDialog : public TfrmDialog {
  Q_OBJECT
public:
  TfrmTillDialog(const QString &caption, QObject *owner, QWidget *parent);

  // Lets the till re-read its lines and its total.
  std::function<void()> OnClose;
  void btnBatalClick();
  bool FormKeyPreview(QKeyEvent *event) override;

protected:
  // Enter on the focused control; true when it was used.
  virtual bool EnterOn(QWidget *focus) = 0;
};

// Refuses without the delete right on the till's menu (silent abort after the message).
void RequireTillDeleteRight();

template <class TForm>
void ShowTillDialog(const char *className, std::function<void()> onClose,
                    const std::function<void(TForm *)> &prepare = {}) {
  RequireTillDeleteRight();
  CloseFormsByClass(className, qApp, false);
  auto *form = new TForm(qApp);
  form->OnClose = std::move(onClose);
  if (prepare) prepare(form);
  form->ShowModal();
}
