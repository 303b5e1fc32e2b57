/*
 * Runs the program in one of two ways. A command-line operation runs without a window on a
 * QCoreApplication and returns its exit code. Anything else needs a display and runs the main
 * window's event loop. In both cases the application paths are set from the executable's folder,
 * and the global OvDB is created as a child of the application object.
 */
#include "app/CommandLine.h"
#include "app/MenuUtamaUnit.h"
#include "app/OvApplication.h"
#include "app/Openers.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"
#include "framework/QtTexts.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

int runMaintenance(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  InstallQtTexts(&app);
  InitAppPaths(QCoreApplication::applicationDirPath());
  OvDB = new TOvDB(&app);
  return RunCommandLine(app.arguments());
}

}  // namespace

int main(int argc, char **argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (IsCommandLineOperation(arguments)) return runMaintenance(argc, argv);

  // The display is checked before TOvApplication is built, so a desktop without one ends with this
  // message and exit code 1 rather than inside the GUI start-up.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "Velmora needs a display: no DISPLAY is set (run it on a desktop, or under xvfb-run).\n");
    return 1;
  }
  TOvApplication app(argc, argv);
  InitAppPaths(QCoreApplication::applicationDirPath());
  TfrmMenuUtama mainWindow;
  OvDB = new TOvDB(&app);
  RegisterOpeners();
  mainWindow.show();
  const int result = app.exec();
  // OvDB is deleted once the event loop has returned and is then reset to nullptr.
  delete OvDB;
  OvDB = nullptr;
  return result;
}
