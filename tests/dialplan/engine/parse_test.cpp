// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dialplan/engine/syntax.h"

namespace routelark::dialplan {
namespace {

// Holds the dialplan text readers to tables of accepted and refused texts, and holds the reading
// for faults alone to the full parse. The enum tags each text with the syntax it is written in,
// and ErrorOf and FaultOf turn that tag into a call of the matching reader. The two tables serve
// twice: directly, as expected results, and as seeds from which EditedTexts derives a large
// repeatable set of mostly broken texts. The last two tests run over that set and count the cases
// they really compared, so neither can pass by comparing nothing.
enum class Kind { Map, RuleList, Outbound, Inbound, Terminals };

// Keeps only the error of a parse, so that tables of mixed kinds can run through one loop. An
// empty result means the text was read. The labels have no effect for Terminals, whose parser
// takes none.
std::optional<SyntaxError> ErrorOf(Kind kind, std::string_view text, const LabelSet* labels) {
  switch (kind) {
    case Kind::Map:
      return ParseDigitMap(text, labels).error;
    case Kind::RuleList:
      return ParseRuleList(text, labels).error;
    case Kind::Outbound:
      return ParseOutboundRoute(text, labels).error;
    case Kind::Inbound:
      return ParseInboundRoute(text, labels).error;
    case Kind::Terminals:
      return ParseTerminalList(text).error;
  }
  return std::nullopt;
}

// Every label that an (M...) in kGenerated refers to has to be here, or that text fails as an
// undefined map. The rejected texts depend on sp9, foo and xyz staying out.
const LabelSet kLabels = {"sp1", "sp2", "li",  "bt1", "bt2", "pp",
                          "pli", "ipd", "tsc", "toc", "p2p"};

struct Accepted {
  Kind kind;
  std::string_view text;
};

// Texts of the shapes the generator writes.
const Accepted kGenerated[] = {
    {Kind::Map, "(**1{t=di2}(Msp1)|<00:$1>|[1-9]x?*(Mpli)|(Mpli))"},
    {Kind::Map, "([1-9]x?*(Mpli)|[1-9]|[1-9]x|**0|***|**1(Msp1)|**2(Msp2)|**9(Mpp)|(Mpli))"},
    {Kind::Map,
     "(<P2P>(Mp2p)|911|411|##|#|**0|**1{t=di2}(Msp1)|**2{t=di2}(Msp2)|#{t=di2}(Mli)|"
     "**81{t=di2}(Mbt1)|**82{t=di2}(Mbt2)|**9{t=di2}(Mpp)|(Mpli))"},
    {Kind::Map, "([1-9]x?*@@.|[1-9]|[1-9]x|<00:$1>|0|**9(Mpp)|(Mpli))"},
    {Kind::Map, "([2-9]11S0|[2-9]xx[2-9]xxxxxx)"},
    {Kind::Map, "(<1512>[2-9]xxxxxx)"},
    {Kind::Map,
     "(011xx.|<1>[2-9]xx[2-9]xxxxxx|1[2-9]xx[2-9]xxxxxx|(00|011)xx.|<8835100>xxxxxxxx|"
     "8835100xxxxxxxx|[^*#]@@.'@'@@.|(Mipd))"},
    {Kind::Map, "()"},
    {Kind::Map, "(<2*:>(@@.)<:@123456789>|<7*:>(@@.)<:@>)"},
    {Kind::Map, "(5551230001|5551230002)"},
    {Kind::Outbound, "{(<**1:>(Msp1)):sp1},{911:li},{(Mpli):pli}"},
    {Kind::Outbound,
     "{(<P2P:>@@.):sp1},{911:li},{411:sp1},{(<##:>):li},{(<#:>):ph2},{**0:aa},{***:aa2},"
     "{(<#:>(Mli)):li},{(<**81:>(Mbt1)):bt1},{(<**9:>(Mpp)):pp},{(Mpli):pli}"},
    {Kind::Outbound,
     "{([1-9]x?*(Mpli)):pp},{0:ph1,ph2},{((00|011)xx.):sp2},"
     "{(18(00|88|77|66|55)[2-9]xxxxxx|<1>8(00|88|77|66|55)[2-9]xxxxxx):sp2},"
     "{(<1415>[2-9]xxxxxx):sp2},{(8835100xxxxxxxx):sp2},{(@@.'@'@@.):sp2},{(<911:5550100>):sp2},"
     "{([1-9]x?*@@.):pp},{(Mpli):pli}"},
    {Kind::Inbound,
     "{(5551234567|5559876543):aa},{(Mtsc)>(<*1:>(Msp1)),(Mtsc)>(<**1:>(Msp1)):sp1},"
     "{aa,ph1,sp2(5551234)}"},
    {Kind::Inbound,
     "{(Mtoc)>(<*9:>(Mpp)),(Mtoc)>(<**9:>(Mpp)):pp},{(Mtoc)>(Msp1):sp1},{(Mtoc)>0:ph1,ph2},"
     "{(Mtoc):aa},{ph}"},
    {Kind::Inbound, "{}"},
    {Kind::Inbound, ""},
    {Kind::RuleList, "011xx.|1xxxxxxxxxx"},
    {Kind::Terminals, "sp2(5551234),ph"},
};

TEST(ParseTest, AcceptsEveryShapeTheGeneratorWrites) {
  for (const Accepted& c : kGenerated) {
    // The streamed message dereferences the error, which is sound because gtest evaluates it only
    // when the expectation fails, and then there is an error.
    std::optional<SyntaxError> error = ErrorOf(c.kind, c.text, &kLabels);
    EXPECT_FALSE(error) << c.text << ": " << error->reason << " at " << error->position;
  }
}

TEST(ParseTest, DigitMapStructure) {
  // Blanks stand around the rules here to show that they separate without becoming elements, while
  // still counting in positions.
  auto parsed = ParseDigitMap("( **1{t=di2}(Msp1) | <00:$1> | !1900x. )");
  ASSERT_FALSE(parsed.error);
  const auto& rules = parsed.value.rules;
  ASSERT_EQ(rules.size(), 3u);
  // The five elements are *, *, 1, the tone and the map reference, so the tone has index 3 and the
  // reference index 4.
  ASSERT_EQ(rules[0].elements.size(), 5u);
  EXPECT_EQ(rules[0].elements[3].kind, ElementKind::Tone);
  EXPECT_EQ(rules[0].elements[3].text, "di2");
  EXPECT_EQ(rules[0].elements[4].kind, ElementKind::Ref);
  EXPECT_EQ(rules[0].elements[4].text, "sp1");
  // Positions count bytes from 0 in the whole text, and the end is one past the rule: "(" and a
  // blank put the first * at 2, and the closing parenthesis of (Msp1) at 17 gives 18.
  EXPECT_EQ(rules[0].position, 2u);
  EXPECT_EQ(rules[0].end, 18u);
  const Element& replace = rules[1].elements[0];
  EXPECT_EQ(replace.kind, ElementKind::Replace);
  // In <00:$1> the inner elements are the two zeros to be matched, and the text is what replaces
  // them.
  EXPECT_EQ(replace.inner.size(), 2u);
  EXPECT_EQ(replace.text, "$1");
  EXPECT_TRUE(rules[2].barred);
  EXPECT_EQ(rules[2].elements.back().repeat, '.');
}

TEST(ParseTest, InboundRouteStructure) {
  auto parsed = ParseInboundRoute(
      "{(5551234567|5559876543):aa},{(Mtsc)>(<*1:>(Msp1)),(Mtsc)>(<**1:>(Msp1)):sp1},"
      "{aa,ph1,sp2(5551234)}");
  ASSERT_FALSE(parsed.error);
  const auto& rules = parsed.value;
  ASSERT_EQ(rules.size(), 3u);
  ASSERT_EQ(rules[0].peerings.size(), 1u);
  // Without a ">" a peering has callers only, even when the callers are a list of alternatives.
  EXPECT_FALSE(rules[0].peerings[0].hasCallees);
  ASSERT_EQ(rules[1].peerings.size(), 2u);
  EXPECT_TRUE(rules[1].peerings[1].hasCallees);
  EXPECT_EQ(rules[1].terminals.size(), 1u);
  // A rule of terminals alone, with no colon, has no peerings.
  EXPECT_TRUE(rules[2].peerings.empty());
  ASSERT_EQ(rules[2].terminals.size(), 3u);
  EXPECT_EQ(rules[2].terminals[2].token, "sp2");
  EXPECT_TRUE(rules[2].terminals[2].hasNumber);
  EXPECT_EQ(rules[2].terminals[2].number, "5551234");
  EXPECT_FALSE(rules[2].terminals[0].hasNumber);
}

// The position is a byte offset from 0 into the text, and the reason is compared word for word, so
// rewording a message in the parser means changing it here.
struct Rejected {
  Kind kind;
  std::string_view text;
  std::size_t position;
  std::string_view reason;
};

// With several parentheses left open the innermost is reported: "(1|(23|4" gives 3, not 0. Blanks
// count, so "(1 2 | (3 4" gives 7. Too many terminals are reported at the first one over the
// limit: in the list of five, sp2 begins at 19.
const Rejected kRejected[] = {
    {Kind::Map, "(**1(Msp1)", 0, "unbalanced parenthesis"},
    {Kind::Map, "(1|(23|4", 3, "unbalanced parenthesis"},
    {Kind::Map, "(1 2 | (3 4", 7, "unbalanced parenthesis"},
    {Kind::Map, "(12))", 4, "unbalanced parenthesis"},
    {Kind::Map, "(1<:>2)", 2, "empty <:>"},
    {Kind::Map, "(1<>2)", 2, "empty <:>"},
    {Kind::Map, "(1<23)", 2, "unterminated <"},
    {Kind::Map, "(12'34)", 3, "unterminated quote"},
    {Kind::Map, "(1[2-9)", 2, "unterminated set"},
    {Kind::Map, "(1[]x)", 2, "empty set"},
    {Kind::Map, "(1[9-2])", 4, "range runs backwards"},
    {Kind::Map, "(1%2)", 2, "unknown element '%'"},
    {Kind::Map, "(1m2)", 2, "unknown element 'm'"},
    {Kind::Map, "(.1)", 1, "nothing to repeat before '.'"},
    {Kind::Map, "(1{t=di2)", 2, "unterminated {"},
    {Kind::Map, "(1!2)", 2, "'!' only begins a rule"},
    {Kind::Map, "(**1(Msp9))", 4, "undefined map 'sp9'"},
    {Kind::Map, "(**1(M))", 4, "missing label"},
    {Kind::Map, "", 0, "empty digit map"},
    {Kind::Map, "12)", 0, "a digit map begins with ("},
    {Kind::Map, " (1 2)x", 6, "text after the closing )"},
    {Kind::RuleList, "011xx.|(1|2", 7, "unbalanced parenthesis"},
    {Kind::RuleList, "12)", 2, "unbalanced parenthesis"},
    {Kind::Outbound, "{(<**1:>(Msp1)):sp1},{911:xx}", 26, "unknown terminal 'xx'"},
    {Kind::Outbound, "{(911:li}", 1, "unbalanced parenthesis"},
    {Kind::Outbound, "{911:li", 0, "unbalanced brace"},
    {Kind::Outbound, "{'911:li}", 1, "unterminated quote"},
    {Kind::Outbound, "{[12:li},{1:li}", 1, "unterminated set"},
    {Kind::Outbound, "{<**1(Msp1):sp1}", 1, "unterminated <"},
    {Kind::Outbound, "{911:}", 5, "missing terminal"},
    {Kind::Outbound, "{:li}", 1, "missing callees"},
    {Kind::Outbound, "{911:li}{411:li}", 8, "expected , between rules"},
    {Kind::Outbound, "911:li", 0, "expected {"},
    {Kind::Outbound, "{(Mfoo):li}", 1, "undefined map 'foo'"},
    {Kind::Inbound, "{aa,ph1,ph2,sp1(1),sp2(2)}", 19, "more than four terminals"},
    {Kind::Inbound, "{(Mtsc)>:aa}", 8, "missing callees"},
    {Kind::Inbound, "{aa,,ph}", 4, "missing terminal"},
    {Kind::Inbound, "{(Mxyz)>0:ph}", 1, "undefined map 'xyz'"},
    {Kind::Terminals, "sp2(555", 3, "unbalanced parenthesis"},
    {Kind::Terminals, "sp2(555)ph", 8, "expected , between terminals"},
};

TEST(ParseTest, RejectsWithPositionAndReason) {
  for (const Rejected& c : kRejected) {
    std::optional<SyntaxError> error = ErrorOf(c.kind, c.text, &kLabels);
    // Has to be an ASSERT, since the next statement dereferences the error. It ends the whole
    // test, so later rows are not tried after a text that is wrongly accepted.
    ASSERT_TRUE(error) << c.text;
    // The parentheses around SyntaxError{...} keep the preprocessor from splitting the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(*error, (SyntaxError{c.position, std::string(c.reason)}))
        << c.text << ": got " << error->reason << " at " << error->position;
  }
}

TEST(ParseTest, TextsPastTheLongestAreRefusedUnread) {
  const std::pair<Kind, std::string_view> valid[] = {{Kind::Map, "(1xx)"},
                                                     {Kind::RuleList, "1xx"},
                                                     {Kind::Outbound, "{ph}"},
                                                     {Kind::Inbound, "{ph}"}};
  for (const auto& [kind, text] : valid) {
    // Trailing blanks leave a text valid, so length alone can decide the result. "(1xx)" gets
    // kLongestText - 5 blanks and is exactly as long as allowed; one more blank must be refused.
    const std::string longest = std::string(text) + std::string(kLongestText - text.size(), ' ');
    EXPECT_FALSE(ErrorOf(kind, longest, &kLabels)) << text;
    const std::optional<SyntaxError> error = ErrorOf(kind, longest + ' ', &kLabels);
    ASSERT_TRUE(error) << text;
    // The third member is set for this refusal, whereas the rejected table leaves it at its
    // default; equality takes it in.
    EXPECT_EQ(*error, (SyntaxError{kLongestText,
                                   "longer than the 100000 characters the tester reads", true}))
        << text;
  }
}

TEST(ParseTest, LabelsAreOnlyCheckedWhenGiven) {
  EXPECT_FALSE(ParseDigitMap("(**1(Msp9))").error);
  // An empty set is not the same as no set: a null pointer turns the label check off, while an
  // empty set leaves every label undefined.
  LabelSet none;
  EXPECT_TRUE(ParseDigitMap("(**1(Msp9))", &none).error);
}

// What the reading for faults alone says of a text.
std::optional<SyntaxError> FaultOf(Kind kind, std::string_view text, const LabelSet* labels,
                                   std::vector<std::string>* named) {
  switch (kind) {
    case Kind::Map:
      // Only digit maps report the labels they name; for the other kinds the vector stays as it
      // was passed in.
      return DigitMapFault(text, labels, named);
    case Kind::RuleList:
      return RuleListFault(text, labels);
    case Kind::Outbound:
      return OutboundRouteFault(text, labels);
    case Kind::Inbound:
      return InboundRouteFault(text, labels);
    // Terminal lists have no separate reading for faults here, so they fall through to the parser
    // itself.
    case Kind::Terminals:
      break;
  }
  return ParseTerminalList(text).error;
}

// The texts above and a seeded series of edits of them: pieces of the
// syntax put in, bytes taken out or replaced, blanks included.
std::vector<std::string> EditedTexts() {
  constexpr std::string_view kPieces[] = {
      "(",  ")",  "<",   ">",   ":",  "'",  "[",  "]",    "x",   "X",  "@",   ".",
      "?",  "!",  "|",   ",",   "{",  "}",  "S",  "S3",   "{t=", "(M", "sp1", "pli",
      "zz", "1",  "9",   " ",   "\t", "-",  "^",  "$1",   "M",   "m",  "s",   "*",
      "#",  "0-", "2-9", "9-2", "a",  "aa", "ph", "sp2(", "<:",  ":>", "\xe9"};
  std::vector<std::string> texts;
  for (const Accepted& c : kGenerated) texts.emplace_back(c.text);
  for (const Rejected& c : kRejected) texts.emplace_back(c.text);
  // Taken before the loop appends anything, so only the table texts are edited, never the results
  // of earlier edits. Each seed yields itself and 80 variants.
  const std::size_t seeds = texts.size();
  // The standard fixes the output of mt19937 for a seed, and taking remainders avoids the
  // library's distributions, whose results may differ between implementations. A failing text
  // therefore comes up again on every run.
  std::mt19937 random(27);
  auto below = [&random](std::size_t n) { return n == 0 ? 0 : std::size_t(random() % n); };
  for (std::size_t s = 0; s < seeds; ++s) {
    for (int n = 0; n < 80; ++n) {
      std::string text = texts[s];
      for (std::size_t edits = 1 + below(3); edits-- > 0;) {
        // The offset may equal the length, so that a piece can be added at the end or to an empty
        // text. Erasing and replacing need a byte there and do nothing otherwise.
        const std::size_t at = below(text.size() + 1);
        const std::string_view piece = kPieces[below(std::size(kPieces))];
        switch (below(3)) {
          case 0:
            text.insert(at, piece);
            break;
          case 1:
            // Takes out one to three bytes; erase stops at the end of the string if fewer are
            // left.
            if (at < text.size()) text.erase(at, 1 + below(3));
            break;
          default:
            if (at < text.size()) text.replace(at, 1, piece);
        }
      }
      texts.push_back(std::move(text));
    }
  }
  return texts;
}

// Reading a text for its faults alone finds the fault that building its
// parsed form finds, and names the labels that the parsed form names.
TEST(ParseTest, ReadingForFaultsFindsTheParsersFault) {
  // Defines just two of the labels the texts use, so that many texts whose syntax is sound fail on
  // an undefined map instead.
  const LabelSet few = {"sp1", "pli"};
  std::size_t faults = 0;
  for (const std::string& text : EditedTexts()) {
    // Terminals is left out because FaultOf calls the same parser for it, and the comparison would
    // prove nothing.
    for (Kind kind : {Kind::Map, Kind::RuleList, Kind::Outbound, Kind::Inbound}) {
      // The cast gives all entries of the braced list one type; a bare nullptr would keep it from
      // being deduced.
      for (const LabelSet* labels : {static_cast<const LabelSet*>(nullptr), &kLabels, &few}) {
        std::vector<std::string> named;
        const std::optional<SyntaxError> fault = FaultOf(kind, text, labels, &named);
        ASSERT_EQ(fault, ErrorOf(kind, text, labels)) << text;
        faults += fault.has_value();
        // Labels are compared only for maps that read without a fault.
        if (kind != Kind::Map || fault) continue;
        // The fault reading may name a label more than once. Dropping repeats while keeping first
        // appearances turns sp1, pli, sp1 into sp1, pli, and the order has to agree as well.
        std::vector<std::string> once;
        for (const std::string& label : named) {
          if (std::find(once.begin(), once.end(), label) == once.end()) once.push_back(label);
        }
        EXPECT_EQ(once, NamedLabels(ParseDigitMap(text, labels).value.rules)) << text;
      }
    }
  }
  EXPECT_GT(faults, 1000u);  // the edits break most texts, so the faults are compared too
}

// A rule list that reads as a whole reads rule by rule too: each stretch
// between the "|" that stand outside brackets, quotes, sets, replacements
// and tones reads alone. The check of typed settings reads stretch by
// stretch only the lists that do not read.
TEST(ParseTest, AListThatReadsReadsRuleByRule) {
  std::size_t lists = 0;
  for (const std::string& whole : EditedTexts()) {
    for (const LabelSet* labels : {static_cast<const LabelSet*>(nullptr), &kLabels}) {
      if (RuleListFault(whole, labels)) continue;
      ++lists;
      std::size_t start = 0;
      int depth = 0;
      // Runs one step past the end, where a made-up "|" closes the last rule. For
      // "011xx.|1xxxxxxxxxx" the real bar at 6 yields bytes 0 to 5, and the step at 18 yields
      // bytes 7 to 17.
      for (std::size_t i = 0; i <= whole.size(); ++i) {
        const char c = i < whole.size() ? whole[i] : '|';
        const char closer = c == '{' ? '}' : StretchCloser(c);
        if (closer != '\0' && i < whole.size()) {
          // Jumps to the closing character, and the loop's increment then passes it, so a bar or
          // parenthesis inside such a stretch is not counted. A list that read without a fault
          // must have the closer.
          i = whole.find(closer, i + 1);
          ASSERT_NE(i, std::string::npos) << whole;
        } else if (c == '(' || c == ')') {
          depth += c == '(' ? 1 : -1;
        } else if (c == '|' && depth == 0) {
          // The view is cut from a view of the whole text; substr on the string itself would
          // return a temporary and leave this one dangling.
          const std::string_view rule = std::string_view(whole).substr(start, i - start);
          EXPECT_FALSE(RuleListFault(rule, labels)) << rule << " in " << whole;
          start = i + 1;
        }
      }
    }
  }
  // Guards against the edits leaving too few readable lists for the test to mean anything.
  EXPECT_GT(lists, 200u);
}

}  // namespace
}  // namespace routelark::dialplan
