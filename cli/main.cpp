// SPDX-License-Identifier: Apache-2.0
// routelark-gen: the window's outputs without the window, for scripts.
#include <QCommandLineParser>
#include <QThread>
#include <clocale>

#include "cli/dialplan_commands.h"
#include "cli/exit_codes.h"
#include "cli/generate_command.h"
#include "cli/messages.h"
#include "cli/plan_questions.h"
#include "fileio/file_io.h"
#include "model/catalogue.h"

namespace {

using namespace Qt::StringLiterals;

using namespace routelark::cli;

// Returns the status as well as printing, so that a check in main can report and leave in one
// statement.
int UsageError(const QString& message) {
  ReportProgram(message.toLocal8Bit().toStdString() + " (see routelark-gen --help)");
  return kUsage;
}

// The local 8-bit encoding is the one main decodes argv with, so keys, numbers and names go back
// the way they came. File paths go through FromQtPath instead.
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

std::vector<std::string> Paths(const QStringList& names) {
  std::vector<std::string> paths;
  for (const QString& name : names) paths.push_back(routelark::FromQtPath(name));
  return paths;
}

// The options that only some commands take; each command names those it
// takes, and any other one given is refused.
enum Takes : unsigned {
  // Each value is a bit of its own, so a command's options can be joined with | and tested with &.
  // A new option needs the next free power of two and an entry in the table in main.
  kTakesFormat = 1,
  kTakesOutput = 2,
  kTakesFolder = 4,
  kTakesJobs = 8,
  kTakesQuiet = 16,
  kTakesStrict = 32,
  kTakesJson = 64,
};

// Ties an option to its bit, so that one loop can refuse what the command does not take.
struct Tunable {
  Takes bit;
  QCommandLineOption option;
};

// Qt's help under a usage line of the program's own name, whatever path
// started it, that names every argument.
QString HelpText(const QCommandLineParser& parser) {
  // Qt's text begins with a usage line built from the program path and the argument names.
  // Everything before the first line end is replaced; the line end itself is kept.
  const QString text = parser.helpText();
  return "Usage: routelark-gen [options] CONFIG... | [KEYS... | CALLER CALLED] PLAN... [NEW-PLAN]" +
         text.mid(text.indexOf('\n'));
}

}  // namespace

