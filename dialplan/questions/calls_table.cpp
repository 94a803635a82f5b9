// SPDX-License-Identifier: Apache-2.0
#include "dialplan/questions/calls_table.h"

#include <algorithm>
#include <array>

#include "dialplan/plans/from_generation.h"

namespace routelark::dialplan {
namespace {

// The calls every table asks about. In `keys`, 'A' stands for the area
// code; `needsIp` rows are asked only when a map of the plan offers IP
// dialing, the one form of a SIP URI a phone's keypad can dial.
struct FixedCall {
  std::string_view kind;
  std::string_view keys;
  bool needsIp = false;
};
constexpr std::array<FixedCall, 11> kFixedCalls = {{
    {"911 emergency", "911"},
    {"411 directory", "411"},
    {"x11 service code", "611"},
    {"7-digit number", "5550123"},
    {"10-digit number", "A5550123"},
    {"11-digit number", "1A5550123"},
    {"Toll free", "18005550123"},
    {"International", "011442079460123"},
    {"iNum", "883510012345678"},
    {"SIP URI by IP address", "192*168*1*20", true},
    {"Auto attendant", "**0"},
}};
// Every fixed call is keyed on a phone's keypad (with 'A' for the area code).
constexpr bool KeyedOnAKeypad(const std::array<FixedCall, 11>& calls) {
  for (const FixedCall& call : calls) {
    if (call.keys.empty()) return false;
    for (char c : call.keys) {
      if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == 'A')) return false;
    }
  }
  return true;
}
static_assert(KeyedOnAKeypad(kFixedCalls));

// The number dialed after an access code that takes one: an OBiTALK
// number for the OBiTALK map, else a national one.
constexpr std::string_view kAfterAccessCode = "1A5550123";
constexpr std::string_view kObitalkNumber = "500123456";

