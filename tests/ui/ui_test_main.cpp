// The window tests run on the offscreen platform unless told otherwise, with
// the program's own font and style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ui/toolkit/toolkit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No window of a test keeps its recovery copy among the user's own.
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  QApplication application(argc, argv);
  routelark::ui::InstallEmbeddedFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
