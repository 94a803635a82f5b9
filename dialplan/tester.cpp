/*
 * Compiles the texts of a dial plan and runs a test against them, reporting a text that fails to
 * compile as an error naming its object. The outbound path goes PrepareDialer, DialKeys,
 * TestDialed: the prepared dialer carries any error along, and the later steps check it before
 * they use the map or route. An inbound test looks up, compiles and runs its route in one call.
 */
#include "dialplan/tester.h"

namespace routelark::dialplan {
namespace {

// An error carrying a label is reported under that label's object, one without under `topObject`.
PlanError Placed(const CompileError& error, const std::string& topObject) {
  return PlanError{error.label.empty() ? topObject : MapObjectName(error.label), error.error};
}

}  // namespace

PreparedDialer PrepareDialer(const DialPlan& plan, std::string_view dialerName,
                             const PreparedDialer* sameMap) {
  PreparedDialer prepared;
  const Dialer* dialer = FindDialer(plan, dialerName);
  if (!dialer) {
    prepared.error = PlanError{std::string(dialerName), SyntaxError{0, "no such phone port"}};
    return prepared;
  }
  LabelResolver resolve = ResolverFor(plan, dialer);
  // Nothing here compares the two dialers, so the caller vouches that `sameMap` fits; a compile
  // error in its map is copied too and then reported for this dialer.
  prepared.map = sameMap ? sameMap->map : CompileDigitMap(dialer->digitMap, resolve);
  prepared.route = CompileOutboundRoute(dialer->outboundRoute, resolve);
  prepared.primaryLine = dialer->primaryLine;
  // With both texts broken, only the map's error is reported.
  if (prepared.map.error) {
    prepared.error = Placed(*prepared.map.error, DialerMapName(*dialer));
  } else if (prepared.route.error) {
    prepared.error = Placed(*prepared.route.error, DialerRouteName(*dialer));
  }
  return prepared;
}

OutboundTest TestOutbound(const PreparedDialer& dialer, std::string_view keys) {
  if (dialer.error) {
    OutboundTest test;
    test.error = dialer.error;
    return test;
  }
  return TestDialed(dialer, DialKeys(dialer.map, keys));
}

OutboundTest TestDialed(const PreparedDialer& dialer, Dialing dialing) {
  OutboundTest test;
  test.error = dialer.error;
  if (test.error) return test;
  test.ruleTexts = dialer.map.ruleTexts;
  test.steps = std::move(dialing.steps);
  test.dialed = dialing.outcome;
  test.choices = test.dialed.choices;
  // Without a dialed number there is nothing to route, so `route` keeps its default.
  if (test.dialed.end == DialEnd::Dialed) {
    test.route = RouteOutbound(dialer.route, test.dialed.number, dialer.primaryLine);
    test.choices |= test.route.choices;
  }
  return test;
}

OutboundTest TestOutbound(const DialPlan& plan, std::string_view dialer, std::string_view keys) {
  return TestOutbound(PrepareDialer(plan, dialer), keys);
}

InboundTest TestInbound(const DialPlan& plan, std::string_view trunk, std::string_view caller,
                        std::string_view called) {
  InboundTest test;
  const InboundRouteText* text = FindInboundRoute(plan, trunk);
  if (!text) {
    test.error = PlanError{InboundRouteName(trunk), SyntaxError{0, "no inbound route"}};
    return test;
  }
  CompiledInboundRoute route = CompileInboundRoute(text->route, ResolverFor(plan, nullptr));
  if (route.error) {
    test.error = Placed(*route.error, InboundRouteName(trunk));
    return test;
  }
  test.route = RouteInbound(route, caller, called);
  test.choices = test.route.choices;
  return test;
}

std::string ShowNumber(std::string_view number) {
  std::string shown;
  for (std::size_t i = 0; i < number.size(); ++i) {
    // At the last character the comparison sees one character, so a final `$` is copied as it is;
    // `$12` gives `$1 (the caller)2`.
    if (number.compare(i, 2, "$1") == 0) {
      shown += "$1 (the caller)";
      ++i;
    } else {
      shown += number[i];
    }
  }
  return shown;
}

}  // namespace routelark::dialplan
