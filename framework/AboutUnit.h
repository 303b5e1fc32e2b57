#pragma once
// The about box: the application's title and icon and a few words about the program.

#include "framework/DialogUnit.h"

class QLabel;

class TfrmAbout : public TfrmDialog {
  Q_OBJECT
public:
  explicit TfrmAbout(QObject *owner = nullptr, QWidget *parent = nullptr);

  QLabel *lblAppName;
  QLabel *imgAppIcon;
  QLabel *lblKeterangan;

  void btnOKClick() override { Close(QDialog::Accepted); }
  // Steps of the fade-out when closing (51 steps of 15 ms from full opacity).
  int FadeSteps() const { return m_fadeSteps; }

public slots:
  void done(int result) override;

private:
  int m_fadeSteps = 0;
  bool m_fading = false;
};

void ShowAbout();
