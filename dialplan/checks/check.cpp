// SPDX-License-Identifier: Apache-2.0
#include "dialplan/checks/check.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "dialplan/engine/dialing.h"

namespace routelark::dialplan {
namespace {

void Add(std::vector<PlanError>& errors, std::string object,
         const std::optional<SyntaxError>& error) {
  if (error) errors.push_back(PlanError{std::move(object), *error});
}

// The labels each labelled map without syntax errors names, in map order.
using NamedByMap = std::map<std::string_view, std::vector<std::string>, std::less<>>;

// Whether compiling `label` can meet a reference loop: a loop runs only
// through labelled maps, so only a map that reaches one it names again, or
// one whose references were not all read (a map with a fault), can. `state`
// marks the maps settled (2) and those on the path being followed (1).
bool MayLoop(const DialPlan& plan, const NamedByMap& named, std::string_view label,
             std::map<std::string_view, int, std::less<>>& state) {
  auto text = plan.digitMaps.find(label);
  if (text == plan.digitMaps.end()) return false;  // a fixed map names none
  const int seen = state[text->first];
  if (seen != 0) return seen == 1;
  auto refs = named.find(label);
  if (refs == named.end()) return true;
  state[text->first] = 1;
  for (const std::string& next : refs->second) {
    if (MayLoop(plan, named, next, state)) return true;
  }
  state[text->first] = 2;
  return false;
}

// The first fault of each text read, by grammar, labels and text: trunks
// set up alike, and phone ports, write the same texts.
class FaultsRead {
 public:
  using Reader = std::optional<SyntaxError> (*)(std::string_view, const LabelSet*);

  const std::optional<SyntaxError>& Of(Reader reader, std::string_view text,
                                       const LabelSet& labels) {
    auto key = std::make_tuple(reader, &labels, text);
    auto found = read_.find(key);
    if (found == read_.end()) found = read_.emplace(key, reader(text, &labels)).first;
    return found->second;
  }

 private:
  std::map<std::tuple<Reader, const LabelSet*, std::string_view>, std::optional<SyntaxError>> read_;
};

std::optional<SyntaxError> MapFault(std::string_view text, const LabelSet* labels) {
  return DigitMapFault(text, labels);
}

}  // namespace

std::vector<PlanError> CheckDialPlan(const DialPlan& plan) {
  std::vector<PlanError> errors;
  const PlanLabels labels(plan);
  FaultsRead read;
  NamedByMap named;  // the labelled maps without syntax errors
  std::map<std::string_view, const std::vector<std::string>*> namedByText;
  for (const auto& [label, text] : plan.digitMaps) {
    std::vector<std::string> refs;
    std::optional<SyntaxError> fault;
    if (auto same = namedByText.find(text); same != namedByText.end()) {
      refs = *same->second;  // a text read before without fault
    } else {
      fault = DigitMapFault(text, &labels.trunk, &refs);
    }
    Add(errors, MapObjectName(label), fault);
    if (fault) continue;
    const auto& kept = named.emplace(label, std::move(refs)).first->second;
    namedByText.emplace(text, &kept);
  }
  for (const Dialer& dialer : plan.dialers) {
    const LabelSet& own = labels.Of(plan, &dialer);
    Add(errors, DialerMapName(dialer), read.Of(MapFault, dialer.digitMap, own));
    Add(errors, DialerRouteName(dialer), read.Of(OutboundRouteFault, dialer.outboundRoute, own));
  }
  for (const InboundRouteText& route : plan.inboundRoutes) {
    Add(errors, InboundRouteName(route.trunk),
        read.Of(InboundRouteFault, route.route, labels.trunk));
  }
  // A loop is found as compiling meets it, which tells which reference to
  // name; a map that cannot meet one is not compiled.
  LabelResolver resolve = ResolverFor(plan, nullptr);
  for (const auto& [label, refs] : named) {
    std::map<std::string_view, int, std::less<>> state;
    if (!MayLoop(plan, named, label, state)) continue;
    CompiledMap map = CompileDigitMap(plan.digitMaps.find(label)->second, resolve);
    if (!map.error || !map.error->loop) continue;
    PlanError found{MapObjectName(map.error->label.empty() ? std::string(label) : map.error->label),
                    map.error->error};
    if (std::find(errors.begin(), errors.end(), found) == errors.end()) errors.push_back(found);
  }
  return errors;
}

}  // namespace routelark::dialplan
