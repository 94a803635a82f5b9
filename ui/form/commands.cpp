// SPDX-License-Identifier: Apache-2.0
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
#include "ui/form/remembered_places.h"

namespace routelark::ui {
namespace {

constexpr std::string_view kInformationTitle = "Information";
constexpr std::string_view kErrorTitle = "Error";
constexpr std::string_view kResetToDefaultsText = "                   Reset to Defaults?";
constexpr std::string_view kAboutTitle = "About";
constexpr std::string_view kAboutText =
    "            Routelark\n\n                 Version: " ROUTELARK_VERSION;

// The two output commands differ only in these.
struct OutputCommand {
  std::string_view title;
  std::string_view extension;
  std::string_view patterns;
  std::string_view kind;
  FileKind files;
};
constexpr OutputCommand kXmlOutput{kOutputXmlTitle, kXmlExtension, kXmlPattern, kXmlKind,
                                   FileKind::Xml};
constexpr OutputCommand kTextOutput{kOutputTextTitle, kTextExtension, kTextPattern, kTextKind,
                                    FileKind::Text};

// Asks before a file at the path is replaced; true when it may be written.
bool MayWrite(const std::string& path, std::string_view question) {
  return !PathExists(path) ||
         ShowMessage(kInformationTitle, question, Buttons::YesNo) == Answer::Yes;
}

// The name after the path's last slash.
std::string FileNameOf(std::string_view path) {
  // "/home/a/home.cfg" gives "home.cfg"; a path without a slash comes back whole.
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Below a file error: which file, and what the system said.
std::string FileDetail(const std::string& path, const std::string& reason) {
  return path + "\n" + reason;
}

// Goes through the state's clock, not the system time, so a fixed clock gives the same stamp on
// every run.
Timestamp Now(const AppState& state) {
  return TimestampFromTm(CalendarTime(state.clock(), state.clockIsUtc));
}

// ConfirmDiscard compares the settings with this snapshot, so taking one marks the present
// settings as having nothing unsaved.
void TakeStateSnapshot(AppState& state) { state.snapshot = TakeSnapshot(state.config); }

// The folder is remembered as soon as a name is chosen, even if the user then declines to replace
// a file or the write fails. The extension is added before GenerateOutput, which asks about and
// writes exactly the path it is given.
void RunOutputCommand(AppState& state, const OutputCommand& command) {
  const std::string chosen = SaveFileDialog(
      command.title, ProposedPath(state, command.files, command.extension), command.patterns);
  if (chosen.empty()) return;
  RememberFolder(state, command.files, chosen);
  GenerateOutput(state, WithDefaultExtension(chosen, command.extension), command.kind);
}

// The snapshot moves only after a complete write; a cancelled dialog or a failed write leaves the
// edits counted as unsaved.
void ExportCommand(AppState& state) {
  if (ExportConfiguration(state)) TakeStateSnapshot(state);
}

void SaveCommand(AppState& state) {
  if (SaveConfiguration(state)) TakeStateSnapshot(state);
}

// Import Configuration; a file dropped on the window or picked from the
// recent files comes already chosen.
void ImportCommand(AppState& state, const std::string& dropped) {
  // Asked before the file dialog, so a user who wants to keep the edits is not made to pick a file
  // first.
  if (!ConfirmDiscard(state)) return;
  const std::string chosen =
      !dropped.empty()
          ? dropped
          : OpenFileDialog(kImportConfigurationTitle,
                           ProposedPath(state, FileKind::Configuration, kConfigExtension),
                           kConfigPattern);
  if (chosen.empty()) return;
  // Only a name picked in the dialog sets the folder here; a dropped or recent file skips this.
  if (dropped.empty()) RememberFolder(state, FileKind::Configuration, chosen);
  ImportConfiguration(state, chosen);
  // The view follows the file even when it could not be opened.
  SetState(state.deviceChoice, state.config.DeviceModel);
  // The page selections go back to their initial values before the rebuild, which works from the
  // state.
  state.pages = PageSelections{};
  RebuildView(state);
  TakeStateSnapshot(state);
}

// Only raises the flag; nothing is closed here, so the command returns normally to its caller.
void ExitCommand(AppState& state) {
  if (ConfirmDiscard(state)) state.QuitRequested = true;
}

// Two separate questions: whether to reset at all, then, if there are unsaved edits, whether to
// export them. Both must pass before a setting changes. The snapshot comes last, so the defaults
// themselves do not count as an unsaved edit.
void DefaultsCommand(AppState& state) {
  if (ShowMessage(kInformationTitle, kResetToDefaultsText, Buttons::YesNo) != Answer::Yes) return;
  if (!ConfirmDiscard(state)) return;
  ApplyDefaults(state.config, state.pages);
  RebuildView(state);
  TakeStateSnapshot(state);
}

void AboutCommand(AppState&) { ShowMessage(kAboutTitle, kAboutText, Buttons::Ok); }

// The menu items up to About, in item order, each with its command; the
// items after them (the tool windows, Open Recent, Undo, Redo, the handbook)
// the loop handles, and Save RunMenuCommand.
struct MenuCommand {
  int item;
  void (*run)(AppState&);
};
// RunMenuCommand uses the item number as the index, so each entry must stand at the position of
// its number. The size is the number of the first item after About.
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
      // Catches entries out of order and also missing ones: if the item range grows and the list
      // does not, the extra element is zero-filled and its null run stops the build.
      for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (kCommands[i].item != int(i) || kCommands[i].run == nullptr) return false;
      }
      return true;
    }(),
    "one command per menu item before the tool windows, in item order");