int main(int argc, char* argv[]) {
  routelark::KeepRunningPastFileSizeLimit();
  // No command needs an application object, whose start reads every
  // category of the user's locale: texts stay bytes, and only the system's
  // own messages (why a file cannot be read) follow the user's language.
  std::setlocale(LC_MESSAGES, "");
  // Built by hand because there is no application object to ask for the arguments. The program's
  // name stays in front, where the parser expects it and skips it.
  QStringList arguments;
  for (int a = 0; a < argc; ++a) arguments.append(QString::fromLocal8Bit(argv[a]));

  QCommandLineParser parser;
  QString description =
      u"Writes the dialing configuration of an OBi adapter, as the Routelark window would,\n"
      "for each configuration file CONFIG, or answers questions about a plan.\n\n"
      "  routelark-gen [-f xml|text|cfg] [-o FILE] CONFIG\n"
      "  routelark-gen [-f xml|text|cfg] -d DIR [-j N] CONFIG...\n"
      "  routelark-gen --defaults MODEL [-o FILE]\n"
      "  routelark-gen --dial PORT KEYS... PLAN\n"
      "  routelark-gen --inbound TRUNK CALLER CALLED PLAN\n"_s;
  // The usage lines of the questions come from the same table as their options, so an entry added
  // to kPlanQuestions shows up in both.
  for (const PlanQuestion& question : kPlanQuestions) {
    description += u"  routelark-gen --"_s + QLatin1String(question.option) + u" PLAN...\n"_s;
  }
  parser.setApplicationDescription(description + u"  routelark-gen --changes PLAN NEW-PLAN"_s);
  // The third text is the syntax for Qt's usage line, which HelpText replaces. A change to the
  // arguments must therefore be made there as well.
  parser.addPositionalArgument(
      u"CONFIG"_s,
      u"A configuration file (.cfg is added when it has no extension; \"-\" reads "
      "standard input, a named pipe is read like it)."_s,
      u"CONFIG... | [KEYS... | CALLER CALLED] PLAN... [NEW-PLAN]"_s);
  parser.addPositionalArgument(
      u"PLAN"_s,
      u"A configuration file as CONFIG, or an XML parameter list when its name ends in "
      ".xml."_s,
      u""_s);
  parser.addPositionalArgument(u"PORT"_s,
                               u"The phone port of --dial: PH1, PH2 or AA, in any case."_s);
  parser.addPositionalArgument(u"KEYS"_s,
                               u"The keys dialed, at least one; several KEYS one row each."_s);
  parser.addPositionalArgument(u"CALLER"_s, u"The number a call of --inbound comes from."_s);
  parser.addPositionalArgument(u"CALLED"_s, u"The number a call of --inbound is for."_s);
  parser.addPositionalArgument(u"NEW-PLAN"_s, u"The plan that --changes compares PLAN with."_s);
  // Because of the default, value() gives "xml" when -f is absent. Whether the user typed it can
  // be told only with isSet, which the checks below rely on.
  const QCommandLineOption format({u"f"_s, u"format"_s},
                                  u"Output format: xml (default), text or cfg."_s, u"FORMAT"_s,
                                  u"xml"_s);
  const QCommandLineOption output(
      {u"o"_s, u"output"_s}, u"Write to FILE instead of standard output."_s, u"FILE"_s, u"-"_s);
  const QCommandLineOption folder(
      {u"d"_s, u"directory"_s},
      u"Write one output per CONFIG into DIR (created when missing), named after it with the "
      "format's extension; a file that fails is named on standard error and the others go on."_s,
      u"DIR"_s);
  const QCommandLineOption jobs({u"j"_s, u"jobs"_s},
                                u"With -d, work on N files at once (default: the processor "
                                "cores)."_s,
                                u"N"_s);
  const QCommandLineOption defaults(u"defaults"_s,
                                    u"Write the default configuration file of MODEL (OBi100, "
                                    "OBi110, OBi200, OBi202, OBi300 or OBi302)."_s,
                                    u"MODEL"_s);
  const QCommandLineOption quiet(u"quiet"_s, u"Do not print the warnings on standard error."_s);
  const QCommandLineOption strict(u"strict"_s, u"Exit with status 3 when the run has warnings."_s);
  const QCommandLineOption dial(
      u"dial"_s,
      u"Show where KEYS (at least one key each) dialed on PORT go, one row per KEYS when there "
      "are "
      "several. PORT, in any case: PH1, PH2 (OBi202 and OBi302) or AA (the auto attendant). "
      "Exit "
      "status 4 when dialing fails or no rule matches, 6 when a map or route it needs does not "
      "read (the setting to fix is named)."_s,
      u"PORT"_s);
  const QCommandLineOption inbound(
      u"inbound"_s,
      u"Show what a call from CALLER to CALLED arriving on TRUNK rings. TRUNK, in any case: "
      "SP1, "
      "SP2, SP3, SP4, BT1, BT2, LINE or OBiTALK; VG3, VG4, VG6 and VG7 never have an inbound "
      "route. Exit status 4 when no rule matches, 6 when the route or a map it names does not "
      "read."_s,
      u"TRUNK"_s);
  const QCommandLineOption changes(
      u"changes"_s,
      u"Show the calls of the routing table whose answer differs between PLAN and "
      "NEW-PLAN. Exit status 6 when a port's map or route does not read."_s);
  // Kept in the order of kPlanQuestions: the loop that looks for the question given uses one index
  // for both.
  std::vector<QCommandLineOption> questionOptions;
  for (const PlanQuestion& question : kPlanQuestions) {
    // Text and length are passed together, so the texts of the table need not end in a null byte.
    questionOptions.emplace_back(
        QString::fromLatin1(question.option.data(), qsizetype(question.option.size())),
        QString::fromLatin1(question.help.data(), qsizetype(question.help.size())));
  }
  const QCommandLineOption json(u"json"_s,
                                u"Print the answers of a question as JSON: one array with an "
                                "object per question (and with several PLANs, its \"file\")."_s);
  const QCommandLineOption help({u"h"_s, u"help"_s}, u"Show this help and exit."_s);
  const QCommandLineOption version({u"v"_s, u"version"_s}, u"Show the version and exit."_s);
  parser.addOptions({format, output, folder, jobs, defaults, quiet, strict, dial, inbound});
  for (const QCommandLineOption& option : questionOptions) parser.addOption(option);
  parser.addOptions({changes, json, help, version});

  // parse() only tells of an error, whereas process() would print it and exit on its own terms.
  // This way a wrong option ends with kUsage like the other mistakes.
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  // Help is answered before the combinations are checked, so it also works next to options that
  // exclude each other. An unknown option has already been refused.
  if (parser.isSet(help)) return WriteAnswer(Bytes(HelpText(parser)));
  const QStringList positional = parser.positionalArguments();
  if (parser.isSet(version)) {
    // The list includes the program's name, so exactly two entries mean the version option stands
    // alone.
    if (arguments.size() != 2) return UsageError("--version takes nothing else");
    return WriteAnswer("routelark-gen " ROUTELARK_VERSION "\n");
  }

  const PlanQuestion* planQuestion = nullptr;
  // Counts the commands given: --dial with --inbound makes 2 and is refused below. At 0 the run is
  // a plain CONFIG run, and at 1 that command decides which options are allowed.
  int questions = int(parser.isSet(dial)) + int(parser.isSet(inbound)) +
                  int(parser.isSet(changes)) + int(parser.isSet(defaults));
  for (std::size_t q = 0; q < kPlanQuestions.size(); ++q) {
    if (!parser.isSet(questionOptions[q])) continue;
    // The pointer goes into the table itself and stays null when none of its questions was asked.
    // If several were, the count refuses the run before the pointer is used.
    planQuestion = &kPlanQuestions[q];
    ++questions;
  }
  if (questions > 1) return UsageError("--defaults and the questions exclude each other");

  // Which options the command given takes.
  unsigned takes =
      kTakesFormat | kTakesOutput | kTakesFolder | kTakesJobs | kTakesQuiet | kTakesStrict;
  // This name serves the messages only; the commands are told apart by the options themselves
  // further down.
  QString command = "CONFIG";
  if (parser.isSet(defaults)) {
    // Format is let through here although only cfg will do, so that the check further down can
    // give the more fitting message.
    takes = kTakesFormat | kTakesOutput;
    command = "--defaults";
  } else if (questions == 1) {
    takes = kTakesJson;
    for (const QCommandLineOption* option : {&dial, &inbound, &changes}) {
      if (parser.isSet(*option)) command = "--" + option->names().first();
    }
    if (planQuestion) command = "--" + QString::fromLatin1(planQuestion->option);
  }
  const Tunable tunables[] = {
      {kTakesFormat, format}, {kTakesOutput, output}, {kTakesFolder, folder}, {kTakesJobs, jobs},
      {kTakesQuiet, quiet},   {kTakesStrict, strict}, {kTakesJson, json}};
  // With --dial and -j, takes is 64 and the bit of -j is 8; 64 & 8 is 0, so the run ends with
  // "--jobs does nothing with --dial". Options that are not in the table are not looked at here.
  for (const Tunable& tunable : tunables) {
    if (parser.isSet(tunable.option) && !(takes & tunable.bit)) {
      // The long name is the last in each option's list, so "j" and "jobs" give "jobs", which fits
      // the two dashes put before it.
      const QString name = tunable.option.names().last();
      return UsageError("--" + name + " does nothing with " + command);
    }
  }
  const bool asJson = parser.isSet(json);

  if (parser.isSet(dial)) {
    // At least two arguments are needed, one number and the plan, since the last is always read as
    // the plan.
    if (positional.size() < 2) return UsageError("--dial PORT takes KEYS and PLAN");
    // RunDial makes the same test but returns without a message, so the explanation has to be
    // given here.
    if (!DialerOf(Bytes(parser.value(dial)))) {
      return UsageError("unknown PORT " + parser.value(dial) + ", expected PH1, PH2 or AA");
    }
    std::vector<std::string> keys;
    // Stops one short of the end: "911 411 home" gives the keys 911 and 411, and home is the plan.
    // An argument that the shell passes as an empty string is refused, because there would be no
    // key to dial.
    for (qsizetype k = 0; k + 1 < positional.size(); ++k) {
      if (positional[k].isEmpty()) return UsageError("--dial PORT takes at least one key in KEYS");
      keys.push_back(Bytes(positional[k]));
    }
    return RunDial(routelark::FromQtPath(positional.back()), Bytes(parser.value(dial)), keys,
                   asJson);
  }
  if (parser.isSet(inbound)) {
    // The count must be exact because the arguments are told apart by position alone: caller,
    // called, plan. RunInbound takes the plan first, hence the changed order in the call below.
    if (positional.size() != 3) return UsageError("--inbound TRUNK takes CALLER, CALLED and PLAN");
    // As with PORT, the name is checked here for the sake of the message. VG trunks pass, because
    // they are real trunks that get an answer of their own.
    if (!InboundTokenOf(Bytes(parser.value(inbound)))) {
      return UsageError("unknown TRUNK " + parser.value(inbound) +
                        ", expected SP1..SP4, BT1, BT2, VG3, VG4, VG6, VG7, LINE or OBiTALK");
    }
    return RunInbound(routelark::FromQtPath(positional[2]), Bytes(parser.value(inbound)),
                      Bytes(positional[0]), Bytes(positional[1]), asJson);
  }
  if (parser.isSet(changes)) {
    // The order counts: the first plan is the old state and the second the new one.
    if (positional.size() != 2) return UsageError("--changes takes PLAN and NEW-PLAN");
    return RunChanges(routelark::FromQtPath(positional[0]), routelark::FromQtPath(positional[1]),
                      asJson);
  }
  if (planQuestion) {
    // One plan is enough, and several may follow, since RunPlanQuestion takes the whole list.
    if (positional.isEmpty()) return UsageError(command + " takes PLAN");
    return RunPlanQuestion(*planQuestion, Paths(positional), asJson);
  }
  if (asJson) return UsageError("--json goes with a question");

  GenerateRequest request;
  // The format is only copied here. It is checked further down, after --defaults, which sets its
  // own.
  request.format = Bytes(parser.value(format));
  request.output = routelark::FromQtPath(parser.value(output));
  request.quiet = parser.isSet(quiet);
  request.strict = parser.isSet(strict);

  if (parser.isSet(defaults)) {
    // ModelIndexOf gives kModelCount for a name that is no model. GenerateOne relies on this
    // check: it prints no message of its own for an unknown model.
    if (routelark::ModelIndexOf(Bytes(parser.value(defaults))) == routelark::kModelCount)
      return UsageError("unknown model " + parser.value(defaults));
    if (!positional.isEmpty()) return UsageError("--defaults takes no CONFIG");
    // isSet is needed because the value is "xml" when nothing was typed. So --defaults alone and
    // --defaults with -f cfg both pass, while a typed -f xml is refused.
    if (parser.isSet(format) && request.format != "cfg")
      return UsageError("--defaults writes a configuration file");
    request.defaultsModel = Bytes(parser.value(defaults));
    // Replaces the parser's default of "xml", which would otherwise send the run through the
    // generator.
    request.format = "cfg";
    return RunGenerate(request);
  }
  if (request.format != "xml" && request.format != "text" && request.format != "cfg") {
    return UsageError("unknown format " + parser.value(format));
  }
  if (positional.isEmpty()) return UsageError("expected CONFIG");
  request.configPaths = Paths(positional);
  if (parser.isSet(folder)) {
    // An output given by name and a folder of outputs named after the inputs contradict each
    // other. isSet sees even a typed "-o -", which equals the default.
    if (parser.isSet(output)) return UsageError("-o and -d exclude each other");
    if (positional.contains("-"))
      return UsageError("-d names outputs after CONFIG files, not \"-\"");
    request.outputFolder = routelark::FromQtPath(parser.value(folder));
    // The default is set first and replaced by a -j below. RunGenerate later lowers either one to
    // the number of files.
    request.jobs = QThread::idealThreadCount();
    if (parser.isSet(jobs)) {
      bool number = false;
      request.jobs = parser.value(jobs).toInt(&number);
      // toInt clears number for text such as "four" or a value too large for an int, so that case
      // is told from a real 0. Both are refused, as is anything above 1024.
      if (!number || request.jobs < 1 || request.jobs > 1024)
        return UsageError("-j takes a number of files from 1 to 1024, not " + parser.value(jobs));
    }
  } else {
    // Without a folder there is a single output, so a second CONFIG would have nowhere to go.
    if (positional.size() > 1) return UsageError("several CONFIG files need -d DIR");
    if (parser.isSet(jobs)) return UsageError("-j goes with -d DIR");
  }
  return RunGenerate(request);
}
