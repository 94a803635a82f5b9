// SPDX-License-Identifier: Apache-2.0
// routelark on the terminal: --help and --version answer there without a
// display, and the man page says what --help says.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Result {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the program where no window can open: no display, the X11 platform.
Result RunWithoutDisplay(const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(ROUTELARK_APP, args);
  if (!process.waitForFinished(10000)) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(TerminalOptions, HelpAndVersionAnswerWithoutADisplay) {
  struct Case {
    QString argument;
    QString startsWith;
  };
  const Case cases[] = {
      {"--help", "Usage: routelark [CONFIG]\n"},
      {"-h", "Usage: routelark [CONFIG]\n"},
      {"--version", "routelark " ROUTELARK_VERSION "\n"},
      {"-v", "routelark " ROUTELARK_VERSION "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument.toStdString());
    const Result result = RunWithoutDisplay({c.argument, "ignored.cfg"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.startsWith(c.startsWith)) << result.out.toStdString();
    EXPECT_EQ(result.err, "");
  }
}

// A configuration file as the first argument still means the window, which
// cannot open here: the answer is no help text but Qt's failure.
TEST(TerminalOptions, AFileArgumentStartsTheWindow) {
  const Result result = RunWithoutDisplay({"plan.cfg", "--help"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.out, "");
}

TEST(TerminalOptions, TheManPageNamesEveryOptionOfTheHelpAndTheVersion) {
  QFile page(ROUTELARK_MAN_PAGE);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(text.contains("\"Routelark " ROUTELARK_VERSION "\""));
  for (const char* option :
       {"\\fB\\-h\\fR", "\\fB\\-\\-help\\fR", "\\fB\\-v\\fR", "\\fB\\-\\-version\\fR"}) {
    EXPECT_TRUE(text.contains(option)) << option;
  }
}

}  // namespace
