#pragma once
#include <QApplication>
#include "ui/OvMessages.h"

// The application object. Its event dispatch is where a user action ends: a silent abort stops it
// without a word, any other exception is shown through ShowDBError.
class TOvApplication : public QApplication {
public:
  TOvApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};
