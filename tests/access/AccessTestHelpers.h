#pragma once
// Driving the user and level windows in tests.

#include <QString>

class QLineEdit;
class TfrmData;

// The window with its rows open, shown and active.
TfrmData *OpenShownList(TfrmData *w);
template <class TForm> TForm *OpenShown(TForm *w) {
  OpenShownList(w);
  return w;
}
// Replaces the edit's text as typed.
void Type(QLineEdit *edit, const QString &text);
// A number the database answers.
qlonglong Count(const QString &sql);
// The password column of the user, as stored.
QString StoredPassword(const QString &uname);