// Writes the configuration file; on success it is the file Save writes.
bool WriteConfiguration(AppState& state, const std::string& path) {
  std::string reason;
  if (!WriteFileAtomically(path, WriteConfigurationFile(state.config), &reason)) {
    ShowMessage(kErrorTitle, kUnableToCreateConfigText, Buttons::Ok, FileDetail(path, reason));
    return false;
  }
  // Made absolute so that a later Save does not depend on the current directory.
  state.currentFile = AbsolutePath(path);
  RememberConfigurationFile(state, state.currentFile);
  return true;
}

}  // namespace

// A cancelled dialog, a refused replacement and a failed write all return false, which callers
// take as "not saved": ConfirmDiscard then stops the command that asked.
bool ExportConfiguration(AppState& state) {
  // The file open now, else the program's name in the folder last used.
  const std::string proposed = !state.currentFile.empty()
                                   ? state.currentFile
                                   : ProposedPath(state, FileKind::Configuration, kConfigExtension);
  const std::string chosen = SaveFileDialog(kExportConfigurationTitle, proposed, kConfigPattern);
  if (chosen.empty()) return false;
  RememberFolder(state, FileKind::Configuration, chosen);
  // Added before the question, so that it concerns the file really written: "home" is checked as
  // "home.cfg".
  const std::string path = WithDefaultExtension(chosen, kConfigExtension);
  if (!MayWrite(path, kConfigExistsText)) return false;
  return WriteConfiguration(state, path);
}

bool SaveConfiguration(AppState& state) {
  if (state.currentFile.empty()) return ExportConfiguration(state);
  return WriteConfiguration(state, state.currentFile);
}

// When the file can't be read, it returns before the configuration, the current file or the step
// name is touched.
void ImportConfiguration(AppState& state, std::string_view path) {
  const std::string file = WithDefaultExtension(path, kConfigExtension);
  std::string reason;
  const std::optional<std::string> bytes = ReadWholeFile(file, &reason);
  if (!bytes) {
    ShowMessage(kErrorTitle, kUnableToOpenConfigText, Buttons::Ok, FileDetail(file, reason));
    return;
  }
  ReadConfigurationFile(*bytes, state.config);
  state.currentFile = AbsolutePath(file);
  RememberConfigurationFile(state, state.currentFile);
  // RecordStep prefers this name, so Undo offers "Import home.cfg" and not the general "Import
  // Configuration".
  state.stepName = "Import " + FileNameOf(file);
}

// Yes passes only if the export really wrote the file, so cancelling the save dialog also cancels
// the command that asked. The snapshot is not renewed here; that is left to the caller.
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

// The output is generated only once the user has agreed to replace a file, so the time stamp is
// that of the writing, not of the question.
void GenerateOutput(AppState& state, const std::string& path, std::string_view kind) {
  if (!MayWrite(path, kOutputExistsText)) return;
  const GeneratedOutput output = GenerateOutputBytes(state.config, kind, Now(state));
  std::string reason;
  if (!WriteFileAtomically(path, output.bytes, &reason)) {
    ShowMessage(kErrorTitle, UnableToCreateOutputText(kind), Buttons::Ok, FileDetail(path, reason));
    return;
  }
  // Told after the file is written: warnings do not hold back the output. For the text listing
  // they bring up no message.
  if (kind == kXmlKind && !output.warnings.empty())
    ShowMessage(kInformationTitle, kWarningsPresentText, Buttons::Ok);
}

// The non-empty path is what makes ImportCommand skip its dialog.
void ImportDroppedFile(AppState& state, const std::string& path) { ImportCommand(state, path); }

// A true result from ForgetGoneFile ends the command before the unsaved-change prompt appears.
void OpenRecentFile(AppState& state, const std::string& path) {
  if (!ForgetGoneFile(state, path)) ImportCommand(state, path);
}

void RunMenuCommand(AppState& state, int item) {
  // Save has no entry in the table, so it is handled before the lookup.
  if (item == MenuItem::Save) return SaveCommand(state);
  // Numbers outside the table do nothing.
  if (item >= 0 && item < int(kCommands.size())) kCommands[std::size_t(item)].run(state);
}

}  // namespace routelark::ui
