// SPDX-License-Identifier: Apache-2.0
// The toolkit's application look, its one window and the menu bar.
#include "ui/toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QThreadPool>

#include "ui/toolkit/deferred_icon.h"
#include "ui/toolkit/focus_ring_style.h"
#include "ui/toolkit/program_icon_pixels.h"
#include "ui/toolkit/toolkit_internal.h"

// Resources of a static library must be registered by name, outside any
// namespace.
static void RegisterEmbeddedResources() { Q_INIT_RESOURCE(resources); }

namespace routelark::ui {
namespace {

using detail::FromQt;
using detail::Literal;
using detail::Toolkit;
using detail::ToQt;

constexpr const char* kFontPath = ":/fonts/RobotoCondensed-Regular.ttf";

// The text as shown, with the mnemonic's first occurrence marked for Qt.
QString MenuText(std::string_view text, char mnemonic) {
  QString shown = Literal(text);
  if (mnemonic != 0) {
    const int at = int(shown.indexOf(QChar::fromLatin1(mnemonic), 0, Qt::CaseInsensitive));
    if (at >= 0) shown.insert(at, '&');
  }
  return shown;
}

// The program's icon, from its pixels, made only when something first asks
// for it: a window manager does at once, the offscreen platform never.
QIcon ProgramIcon() {
  QList<QSize> sizes;
  for (const ProgramIconPicture& picture : ProgramIconPictures())
    sizes.append(QSize(picture.size, picture.size));
  return detail::DeferredIcon(
      [] {
        QIcon icon;
        for (const ProgramIconPicture& picture : ProgramIconPictures()) {
          const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.size,
                             picture.size, picture.size * 4, QImage::Format_ARGB32);
          icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
      },
      sizes);
}

}  // namespace

// --- Application and window -------------------------------------------------

void InstallEmbeddedFont() {
  RegisterEmbeddedResources();
  // One style everywhere, so the fixed geometry looks the same on every
  // desktop; the font ships with the program for the same reason.
  QApplication::setStyle(CreateProgramStyle());
  // The font's bytes are read where the program holds them: added from a
  // file, Qt and then FreeType would each copy all of it onto the heap.
  const QResource resource(kFontPath);
  const QByteArray bytes =
      resource.compressionAlgorithm() == QResource::NoCompression
          ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                    qsizetype(resource.size()))
          : resource.uncompressedData();
  const int id = QFontDatabase::addApplicationFontFromData(bytes);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return;
  // A desktop font larger than usual makes the whole form larger.
  detail::NoteDesktopFont(
      QApplication::font(),
      qApp->primaryScreen() ? int(qApp->primaryScreen()->logicalDotsPerInchY()) : 96);
  QFont font(families.first());
  font.setPointSizeF(detail::kEmbeddedFontPoints * detail::FormScale());
  // This also drops the fonts a desktop theme gives to kinds of widgets.
  QApplication::setFont(font);
}

std::string EmbeddedFontFamily() { return FromQt(QApplication::font().family()); }

void OpenWindow(std::string_view title, int innerWidth, int innerHeight) {
  auto& tk = Toolkit();
  auto* window =
      new QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowCloseButtonHint);
  window->setWindowTitle(ToQt(title));
  window->menuBar()->setNativeMenuBar(false);
  auto* inner = new QWidget(window);
  tk.designedInner = QSize(innerWidth, innerHeight);
  inner->setFixedSize(detail::ScaledRect(QRect(0, 0, innerWidth, innerHeight)).size());
  window->setCentralWidget(inner);
  detail::WatchScreen(window, inner);
  window->layout()->setSizeConstraint(QLayout::SetFixedSize);
  window->setWindowIcon(ProgramIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's raster engine cuts every fill taller than about a hundred lines
  // into slices for the global thread pool and waits for them. For a window
  // of small controls waking a dozen threads costs more than it saves; one
  // helper thread draws the same pixels, sooner.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  detail::WatchWindow(window);
  tk.window = window;
  tk.inner = inner;
}

void ShowWindow() {
  QMainWindow* window = Toolkit().window;
  if (!window) return;
  detail::FitToScreen(window);
  window->adjustSize();
  detail::PlaceOnScreen(window);
  window->show();
  window->activateWindow();
}

