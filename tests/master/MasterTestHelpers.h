#pragma once
// Driving the master windows in tests: rights, typing into panel controls, reading them back.

#include <QString>

class QWidget;
class TfrmData;

// Logs in user 1 with every right on every menu.
void GiveAllRights();
// The window with its rows open, shown and active.
TfrmData *OpenShownList(TfrmData *w);
template <class TForm> TForm *OpenShown(TForm *w) {
  OpenShownList(w);
  return w;
}
// Replaces a control's text as typed (a pick list chooses the item).
void Fill(QWidget *control, const QString &text);
QString ControlText(QWidget *control);
