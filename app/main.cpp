// Routelark: the window program. The first argument, if any, names a
// configuration file to import at start.
#include <QApplication>
#include <string>
#include <vector>

#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  routelark::ui::InstallEmbeddedFont();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  routelark::ui::AppState state;
  routelark::ui::StartUp(state, args);
  const int code = routelark::ui::RunEventLoop(state);
  routelark::ui::ShutDown(state);
  return code;
}
