// SPDX-License-Identifier: Apache-2.0
// The window tests run on the offscreen platform unless told otherwise, with
// the program's own font and style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/toolkit/toolkit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the window remembers goes to a folder of this run, never to the
  // user's own settings; each test points it at its own folder as well.
  QTemporaryDir settings(QDir::tempPath() + "/routelark-settings-XXXXXX");
  if (!settings.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  // Nor does a window of a test keep its recovery copy among the user's own.
  QTemporaryDir state(QDir::tempPath() + "/routelark-state-XXXXXX");
  if (!state.isValid()) return 1;
  qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
  QApplication application(argc, argv);
  routelark::ui::InstallEmbeddedFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
