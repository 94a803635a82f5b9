// SPDX-License-Identifier: Apache-2.0
// The yardstick for Routelark's start-up: the least a Qt 6 Widgets program
// does to show a window like Routelark's. The same window flags, the same
// 500x725 inner area below the same menu bar, centred on the screen, and
// nothing inside it.
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace {

struct MenuLine {
  const char* title;  // a new menu when not null
  const char* text;   // null: a separator
};
constexpr MenuLine kMenuLines[] = {
    {"File", "Output XML File"},
    {nullptr, nullptr},
    {nullptr, "Output Text File"},
    {nullptr, nullptr},
    {nullptr, "Save Configuration"},
    {nullptr, "Export Configuration"},
    {nullptr, "Import Configuration"},
    {nullptr, "Open Recent"},
    {nullptr, nullptr},
    {nullptr, "Exit"},
    {"Edit", "Undo"},
    {nullptr, "Redo"},
    {nullptr, nullptr},
    {nullptr, "Defaults"},
    {"Tools", "Preview Output"},
    {nullptr, "Test Dialing"},
    {"Help", "Routelark Handbook"},
    {nullptr, "About"},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint);
  window.setWindowTitle("Routelark");
  window.menuBar()->setNativeMenuBar(false);
  QMenu* menu = nullptr;
  for (const MenuLine& line : kMenuLines) {
    if (line.title) menu = window.menuBar()->addMenu(line.title);
    if (line.text) {
      menu->addAction(line.text);
    } else {
      menu->addSeparator();
    }
  }
  auto* inner = new QWidget(&window);
  inner->setFixedSize(500, 725);
  window.setCentralWidget(inner);
  window.layout()->setSizeConstraint(QLayout::SetFixedSize);

  window.adjustSize();
  if (QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() -
                QPoint(window.width() / 2, window.height() / 2));
  }
  window.show();
  return application.exec();
}
