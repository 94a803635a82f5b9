#include "dialplan/check_generation.h"

#include <algorithm>
#include <set>

#include "dialplan/check.h"
#include "dialplan/from_generation.h"
#include "generate/port_plan.h"
#include "model/config_file.h"

namespace routelark::dialplan {
namespace {

// What single stage dialing writes around one "To" entry in the p2p map.
constexpr std::string_view kToMiddle = "*:>(@@.)<:@";

// A stretch of a generated text that is a typed setting, copied unchanged.
struct Span {
  std::string object;
  std::size_t from = 0;
  std::size_t length = 0;
  std::string setting;
  std::size_t settingFrom = 0;
};

std::size_t OffsetIn(std::string_view text, std::string_view field) {
  return static_cast<std::size_t>(field.data() - text.data());
}

struct Checker {
  const Configuration& config;
  const GenerationWorkspace& ws;
  LabelSet labels;
  std::vector<PlanError> errors;
  std::set<std::string> covered;  // generated objects already blamed on a setting
  std::vector<Span> spans;

  bool Report(std::string setting, std::size_t offset, const std::optional<SyntaxError>& error,
              const std::string& object) {
    if (!error) return false;
    errors.push_back({std::move(setting), {offset + error->position, error->reason}});
    covered.insert(object);
    return true;
  }

  // Each field of a bar list as rules of their own; the first fault counts.
  // Fields the generator leaves out are skipped; `mapObject` gets a span for
  // every field, in the order and with the separators the generator uses.
  template <typename Keep>
  void RuleFields(std::string_view list, const std::string& setting, const std::string& object,
                  Keep keep, bool spansInMap) {
    std::size_t mapPos = 1;  // after the map's "("
    for (std::string_view field : SplitList(list)) {
      if (!keep(field)) continue;
      if (Report(setting, OffsetIn(list, field), ParseRuleList(field, &labels).error, object)) {
        return;
      }
      if (spansInMap) spans.push_back({object, mapPos, field.size(), setting, OffsetIn(list, field)});
      mapPos += field.size() + 1;
    }
  }

  void UserRules(int t, const std::string& token) {
    const std::string& rules = config.trunkString(t, TrunkString::UserRules);
    if (!IsSet(config.trunkFlag(t, TrunkFlag::UserRulesEnable)) || rules.empty()) return;
    std::string setting = std::string(TrunkNames[t]) + " User Rules";
    std::string object = MapObjectName(token);
    if (!Report(setting, 0, ParseRuleList(rules, &labels).error, object)) {
      spans.push_back({object, 1, rules.size(), setting, 0});  // right after the map's "("
    }
  }

  void InboundLists(int t, const std::string& token) {
    std::string object = InboundRouteName(token);
    std::string name(TrunkNames[t]);
    if (IsSet(config.trunkFlag(t, TrunkFlag::TrustedCallersEnable))) {
      RuleFields(config.trunkString(t, TrunkString::TrustedCallers), name + " Trusted Callers",
                 object, [](std::string_view) { return true; }, false);
    }
    if (!IsSet(config.trunkFlag(t, TrunkFlag::ForkCallsToEnable))) return;
    int places = 4;
    for (int flag : {TrunkFlag::ForkCallsToAAEnable, TrunkFlag::ForkCallsToPH1Enable,
                     TrunkFlag::ForkCallsToPH2Enable}) {
      places -= IsSet(config.trunkFlag(t, flag)) ? 1 : 0;
    }
    const std::string& list = config.trunkString(t, TrunkString::ForkCallsTo);
    for (std::string_view field : SplitList(list)) {
      if (places-- <= 0) break;  // refused by the generator with a warning
      if (Report(name + " Fork Calls To", OffsetIn(list, field), ParseTerminalList(field).error,
                 object)) {
        return;
      }
    }
  }

  // A "To" entry becomes "<slot*:>(@@.)<:@number>" in the p2p map.
  void ToEntries() {
    const std::string& list = config.singleStage.To;
    for (std::string_view entry : SplitList(list)) {
      SlotEntry slot = SplitSlotEntry(entry);
      std::int64_t value = ReadNumber(slot.slot);
      if (value < 2 || value > 99) continue;
      std::string piece = "<" + std::string(slot.slot) + std::string(kToMiddle) +
                          std::string(slot.number) + ">";
      auto error = ParseRuleList(piece, &labels).error;
      if (!error) continue;
      std::size_t numberAt = 1 + slot.slot.size() + kToMiddle.size();
      std::size_t at = 0;
      if (error->position >= 1 && error->position < 1 + slot.slot.size()) {
        at = error->position - 1;
      } else if (error->position >= numberAt && error->position < numberAt + slot.number.size()) {
        at = OffsetIn(entry, slot.number) + (error->position - numberAt);
      }
      Report("Single Stage Dialing To", OffsetIn(list, entry) + at, SyntaxError{0, error->reason},
             MapObjectName("p2p"));
      return;
    }
  }

  void SingleStage() {
    const SingleStageDialing& ssd = config.singleStage;
    if (!IsSet(ssd.Enable)) return;
    if (ssd.Trunk == "OBiTALK") {
      RuleFields(ssd.From, "Single Stage Dialing From", MapObjectName("toc"),
                 [](std::string_view f) { return f.size() == 9; }, true);
      return;
    }
    int t = TrunkIndexOf(ssd.Trunk);
    if (t == kNoTrunk || ws.TrunkPlans[t].Used != 1 || IsVoiceGateway(t)) return;
    RuleFields(ssd.From, "Single Stage Dialing From", MapObjectName("tsc"),
               [](std::string_view) { return true; }, true);
    ToEntries();
  }

  // A fault found in a generated text that lies inside a typed setting.
  PlanError Placed(const PlanError& error) const {
    for (const Span& span : spans) {
      std::size_t at = error.error.position;
      if (span.object == error.object && at >= span.from && at < span.from + span.length) {
        return {span.setting, {span.settingFrom + at - span.from, error.error.reason}};
      }
    }
    return error;
  }
};

}  // namespace

std::vector<PlanError> CheckGeneration(const Configuration& config, const GenerationWorkspace& ws) {
  DialPlan plan = DialPlanFromGeneration(config, ws);
  Checker checker{config, ws, DefinedLabels(plan, nullptr), {}, {}, {}};
  for (int t = 0; t < kTrunkCount; ++t) {
    if (ws.TrunkPlans[t].Used != 1) continue;
    std::string token = RouteToken(TrunkNames[t]);
    checker.UserRules(t, token);
    if (!IsVoiceGateway(t)) checker.InboundLists(t, token);
  }
  checker.SingleStage();
  std::vector<PlanError> errors = std::move(checker.errors);
  for (const PlanError& error : CheckDialPlan(plan)) {
    if (checker.covered.contains(error.object)) continue;
    PlanError placed = checker.Placed(error);
    if (std::find(errors.begin(), errors.end(), placed) == errors.end()) errors.push_back(placed);
  }
  return errors;
}

}  // namespace routelark::dialplan
