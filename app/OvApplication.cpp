#include "app/OvApplication.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "ui/OvMessages.h"
#include "framework/QtTexts.h"

TOvApplication::TOvApplication(int &argc, char **argv) : QApplication(argc, argv) {
  setApplicationName("Velmora");
  setApplicationDisplayName("Velmora");
  InstallQtTexts(this);
}

bool TOvApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const EAbort &) {
    return true;
  } catch (const std::exception &e) {
    ShowDBError(e);
    return true;
  }
}
