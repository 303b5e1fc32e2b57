// Entry point of every test program: the application object, paths beside the test executable,
// and the data module, as the program sets them up at start.
#include "app/OvApplication.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  TOvApplication app(argc, argv);
  // The user's folders (setting.ini, the till's store) in a scratch folder, never the real home.
  QTemporaryDir home;
  InitAppPathsIn(QCoreApplication::applicationDirPath(), home.path());
  OvDB = new TOvDB(&app);
  int result = RUN_ALL_TESTS();
  delete OvDB;
  OvDB = nullptr;
  return result;
}
