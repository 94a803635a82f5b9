// routelark-gen: the window's outputs without the window, for scripts.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>

#include "cli/dialplan_commands.h"
#include "cli/generate_command.h"
#include "cli/lint_command.h"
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
  routelark::KeepRunningPastFileSizeLimit();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("routelark-gen");
  QCoreApplication::setApplicationVersion(ROUTELARK_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Writes the dialing configuration of an OBi adapter, as the Routelark window would,\n"
      "for the configuration file CONFIG (\"-\" reads standard input).\n\n"
      "  routelark-gen [-f xml|text|cfg] [-o FILE] CONFIG\n"
      "  routelark-gen --defaults MODEL [-o FILE]\n"
      "  routelark-gen --dial PORT KEYS... PLAN\n"
      "  routelark-gen --inbound TRUNK CALLER CALLED PLAN\n"
      "  routelark-gen --check PLAN\n"
      "  routelark-gen --lint PLAN\n"
      "  routelark-gen --calls PLAN [NEW-PLAN]\n\n"
      "A PLAN is a configuration file, or an XML parameter list when its name ends in .xml.");
  parser.addPositionalArgument("CONFIG",
                               "Configuration file (.cfg is added when it has no extension).",
                               "[KEYS... | CALLER CALLED] CONFIG");
  const QCommandLineOption format({"f", "format"}, "Output format: xml (default), text or cfg.",
                                  "FORMAT", "xml");
  const QCommandLineOption output({"o", "output"}, "Write to FILE instead of standard output.",
                                  "FILE", "-");
  const QCommandLineOption defaults("defaults",
                                    "Write the default configuration file of MODEL (OBi100, "
                                    "OBi110, OBi200, OBi202, OBi300 or OBi302).",
                                    "MODEL");
  const QCommandLineOption quiet("quiet", "Do not print the warnings on standard error.");
  const QCommandLineOption strict("strict", "Exit with status 3 when the run has warnings.");
  const QCommandLineOption dial(
      "dial",
      "Show where KEYS (at least one key each) dialed on PORT go, one row per KEYS when there are "
      "several. PORT, in any case: PH1, PH2 (OBi202 and OBi302) or AA (the auto attendant). Exit "
      "status 4 when dialing fails or no rule matches, 6 when a map or route it needs does not "
      "read (the setting to fix is named).",
      "PORT");
  const QCommandLineOption inbound(
      "inbound",
      "Show what a call from CALLER to CALLED arriving on TRUNK rings. TRUNK, in any case: SP1, "
      "SP2, SP3, SP4, BT1, BT2, LINE or OBiTALK; VG3, VG4, VG6 and VG7 never have an inbound "
      "route. Exit status 4 when no rule matches, 6 when the route or a map it names does not "
      "read.",
      "TRUNK");
  const QCommandLineOption check(
      "check",
      "Read every generated digit map and call route and report each syntax error with the setting "
      "it comes from. Exit status 5 when there is any.");
  const QCommandLineOption lint(
      "lint",
      "Report the rules of every phone port's digit map that no number ever selects, barring rules "
      "that let some of their numbers through, numbers a rule matches exactly that still wait for "
      "a timer, and user rules on a trunk no phone port offers; each with an example number. Exit "
      "status 7 when there is any.");
  const QCommandLineOption calls("calls",
                                 "Show the routing table: every kind of call on every phone port. "
                                 "With two plans, only the calls whose answer differs.");
  const QCommandLineOption json(
      "json",
      "Print the answers of --dial, --inbound, --check, --lint or --calls as "
      "JSON: an array with one object per question.");
  parser.addOptions(
      {format, output, defaults, quiet, strict, dial, inbound, check, lint, calls, json});
  parser.addHelpOption();
  parser.addVersionOption();

  if (!parser.parse(QCoreApplication::arguments())) return UsageError(parser.errorText());
  if (parser.isSet("help")) parser.showHelp(ExitCode::kOk);
  if (parser.isSet("version")) parser.showVersion();

  const QStringList positional = parser.positionalArguments();
  const int questions = int(parser.isSet(dial)) + int(parser.isSet(inbound)) +
                        int(parser.isSet(check)) + int(parser.isSet(lint)) +
                        int(parser.isSet(calls)) + int(parser.isSet(defaults));
  if (questions > 1)
    return UsageError(
        "--defaults, --dial, --inbound, --check, --lint and --calls exclude each other");
  const bool asJson = parser.isSet(json);
  if (asJson && (questions == 0 || parser.isSet(defaults))) {
    return UsageError("--json goes with --dial, --inbound, --check, --lint or --calls");
  }
  if (parser.isSet(dial)) {
    if (positional.size() < 2) return UsageError("--dial PORT takes KEYS and CONFIG");
    if (!routelark::cli::DialerOf(Bytes(parser.value(dial)))) {
      return UsageError("unknown PORT " + parser.value(dial) + ", expected PH1, PH2 or AA");
    }
    std::vector<std::string> keys;
    for (qsizetype k = 0; k + 1 < positional.size(); ++k) {
      if (positional[k].isEmpty()) return UsageError("--dial PORT takes at least one key in KEYS");
      keys.push_back(Bytes(positional[k]));
    }
    return routelark::cli::RunDial(routelark::FromQtPath(positional.back()),
                                   Bytes(parser.value(dial)), keys, asJson);
  }
  if (parser.isSet(inbound)) {
    if (positional.size() != 3)
      return UsageError("--inbound TRUNK takes CALLER, CALLED and CONFIG");
    if (!routelark::cli::InboundTokenOf(Bytes(parser.value(inbound)))) {
      return UsageError("unknown TRUNK " + parser.value(inbound) +
                        ", expected SP1..SP4, BT1, BT2, VG3, VG4, VG6, VG7, LINE or OBiTALK");
    }
    return routelark::cli::RunInbound(routelark::FromQtPath(positional[2]),
                                      Bytes(parser.value(inbound)), Bytes(positional[0]),
                                      Bytes(positional[1]), asJson);
  }
  if (parser.isSet(check)) {
    if (positional.size() != 1) return UsageError("--check takes one CONFIG");
    return routelark::cli::RunCheck(routelark::FromQtPath(positional[0]), asJson);
  }
  if (parser.isSet(lint)) {
    if (positional.size() != 1) return UsageError("--lint takes one CONFIG");
    return routelark::cli::RunLint(routelark::FromQtPath(positional[0]), asJson);
  }
  if (parser.isSet(calls)) {
    if (positional.size() != 1 && positional.size() != 2)
      return UsageError("--calls takes one CONFIG, or OLD and NEW");
    std::vector<std::string> plans;
    for (const QString& path : positional) plans.push_back(routelark::FromQtPath(path));
    return routelark::cli::RunCalls(plans, asJson);
  }

  routelark::cli::GenerateRequest request;
  request.format = Bytes(parser.value(format));
  request.output = routelark::FromQtPath(parser.value(output));
  request.quiet = parser.isSet(quiet);
  request.strict = parser.isSet(strict);

  if (parser.isSet(defaults)) {
    if (!IsModelName(parser.value(defaults)))
      return UsageError("unknown model " + parser.value(defaults));
    if (!positional.isEmpty()) return UsageError("--defaults takes no CONFIG");
    if (parser.isSet(format) && request.format != "cfg")
      return UsageError("--defaults writes a configuration file");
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
