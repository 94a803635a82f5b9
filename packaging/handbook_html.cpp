// SPDX-License-Identifier: Apache-2.0
// Writes the handbook: the README turned from Markdown into one HTML page,
// at build time and without a network, by Qt's own Markdown reader.
//
//   handbook_html README.md index.html "Routelark Handbook"
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: handbook_html README.md out.html title\n");
    return 2;
  }
  // No display: the page is only read and written.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "handbook_html: cannot read %s\n", argv[1]);
    return 1;
  }
  QTextDocument document;
  document.setMarkdown(QString::fromUtf8(in.readAll()), QTextDocument::MarkdownDialectGitHub);
  document.setMetaInformation(QTextDocument::DocumentTitle, QString::fromLocal8Bit(argv[3]));
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(document.toHtml().toUtf8()) < 0 || !out.flush()) {
    std::fprintf(stderr, "handbook_html: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
