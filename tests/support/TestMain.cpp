// Entry point of every test program: the application object, paths beside the test executable,
// and the data module, as the program sets them up at start.
#include "app/OvApplication.h"
#include "data/AppPaths.h"
#include "data/OvDBModule.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  TOvApplication app(argc, argv);
  InitAppPaths(QCoreApplication::applicationDirPath());
  OvDB = new TOvDB(&app);
  int result = RUN_ALL_TESTS();
  delete OvDB;
  OvDB = nullptr;
  return result;
}