void CloseWindow() {
  auto& tk = Toolkit();
  tk.destroying = true;
  delete tk.window.data();
  tk.controls.clear();
  tk.handles.clear();
  tk.queue.clear();
  tk.lazyPages.clear();
  tk.kept.clear();
  tk.designed.clear();
  tk.fitted.clear();
  detail::ResetZoom();
  tk.menu = nullptr;
  tk.menuItems.clear();
  tk.fileSubmenus.clear();
  tk.openContainer = nullptr;
  tk.openPage = nullptr;
  tk.editing = nullptr;
  tk.destroying = false;
}

bool HoldsClipboard() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard != nullptr && (clipboard->ownsClipboard() || clipboard->ownsSelection());
}

int ClientWidth() { return Toolkit().inner ? Toolkit().designedInner.width() : 0; }

QWidget* MainWindowWidget() { return Toolkit().window; }

// --- Menu bar ---------------------------------------------------------------

void AddMenuTitle(std::string_view text, char mnemonic) {
  auto& tk = Toolkit();
  if (tk.window) tk.menu = tk.window->menuBar()->addMenu(MenuText(text, mnemonic));
}

void AddMenuItem(int number, std::string_view text, std::string_view shortcut, char mnemonic) {
  auto& tk = Toolkit();
  if (!tk.menu) return;
  QAction* action = tk.menu->addAction(MenuText(text, mnemonic));
  QList<QKeySequence> keys;
  for (const QString& key : ToQt(shortcut).split('|', Qt::SkipEmptyParts))
    keys << QKeySequence(key);
  action->setShortcuts(keys);
  // The menu's keys work from every window of the program, a tool window
  // beside the form included, as long as no dialog is in front.
  action->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(action, &QAction::triggered, [number] {
    detail::QueueEvent(Event{EventKind::Menu, number, 0, ControlEventType::Changed, {}});
  });
  tk.menuItems[number] = action;
}

void AddMenuSeparator() {
  if (auto& menu = Toolkit().menu) menu->addSeparator();
}

void SetMenuItemText(int number, std::string_view text, char mnemonic) {
  const auto found = Toolkit().menuItems.find(number);
  if (found != Toolkit().menuItems.end() && found->second)
    found->second->setText(MenuText(text, mnemonic));
}

void SetMenuItemEnabled(int number, bool enabled) {
  const auto found = Toolkit().menuItems.find(number);
  if (found != Toolkit().menuItems.end() && found->second) found->second->setEnabled(enabled);
}

void AddFileSubmenu(int number, std::string_view text, char mnemonic) {
  auto& tk = Toolkit();
  if (!tk.menu) return;
  QMenu* submenu = tk.menu->addMenu(MenuText(text, mnemonic));
  submenu->setEnabled(false);
  tk.fileSubmenus[number] = submenu;
}

void SetFileSubmenuEntries(int number, const std::vector<std::string>& paths) {
  const auto found = Toolkit().fileSubmenus.find(number);
  if (found == Toolkit().fileSubmenus.end() || !found->second) return;
  QMenu* submenu = found->second;
  submenu->clear();
  int entry = 0;
  for (const std::string& path : paths) {
    ++entry;
    // The first nine take their number as the mnemonic; a path's own "&"
    // is no mnemonic.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path)).replace('&', "&&");
    QAction* action = submenu->addAction(entry < 10 ? QString("&%1  %2").arg(entry).arg(shown)
                                                    : QString("%1  %2").arg(entry).arg(shown));
    QObject::connect(action, &QAction::triggered, [number, path] {
      detail::QueueEvent(Event{EventKind::Menu, number, 0, ControlEventType::Changed, path});
    });
  }
  submenu->setEnabled(!paths.empty());
}

// --- Title ------------------------------------------------------------------

void SetWindowTitleForFile(std::string_view path, std::string_view program) {
  QMainWindow* window = Toolkit().window;
  if (!window) return;
  const QString name =
      QFileInfo(QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())))).fileName();
  // Qt shows "[*]" as its modified mark, or as nothing.
  window->setWindowTitle(name.isEmpty() ? ToQt(program) + "[*]"
                                        : name + "[*] " + QChar(0x2014) + ' ' + ToQt(program));
}

void SetWindowModified(bool modified) {
  if (QMainWindow* window = Toolkit().window) window->setWindowModified(modified);
}

}  // namespace routelark::ui
