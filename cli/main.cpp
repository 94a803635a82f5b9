// routelark-gen: the window's outputs without the window, for scripts.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>

#include "cli/generate_command.h"
#include "fileio/file_io.h"
#include "model/catalogue.h"

namespace {

using routelark::cli::ExitCode;

int UsageError(const QString& message) {
  std::cerr << "routelark-gen: " << message.toLocal8Bit().constData()
            << " (see routelark-gen --help)\n";
  return ExitCode::kUsage;
}

bool IsModelName(const QString& name) {
  for (std::string_view model : routelark::DeviceNames) {
    if (name == QLatin1String(model.data(), qsizetype(model.size()))) return true;
  }
  return false;
}

std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("routelark-gen");
  QCoreApplication::setApplicationVersion(ROUTELARK_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Writes the dialing configuration of an OBi adapter, as the Routelark window would,\n"
      "for the configuration file CONFIG (\"-\" reads standard input).");
  parser.addPositionalArgument("CONFIG", "Configuration file (.cfg is added when it has no extension).");
  const QCommandLineOption format({"f", "format"}, "Output format: xml (default), text or cfg.", "FORMAT", "xml");
  const QCommandLineOption output({"o", "output"}, "Write to FILE instead of standard output.", "FILE", "-");
  const QCommandLineOption defaults("defaults", "Write the default configuration file of MODEL (OBi100, OBi110, OBi200, OBi202, OBi300 or OBi302).", "MODEL");
  const QCommandLineOption quiet("quiet", "Do not print the warnings on standard error.");
  const QCommandLineOption strict("strict", "Exit with status 3 when the run has warnings.");
  parser.addOptions({format, output, defaults, quiet, strict});
  parser.addHelpOption();
  parser.addVersionOption();

  if (!parser.parse(QCoreApplication::arguments())) return UsageError(parser.errorText());
  if (parser.isSet("help")) parser.showHelp(ExitCode::kOk);
  if (parser.isSet("version")) parser.showVersion();

  routelark::cli::GenerateRequest request;
  request.format = Bytes(parser.value(format));
  request.output = routelark::FromQtPath(parser.value(output));
  request.quiet = parser.isSet(quiet);
  request.strict = parser.isSet(strict);
  const QStringList positional = parser.positionalArguments();

  if (parser.isSet(defaults)) {
    if (!IsModelName(parser.value(defaults))) return UsageError("unknown model " + parser.value(defaults));
    if (!positional.isEmpty()) return UsageError("--defaults takes no CONFIG");
    if (parser.isSet(format) && request.format != "cfg") return UsageError("--defaults writes a configuration file");
    request.defaultsModel = Bytes(parser.value(defaults));
    request.format = "cfg";
  } else {
    if (positional.size() != 1) return UsageError("expected one CONFIG");
    request.configPath = routelark::FromQtPath(positional.front());
  }
  if (request.format != "xml" && request.format != "text" && request.format != "cfg") {
    return UsageError("unknown format " + parser.value(format));
  }
  return routelark::cli::RunGenerate(request);
}
