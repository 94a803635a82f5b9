// SPDX-License-Identifier: Apache-2.0
// The toolkit's modal dialogs: message boxes and open/save file dialogs, or
// the scripted responder that answers them in tests.
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

#include "ui/toolkit/toolkit.h"
#include "ui/toolkit/toolkit_internal.h"

namespace routelark::ui {
namespace {

using detail::FromQt;
using detail::ToQt;

// Paths (and what names them) are the file system's bytes, not Latin-1.
QString FromFileSystem(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

DialogResponder& Responder() {
  static DialogResponder responder;
  return responder;
}

QMessageBox::StandardButtons QtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return QMessageBox::Ok;
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Closing the box counts as its way out: Cancel where there is one, else No,
// else OK.
Answer AnswerOf(int button, Buttons buttons) {
  switch (button) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    case QMessageBox::Ok:
      return Answer::Ok;
  }
  switch (buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::YesNoCancel:
      return Answer::Cancel;
  }
  return Answer::Cancel;
}

// "Name (*.ext)|*.ext|All files (*.*)|*.*" becomes one Qt filter per pair;
// "*.*" means every file, also those without a full stop.
QStringList QtFilters(std::string_view patterns) {
  const QStringList parts = ToQt(patterns).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    const qsizetype open = name.lastIndexOf('(');
    if (open > 0 && name.endsWith(')')) name = name.left(open).trimmed();
    QStringList globs = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& glob : globs) {
      glob = glob.trimmed();
      if (glob == "*.*") glob = "*";
    }
    filters << name + " (" + globs.join(' ') + ")";
  }
  if (filters.isEmpty()) filters << "All files (*)";
  return filters;
}

// A dialog belongs to the window the user is in, the main window or a tool
// window beside it: it opens over that window, and the keyboard goes back
// there when it closes.
QWidget* DialogParent() {
  QWidget* main = MainWindowWidget();
  QWidget* active = QApplication::activeWindow();
  if (main && active && active != main && active->windowType() == Qt::Window &&
      active->parentWidget() == main)
    return active;
  return main;
}

std::string RunFileDialog(DialogRequest::Kind kind, std::string_view title,
                          std::string_view proposed, std::string_view patterns) {
  if (const DialogResponder& responder = Responder()) {
    return responder(DialogRequest{kind,
                                   std::string(title),
                                   std::string(proposed),
                                   Buttons::Ok,
                                   std::string(patterns),
                                   {}})
        .path;
  }
  QFileDialog dialog(DialogParent(), ToQt(title));
  const bool save = kind == DialogRequest::Kind::SaveFile;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // an open dialog takes a name that does not exist
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = QtFilters(patterns);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.first());
  const QFileInfo proposal(FromFileSystem(proposed));
  dialog.setDirectory(proposal.absolutePath());
  dialog.selectFile(proposal.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

Answer ShowMessage(std::string_view title, std::string_view text, Buttons buttons,
                   std::string_view detail) {
  if (const DialogResponder& responder = Responder()) {
    return responder(DialogRequest{DialogRequest::Kind::Message,
                                   std::string(title),
                                   std::string(text),
                                   buttons,
                                   {},
                                   std::string(detail)})
        .answer;
  }
  QMessageBox box(QMessageBox::NoIcon, ToQt(title), ToQt(text), QtButtons(buttons), DialogParent());
  box.setTextFormat(Qt::PlainText);
  // Informative text, unlike detailed text, shows without a click and is
  // read out with the box.
  if (!detail.empty()) {
    box.setInformativeText(FromFileSystem(detail));
    // A path is never markup.
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
      label->setTextFormat(Qt::PlainText);
  }
  return AnswerOf(box.exec(), buttons);
}

std::string OpenFileDialog(std::string_view title, std::string_view proposed,
                           std::string_view patterns) {
  return RunFileDialog(DialogRequest::Kind::OpenFile, title, proposed, patterns);
}

std::string SaveFileDialog(std::string_view title, std::string_view proposed,
                           std::string_view patterns) {
  return RunFileDialog(DialogRequest::Kind::SaveFile, title, proposed, patterns);
}

void SetDialogResponder(DialogResponder responder) { Responder() = std::move(responder); }

std::string QtFileFilters(std::string_view patterns) {
  return FromQt(QtFilters(patterns).join(";;"));
}

bool OpenInBrowser(std::string_view path) {
  return QDesktopServices::openUrl(
      QUrl::fromLocalFile(QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())))));
}

}  // namespace routelark::ui
