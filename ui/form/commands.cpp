// The menu commands and the file dialogs and prompts around them.
#include "ui/form/commands.h"

#include <array>
#include <ctime>

#include "fileio/file_io.h"
#include "fileio/local_time.h"
#include "generate/output_texts.h"
#include "generate/run.h"
#include "model/config_file.h"
#include "model/defaults.h"
#include "ui/form/main_window.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kInformationTitle = "Information";
constexpr std::string_view kErrorTitle = "Error";
constexpr std::string_view kResetToDefaultsText = "                   Reset to Defaults?";
constexpr std::string_view kAboutTitle = "About";
constexpr std::string_view kAboutText =
    "            Routelark\n\n                 Version: 08/05/2013";

// The two output commands differ only in these.
struct OutputCommand {
  std::string_view title;
  std::string_view extension;
  std::string_view patterns;
  std::string_view kind;
};
constexpr OutputCommand kXmlOutput{kOutputXmlTitle, kXmlExtension, kXmlPattern, kXmlKind};
constexpr OutputCommand kTextOutput{kOutputTextTitle, kTextExtension, kTextPattern, kTextKind};

std::string ProposedName(const AppState& state, std::string_view extension) {
  return DefaultFileName(state.currentDirectory, state.programPath, extension);
}

// Asks before a file at the path is replaced; true when it may be written.
bool MayWrite(const std::string& path, std::string_view question) {
  return !PathExists(path) ||
         ShowMessage(kInformationTitle, question, Buttons::YesNo) == Answer::Yes;
}

// Below a file error: which file, and what the system said.
std::string FileDetail(const std::string& path, const std::string& reason) {
  return path + "\n" + reason;
}

Timestamp Now(const AppState& state) {
  return TimestampFromTm(CalendarTime(state.clock(), state.clockIsUtc));
}

void TakeStateSnapshot(AppState& state) { state.snapshot = TakeSnapshot(state.config); }

void RunOutputCommand(AppState& state, const OutputCommand& command) {
  const std::string chosen =
      SaveFileDialog(command.title, ProposedName(state, command.extension), command.patterns);
  if (chosen.empty()) return;
  GenerateOutput(state, WithDefaultExtension(chosen, command.extension), command.kind);
}

void ExportCommand(AppState& state) {
  if (ExportConfiguration(state)) TakeStateSnapshot(state);
}

// Import Configuration; a file dropped on the window comes already chosen.
void ImportCommand(AppState& state, const std::string& dropped) {
  if (!ConfirmDiscard(state)) return;
  const std::string chosen =
      !dropped.empty() ? dropped
                       : OpenFileDialog(kImportConfigurationTitle,
                                        ProposedName(state, kConfigExtension), kConfigPattern);
  if (chosen.empty()) return;
  ImportConfiguration(state, chosen);
  // The view follows the file even when it could not be opened.
  SetState(state.deviceChoice, state.config.DeviceModel);
  state.pages = PageSelections{};
  RebuildView(state);
  TakeStateSnapshot(state);
}

void ExitCommand(AppState& state) {
  if (ConfirmDiscard(state)) state.QuitRequested = true;
}

void DefaultsCommand(AppState& state) {
  if (ShowMessage(kInformationTitle, kResetToDefaultsText, Buttons::YesNo) != Answer::Yes) return;
  if (!ConfirmDiscard(state)) return;
  ApplyDefaults(state.config, state.pages);
  RebuildView(state);
  TakeStateSnapshot(state);
}

void AboutCommand(AppState&) { ShowMessage(kAboutTitle, kAboutText, Buttons::Ok); }

// The menu items that run a command of their own, in item order; the two
// tool windows after them open from the loop.
struct MenuCommand {
  int item;
  void (*run)(AppState&);
};
constexpr std::array<MenuCommand, MenuItem::PreviewOutput> kCommands = {{
    {MenuItem::OutputXmlFile, [](AppState& state) { RunOutputCommand(state, kXmlOutput); }},
    {MenuItem::OutputTextFile, [](AppState& state) { RunOutputCommand(state, kTextOutput); }},
    {MenuItem::ExportConfiguration, ExportCommand},
    {MenuItem::ImportConfiguration, [](AppState& state) { ImportCommand(state, {}); }},
    {MenuItem::Exit, ExitCommand},
    {MenuItem::Defaults, DefaultsCommand},
    {MenuItem::About, AboutCommand},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (kCommands[i].item != int(i) || kCommands[i].run == nullptr) return false;
      }
      return true;
    }(),
    "one command per menu item before the tool windows, in item order");

}  // namespace

bool ExportConfiguration(AppState& state) {
  const std::string chosen = SaveFileDialog(kExportConfigurationTitle,
                                            ProposedName(state, kConfigExtension), kConfigPattern);
  if (chosen.empty()) return false;
  const std::string path = WithDefaultExtension(chosen, kConfigExtension);
  if (!MayWrite(path, kConfigExistsText)) return false;
  std::string reason;
  if (!WriteFileAtomically(path, WriteConfigurationFile(state.config), &reason)) {
    ShowMessage(kErrorTitle, kUnableToCreateConfigText, Buttons::Ok, FileDetail(path, reason));
    return false;
  }
  return true;
}

void ImportConfiguration(AppState& state, std::string_view path) {
  const std::string file = WithDefaultExtension(path, kConfigExtension);
  std::string reason;
  const std::optional<std::string> bytes = ReadWholeFile(file, &reason);
  if (!bytes) {
    ShowMessage(kErrorTitle, kUnableToOpenConfigText, Buttons::Ok, FileDetail(file, reason));
    return;
  }
  ReadConfigurationFile(*bytes, state.config);
}

bool ConfirmDiscard(AppState& state) {
  if (IsUnchanged(state.config, state.snapshot)) return true;
  switch (ShowMessage(kInformationTitle, kConfigChangedText, Buttons::YesNoCancel)) {
    case Answer::Yes:
      return ExportConfiguration(state);
    case Answer::No:
      return true;
    default:
      return false;
  }
}

void GenerateOutput(AppState& state, const std::string& path, std::string_view kind) {
  if (!MayWrite(path, kOutputExistsText)) return;
  const GeneratedOutput output = GenerateOutputBytes(state.config, kind, Now(state));
  std::string reason;
  if (!WriteFileAtomically(path, output.bytes, &reason)) {
    ShowMessage(kErrorTitle, UnableToCreateOutputText(kind), Buttons::Ok, FileDetail(path, reason));
    return;
  }
  if (kind == kXmlKind && !output.warnings.empty())
    ShowMessage(kInformationTitle, kWarningsPresentText, Buttons::Ok);
}

void ImportDroppedFile(AppState& state, const std::string& path) { ImportCommand(state, path); }

void RunMenuCommand(AppState& state, int item) {
  if (item >= 0 && item < int(kCommands.size())) kCommands[std::size_t(item)].run(state);
}

}  // namespace routelark::ui
