// SPDX-License-Identifier: Apache-2.0
#include "model/edit_history.h"

#include <algorithm>

namespace routelark {
namespace {

// Two changes concern the same setting when area, owner and key agree; the values play no part.
// Areas that hold a single setting use 0 for owner and key.
bool SamePlace(const SettingChange& a, const SettingChange& b) {
  return a.area == b.area && a.owner == b.owner && a.key == b.key;
}

// Notes a flag that differs and brings the last form up to date.
void CompareFlag(SettingArea area, int owner, int key, Flag& last, Flag now,
                 std::vector<SettingChange>& changes) {
  if (last == now) return;
  // The casts to eight bits lose nothing: the largest owner is trunk 10 and the largest key is
  // port flag 26. The two texts stay empty for a flag.
  changes.push_back({area, std::uint8_t(owner), std::uint8_t(key), last, now, {}, {}});
  last = now;
}

// The same for a text; a text that did not change is compared, never copied.
void CompareText(SettingArea area, int owner, int key, std::string& last, const std::string& now,
                 std::vector<SettingChange>& changes) {
  if (last == now) return;
  // The old text is moved into the change, which leaves `last` unspecified until the next line
  // assigns the new one; the two lines must stay in this order.
  SettingChange change{area, std::uint8_t(owner), std::uint8_t(key), 0, 0, std::move(last), now};
  last = now;
  changes.push_back(std::move(change));
}

// Lists every setting in which the two forms differ, each at most once, and makes `last` equal to
// `now` on the way. A second call with the same form therefore finds nothing. A field added to
// Configuration needs a comparison here, or its edits go unrecorded.
std::vector<SettingChange> Differences(Configuration& last, const Configuration& now) {
  std::vector<SettingChange> changes;
  // CompareFlag updates a 64-bit Flag by reference, while DeviceModel is an int, so the model goes
  // through a local copy and back.
  Flag model = last.DeviceModel;
  CompareFlag(SettingArea::Model, 0, 0, model, now.DeviceModel, changes);
  last.DeviceModel = int(model);
  for (int port = 0; port < kPortCount; ++port) {
    for (int key = 0; key < kPortFlagCount; ++key)
      CompareFlag(SettingArea::PortFlag, port, key, last.portFlag(port, key),
                  now.portFlag(port, key), changes);
    for (int key = 0; key < kPortStringCount; ++key)
      CompareText(SettingArea::PortString, port, key, last.portString(port, key),
                  now.portString(port, key), changes);
  }
  for (int trunk = 0; trunk < kTrunkCount; ++trunk) {
    for (int key = 0; key < kTrunkFlagCount; ++key)
      CompareFlag(SettingArea::TrunkFlag, trunk, key, last.trunkFlag(trunk, key),
                  now.trunkFlag(trunk, key), changes);
    for (int key = 0; key < kTrunkStringCount; ++key)
      CompareText(SettingArea::TrunkString, trunk, key, last.trunkString(trunk, key),
                  now.trunkString(trunk, key), changes);
  }
  SingleStageDialing& single = last.singleStage;
  CompareFlag(SettingArea::SingleStageEnable, 0, 0, single.Enable, now.singleStage.Enable, changes);
  CompareText(SettingArea::SingleStageTrunk, 0, 0, single.Trunk, now.singleStage.Trunk, changes);
  CompareText(SettingArea::SingleStageFrom, 0, 0, single.From, now.singleStage.From, changes);
  CompareText(SettingArea::SingleStageTo, 0, 0, single.To, now.singleStage.To, changes);
  return changes;
}

// Handles the flag areas and the model; a text area falls to the default and changes nothing.
void SetFlag(Configuration& config, const SettingChange& change, Flag value) {
  switch (change.area) {
    case SettingArea::Model:
      config.DeviceModel = int(value);
      break;
    case SettingArea::PortFlag:
      config.portFlag(change.owner, change.key) = value;
      break;
    case SettingArea::TrunkFlag:
      config.trunkFlag(change.owner, change.key) = value;
      break;
    case SettingArea::SingleStageEnable:
      config.singleStage.Enable = value;
      break;
    default:
      break;
  }
}

// The counterpart of SetFlag for texts. Apply takes nullptr as the sign that the change is a flag,
// so a new text area must be listed here.
std::string* TextAt(Configuration& config, const SettingChange& change) {
  switch (change.area) {
    case SettingArea::PortString:
      return &config.portString(change.owner, change.key);
    case SettingArea::TrunkString:
      return &config.trunkString(change.owner, change.key);
    case SettingArea::SingleStageTrunk:
      return &config.singleStage.Trunk;
    case SettingArea::SingleStageFrom:
      return &config.singleStage.From;
    case SettingArea::SingleStageTo:
      return &config.singleStage.To;
    default:
      return nullptr;
  }
}

// Sets the change's value before (or after) it in the form and in the last
// recorded form alike.
void Apply(EditHistory& history, Configuration& config, const SettingChange& change, bool after) {
  // Writing history.last along with the form keeps an undo or redo from showing up as a new edit
  // at the next RecordEdit.
  if (std::string* text = TextAt(config, change)) {
    const std::string& value = after ? change.textAfter : change.textBefore;
    *text = value;
    *TextAt(history.last, change) = value;
  } else {
    SetFlag(config, change, after ? change.flagAfter : change.flagBefore);
    SetFlag(history.last, change, after ? change.flagAfter : change.flagBefore);
  }
}

// A later change of the same setting within one step keeps the first
// value before and takes the new value after.
void Join(EditStep& step, std::vector<SettingChange>& changes) {
  // Typing "4" and then "41" gives the changes "" to "4" and "4" to "41"; joined, they become one
  // change from "" to "41", so a single undo empties the field. Each setting thus stays in a step
  // only once.
  for (SettingChange& change : changes) {
    const auto same = std::find_if(step.changes.begin(), step.changes.end(),
                                   [&](const SettingChange& c) { return SamePlace(c, change); });
    if (same == step.changes.end()) {
      step.changes.push_back(std::move(change));
    } else {
      // Flag and text are both taken over without asking which kind it is; the one not in use just
      // holds its empty value.
      same->flagAfter = change.flagAfter;
      same->textAfter = std::move(change.textAfter);
    }
  }
}

}  // namespace

// Makes the given form the baseline against which the next RecordEdit compares, and forgets all
// steps, undone ones included.
void StartHistory(EditHistory& history, const Configuration& now) {
  history.last = now;
  history.steps.clear();
  history.done = 0;
  history.runOpen = false;
}

bool RecordEdit(EditHistory& history, const Configuration& now, const EditAction& action) {
  // This also moves history.last on to the new form, so the changes must end up in a step below or
  // they could not be undone.
  std::vector<SettingChange> changes = Differences(history.last, now);
  if (changes.empty()) return false;
  // An edit joins the newest step only while a run is open, both carry the same nonempty run text,
  // and no undone step waits for redo.
  const bool joins = history.runOpen && !action.run.empty() && history.done > 0 &&
                     history.done == history.steps.size() && history.steps.back().run == action.run;
  if (joins) {
    EditStep& step = history.steps.back();
    Join(step, changes);
    // The step keeps the name, focus and pagesBefore of its first edit; only the pages after it
    // move on.
    step.pagesAfter = action.pagesAfter;
    return true;
  }
  // A new edit discards the undone steps. With five steps and done at 3, the last two go and the
  // new step becomes the fourth.
  history.steps.resize(history.done);
  history.steps.push_back(EditStep{std::string(action.name), std::move(changes), action.pagesBefore,
                                   action.pagesAfter, std::string(action.focus),
                                   std::string(action.run)});
  history.done = history.steps.size();
  history.runOpen = !action.run.empty();
  return true;
}

// The next RecordEdit then starts a step of its own, even with the same run text.
void EndTypingRun(EditHistory& history) { history.runOpen = false; }

// Steps before index `done` are applied, those from it on are undone. Undo moves that border back
// by one and keeps the step for RedoEdit. The returned pointer leads into history.steps, so it
// must not be used after a later RecordEdit or StartHistory; nullptr means there is nothing to
// undo.
const EditStep* UndoEdit(EditHistory& history, Configuration& config) {
  history.runOpen = false;
  if (history.done == 0) return nullptr;
  const EditStep& step = history.steps[--history.done];
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
    Apply(history, config, *change, false);
  return &step;
}

// Takes the step at the border and moves `done` past it, applying the changes in recorded order,
// the reverse of UndoEdit. The pointer has the same limited life, and nullptr means no undone step
// is left.
const EditStep* RedoEdit(EditHistory& history, Configuration& config) {
  history.runOpen = false;
  if (history.done == history.steps.size()) return nullptr;
  const EditStep& step = history.steps[history.done++];
  for (const SettingChange& change : step.changes) Apply(history, config, change, true);
  return &step;
}

// The view points into the step's own name, so it lasts no longer than that step; it is empty when
// nothing can be undone.
std::string_view UndoName(const EditHistory& history) {
  return history.done > 0 ? std::string_view(history.steps[history.done - 1].name)
                          : std::string_view();
}

std::string_view RedoName(const EditHistory& history) {
  return history.done < history.steps.size() ? std::string_view(history.steps[history.done].name)
                                             : std::string_view();
}

// Adds up capacities rather than sizes, so that room reserved but not yet filled counts as well,
// such as spare step slots.
std::size_t HistoryTextBytes(const EditHistory& history) {
  std::size_t bytes = history.steps.capacity() * sizeof(EditStep);
  for (const EditStep& step : history.steps) {
    bytes += step.name.capacity() + step.focus.capacity() + step.run.capacity() +
             step.changes.capacity() * sizeof(SettingChange);
    for (const SettingChange& change : step.changes)
      bytes += change.textBefore.capacity() + change.textAfter.capacity();
  }
  return bytes;
}

}  // namespace routelark
