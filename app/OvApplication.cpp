#include "app/OvApplication.h"

#include "data/LongWork.h"
#include "data/OvDBModule.h"
#include "data/OvFunctions.h"
#include "ui/BackgroundWait.h"
#include "ui/OvMessages.h"
#include "framework/QtTexts.h"

TOvApplication::TOvApplication(int &argc, char **argv) : QApplication(argc, argv) {
  setApplicationName("Velmora");
  setApplicationDisplayName("Velmora");
  InstallQtTexts(this);
  // Work of minutes at a connect (an upgrade's count) says so in a window instead of looking hung.
  SetLongWorkWaiter([](const QString &caption, const std::function<bool()> &done) {
    WaitInBackground(activeWindow(), {.title = "Memperbarui database", .caption = caption,
                                      .objectName = "dlgPembaruan", .done = done});
  });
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
