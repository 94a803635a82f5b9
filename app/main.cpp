// SPDX-License-Identifier: Apache-2.0
// Routelark: the window program. The first argument, if any, names a
// configuration file to import at start, or asks for help or the version.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/terminal_options.h"
#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so no display is needed.
  if (argc > 1) {
    if (const std::optional<int> code = routelark::app::AnswerOnTerminal(argv[1], std::cout))
      return *code;
  }
  QApplication application(argc, argv);
  routelark::ui::InstallEmbeddedFont();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  routelark::ui::AppState state;
  routelark::ui::StartUp(state, args);
  const int code = routelark::ui::RunEventLoop(state);
  // With the session ended everything the program keeps is on disk, and the
  // system frees the window with the process: taking its controls and Qt
  // apart one by one would only cost time. What another program may still
  // ask for (the clipboard) needs Qt's orderly way out.
  if (routelark::ui::EndSession(state)) {
    std::fflush(nullptr);
    std::quick_exit(code);
  }
  routelark::ui::ShutDown(state);
  return code;
}
