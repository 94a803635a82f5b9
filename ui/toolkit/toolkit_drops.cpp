// SPDX-License-Identifier: Apache-2.0
// Files dropped on the window: a single file of the accepted kind becomes a
// menu event that carries its path, queued like any other event.
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include "ui/toolkit/toolkit.h"
#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {
namespace {

// Watches the whole application, because a drag over a text field goes to
// the field, which would take the path as text.
class DropWatcher : public QObject {
 public:
  DropWatcher(int menuItem, QString extension)
      : menuItem_(menuItem), extension_(std::move(extension)) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || widget->window() != detail::Toolkit().window) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString file = AcceptedFile(drop->mimeData());
    if (file.isEmpty()) return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
      Event menu{EventKind::Menu, menuItem_, 0, ControlEventType::Changed,
                 QFile::encodeName(file).toStdString()};
      detail::QueueEvent(menu);
    }
    return true;
  }

 private:
  // The one local file of the drop when its name ends in the extension:
  // "file:///path", also "file://localhost/path", which names the same
  // file. A path holding a NUL names no file (the system would read it as
  // cut short there).
  QString AcceptedFile(const QMimeData* data) const {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    QUrl url = data->urls().first();
    if (url.scheme().compare("file", Qt::CaseInsensitive) != 0) return {};
    if (url.host().compare("localhost", Qt::CaseInsensitive) == 0) url.setHost(QString());
    if (!url.isLocalFile() || !url.host().isEmpty()) return {};
    const QString file = url.toLocalFile();
    if (file.isEmpty() || file.contains(QChar(0))) return {};
    return file.endsWith(extension_, Qt::CaseInsensitive) ? file : QString();
  }

  int menuItem_;
  QString extension_;
};

}  // namespace

void AcceptDroppedFiles(int menuItem, std::string_view extension) {
  QMainWindow* window = detail::Toolkit().window;
  if (window == nullptr) return;
  window->setAcceptDrops(true);
  // Lives with the window, and watches only while it does.
  auto* watcher = new DropWatcher(menuItem, detail::ToQt(extension));
  watcher->setParent(window);
  qApp->installEventFilter(watcher);
}

}  // namespace routelark::ui
