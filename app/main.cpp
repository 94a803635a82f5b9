// Routelark: the window program. The first argument, if any, names a
// configuration file to import at start, or asks for help or the version.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/terminal_options.h"
#include "ui/form/main_window.h"
#include "ui/toolkit/toolkit.h"

namespace {

// Benchmark hook: with ROUTELARK_EXIT_AFTER_FIRST_FRAME set in the
// environment, the window is closed as by its close button once it has
// painted for the first time, so that a benchmark can time the whole process
// from start to first frame.
class CloseAfterFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [] {
        if (QWidget* window = routelark::ui::MainWindowWidget()) window->close();
      });
    }
    return QObject::eventFilter(object, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so no display is needed.
  if (argc > 1) {
    if (const std::optional<int> code = routelark::app::AnswerOnTerminal(argv[1], std::cout)) return *code;
  }
  QApplication application(argc, argv);
  routelark::ui::InstallEmbeddedFont();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  routelark::ui::AppState state;
  routelark::ui::StartUp(state, args);
  CloseAfterFirstPaint firstFrameHook;
  if (qEnvironmentVariableIsSet("ROUTELARK_EXIT_AFTER_FIRST_FRAME")) {
    if (QWidget* window = routelark::ui::MainWindowWidget()) window->installEventFilter(&firstFrameHook);
  }
  const int code = routelark::ui::RunEventLoop(state);
  routelark::ui::ShutDown(state);
  return code;
}
