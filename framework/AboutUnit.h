#pragma once
// The about box: the application's title and icon, the program's version (from the build) and the
// database it works on (server version and database name).

#include "framework/DialogUnit.h"

class QLabel;

class TfrmAbout : public TfrmDialog {
  Q_OBJECT
public:
  explicit TfrmAbout(QObject *owner = nullptr, QWidget *parent = nullptr);

  void btnOKClick() override { Close(QDialog::Accepted); }
  // Steps of the fade-out when closing (51 steps of 15 ms from full opacity).
  int FadeSteps() const { return m_fadeSteps; }

public slots:
  void done(int result) override;

private:
  // The window's controls; tests find them by their object names.
  QLabel *lblAppName;
  QLabel *imgAppIcon;
  QLabel *lblKeterangan;
  QLabel *lblVersi;
  int m_fadeSteps = 0;
  bool m_fading = false;
};

// "2.0": the version the program was built as.
QString ProgramVersion();
void ShowAbout();