std::string WithAreaCode(std::string_view keys, std::string_view areaCode) {
  std::string out;
  for (char c : keys) {
    if (c == 'A') {
      out += areaCode;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsKeypad(std::string_view keys) {
  return !keys.empty() && std::all_of(keys.begin(), keys.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
  });
}

// Literal keys of a run of elements, or "" when any is not a literal.
std::string LiteralKeys(const std::vector<Element>& elements) {
  std::string keys;
  for (const Element& e : elements) {
    if (e.kind != ElementKind::Literal || e.repeat != '\0') return "";
    keys += e.text;
  }
  return keys;
}

// A callee pattern as a kind of call: "(<**1:>(Msp1))" is an access code
// followed by a number, "(<##:>)" an access code alone, "***" literal keys.
struct AccessPattern {
  std::string code;
  bool takesNumber = false;
  std::string label;  // of the map the number is dialed by
};

std::optional<AccessPattern> AccessOf(const Rule& pattern) {
  const std::vector<Element>* elements = &pattern.elements;
  while (elements->size() == 1 && (*elements)[0].kind == ElementKind::Group &&
         (*elements)[0].alternatives.size() == 1 && (*elements)[0].repeat == '\0') {
    elements = &(*elements)[0].alternatives[0].elements;
  }
  if (elements->empty()) return std::nullopt;
  if (std::string keys = LiteralKeys(*elements); !keys.empty())
    return AccessPattern{keys, false, ""};
  const Element& first = elements->front();
  if (first.kind != ElementKind::Replace || !first.text.empty()) return std::nullopt;
  std::string code = LiteralKeys(first.inner);
  if (code.empty()) return std::nullopt;
  if (elements->size() == 1) return AccessPattern{code, false, ""};
  if (elements->size() == 2 && (*elements)[1].kind == ElementKind::Ref) {
    return AccessPattern{code, true, (*elements)[1].text};
  }
  return std::nullopt;
}

bool IsPhonePort(const Dialer& dialer) { return dialer.name != kAutoAttendantDialer; }

struct Question {
  std::string kind;
  std::string keys;
};

void Ask(std::vector<Question>& questions, std::string kind, std::string keys) {
  if (!IsKeypad(keys)) return;
  for (const Question& q : questions) {
    if (q.keys == keys) return;
  }
  questions.push_back({std::move(kind), std::move(keys)});
}

bool OffersIpDialing(const DialPlan& plan) {
  return std::any_of(plan.digitMaps.begin(), plan.digitMaps.end(), [](const auto& entry) {
    return entry.second.find("(Mipd)") != std::string::npos;
  });
}

// `ports`: the plan's phone ports, prepared.
std::vector<Question> Questions(const DialPlan& plan, const std::vector<PreparedDialer>& ports,
                                std::string_view areaCode) {
  std::vector<Question> questions;
  const bool ip = OffersIpDialing(plan);
  for (const FixedCall& call : kFixedCalls) {
    if (!call.needsIp || ip)
      Ask(questions, std::string(call.kind), WithAreaCode(call.keys, areaCode));
  }
  for (const PreparedDialer& port : ports) {
    for (const OutboundRule& rule : port.routeRules) {
      for (const Rule& callee : rule.callees) {
        std::optional<AccessPattern> access = AccessOf(callee);
        if (!access) continue;
        if (access->takesNumber) {
          const std::string_view number = access->label == "pp" ? kObitalkNumber : kAfterAccessCode;
          Ask(questions, access->code + " + number", access->code + WithAreaCode(number, areaCode));
        } else {
          Ask(questions, access->code + " alone", access->code);
        }
      }
    }
  }
  for (const SpeedDial& dial : plan.speedDials) {
    const std::string slot = std::to_string(dial.slot);
    Ask(questions, "Speed dial " + slot, slot);
  }
  return questions;
}

}  // namespace

std::string AreaCodeInPlan(const DialPlan& plan) {
  constexpr std::string_view kSevenDigits = ">[2-9]xxxxxx";
  for (const auto& [label, text] : plan.digitMaps) {
    for (std::size_t at = text.find(kSevenDigits); at != std::string::npos;
         at = text.find(kSevenDigits, at + 1)) {
      const std::size_t open = text.rfind('<', at);
      if (open == std::string::npos) continue;
      std::string digits = text.substr(open + 1, at - open - 1);
      if (digits.size() == 4 && digits[0] == '1') digits.erase(0, 1);
      if (digits.size() == 3 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return digits;
      }
    }
  }
  return "";
}

CallsTable BuildCallsTable(const DialPlan& plan, std::string_view areaCode) {
  CallsTable table;
  table.areaCode = areaCode.empty() ? AreaCodeInPlan(plan) : std::string(areaCode);
  if (table.areaCode.empty()) {
    table.areaCode = kAssumedAreaCode;
    table.areaCodeAssumed = true;
  }
  // Ports whose digit map and primary line are equal dial alike: each row
  // is dialed once for them, and routed on each port's own route.
  std::vector<PreparedDialer> dialers;
  ParsedMaps parsed;  // the plan's maps, read once for all ports
  std::vector<std::size_t> dialsLike;
  std::vector<const Dialer*> texts;
  for (const Dialer& dialer : plan.dialers) {
    if (!IsPhonePort(dialer)) continue;
    table.ports.push_back(dialer.name);
    std::size_t like = texts.size();
    for (std::size_t k = 0; k < texts.size(); ++k) {
      if (texts[k]->digitMap == dialer.digitMap && texts[k]->primaryLine == dialer.primaryLine) {
        like = k;
        break;
      }
    }
    dialers.push_back(PrepareDialer(plan, dialer.name,
                                    like < dialers.size() ? &dialers[like] : nullptr, &parsed));
    dialsLike.push_back(like);
    texts.push_back(&dialer);
  }
  std::vector<Question> questions = Questions(plan, dialers, table.areaCode);
  std::vector<std::string> keys;
  for (const Question& question : questions) keys.push_back(question.keys);
  // Every row's keys dialed at once on each map that ports dial alike, by
  // the first of them that reads: calls that begin alike share their first
  // keys (routing needs only the steps and the outcome).
  std::vector<std::optional<std::vector<Dialing>>> dialed(dialers.size());
  std::vector<std::size_t> lastOf(dialers.size());  // the last port that routes those dialings
  for (std::size_t p = 0; p < dialers.size(); ++p) {
    std::optional<std::vector<Dialing>>& shared = dialed[dialsLike[p]];
    if (!shared && !dialers[p].error) shared = DialEach(*dialers[p].map, keys);
    if (!dialers[p].error) lastOf[dialsLike[p]] = p;
  }
  RouteMemo memo;  // the rules the ports' routes share route each row's number once
  for (std::size_t q = 0; q < questions.size(); ++q) {
    CallRow row{std::move(questions[q].kind), std::move(questions[q].keys), {}};
    memo.tried.clear();
    for (std::size_t p = 0; p < dialers.size(); ++p) {
      OutboundTest test;
      if (dialers[p].error) {
        test = TestOutbound(dialers[p], row.keys);
      } else {
        Dialing& shared = (*dialed[dialsLike[p]])[q];
        test = lastOf[dialsLike[p]] == p ? TestDialed(dialers[p], std::move(shared), &memo)
                                         : TestDialed(dialers[p], shared, &memo);
      }
      AnswerSummary summary = SummarizeOutbound(test);
      row.cells.push_back({std::move(test), std::move(summary)});
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

namespace {

const CallRow* FindRow(const CallsTable& table, std::string_view kind) {
  for (const CallRow& row : table.rows) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

std::optional<AnswerSummary> CellOf(const CallsTable& table, const CallRow* row,
                                    std::string_view port) {
  if (!row) return std::nullopt;
  for (std::size_t p = 0; p < table.ports.size(); ++p) {
    if (table.ports[p] == port) return row->cells[p].summary;
  }
  return std::nullopt;
}

bool SameAnswer(const std::optional<AnswerSummary>& a, const std::optional<AnswerSummary>& b) {
  if (!a || !b) return !a && !b;
  return a->outcome == b->outcome && a->Text() == b->Text();
}

}  // namespace

std::vector<CallChange> CompareCallsTables(const CallsTable& before, const CallsTable& after) {
  std::vector<std::string> ports = after.ports;
  for (const std::string& port : before.ports) {
    if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
  }
  // Rows of the new table in its order, then the rows it no longer has.
  std::vector<const CallRow*> rows;
  for (const CallRow& row : after.rows) rows.push_back(&row);
  for (const CallRow& row : before.rows) {
    if (!FindRow(after, row.kind)) rows.push_back(&row);
  }
  std::vector<CallChange> changes;
  for (const CallRow* row : rows) {
    const CallRow* old = FindRow(before, row->kind);
    const CallRow* now = FindRow(after, row->kind);
    for (const std::string& port : ports) {
      std::optional<AnswerSummary> was = CellOf(before, old, port);
      std::optional<AnswerSummary> is = CellOf(after, now, port);
      if (SameAnswer(was, is)) continue;
      changes.push_back({row->kind, row->keys, port, std::move(was), std::move(is)});
    }
  }
  return changes;
}

}  // namespace routelark::dialplan
