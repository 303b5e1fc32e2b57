/*
 * Starts the program: it stops without a display, then creates the application, main window and
 * database module, registers the openers and runs the event loop.
 */
#include "app/MenuUtamaUnit.h"
#include "app/OvApplication.h"
#include "app/Openers.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"

#include <cstdio>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "Velmora needs a display: no DISPLAY is set (run it on a desktop, or under xvfb-run).\n");
    return 1;
  }
  TOvApplication app(argc, argv);
  app.setApplicationName("Velmora");
  InitAppPaths(QCoreApplication::applicationDirPath());
  TfrmMenuUtama mainWindow;
  OvDB = new TOvDB(&app);
  // The openers are registered before the window is shown.
  RegisterOpeners();
  mainWindow.show();
  int result = app.exec();
  delete OvDB;
  OvDB = nullptr;
  return result;
}
