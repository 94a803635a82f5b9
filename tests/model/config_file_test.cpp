// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "model/config_file.h"
#include "model/defaults.h"

namespace routelark {
namespace {

// Tests the configuration file writer and reader, the number parser and the file name helpers. A
// file is a model line, four sections for port flags, port strings, trunk flags and trunk strings,
// and four single stage lines. A section holds its highest key index, the key names, then the
// values of each port or trunk in turn. Several tests write a configuration, change its line ends
// or cut it short, and read it into defaults, so fields the file does not set keep recognisable
// values.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // After the loop, start lies just behind the last CR LF and equals the size only when nothing
  // follows it, which the check below relies on.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the last line must end in CR LF";
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string out;
  for (const auto& line : lines) out += line + end;
  return out;
}

// A configuration unlike any defaults: odd flag values, bytes of every kind.
Configuration UnusualConfiguration() {
  Configuration c = DefaultConfiguration(Model::OBi302);
  c.portFlag(1, PortFlag::VG4Enable) = -7;
  // This limit and the negative one below survive a round trip only if numbers cover the full
  // signed 64-bit range.
  c.portFlag(0, PortFlag::SpeedDialEnable) = std::numeric_limits<std::int64_t>::max();
  c.portString(1, PortString::PrimaryLine) = "BT2";
  c.trunkFlag(Trunk::LINE, TrunkFlag::IPDialingEnable) = std::numeric_limits<std::int64_t>::min();
  // Bytes that are not valid UTF-8 must pass through unchanged. CR, LF and NUL are left out, since
  // the reader takes each as a line end and would cut the string there.
  c.trunkString(Trunk::SP4, TrunkString::UserRules) = "\x80\xff caf\xe9 <&>'\"\t|x";
  c.trunkString(Trunk::VG7, TrunkString::ForkCallsTo) = "sp2(5551234)|";
  c.singleStage = {1, "SP3", "5551230001|5551230002", "2=123456789"};
  return c;
}

TEST(ConfigFileWriter, WritesThe393LinesOfTheDefaults) {
  const std::vector<std::string> lines =
      SplitCrLf(WriteConfigurationFile(DefaultConfiguration(Model::OBi110)));
  ASSERT_EQ(lines.size(), 393u);
  const struct {
    int line;
    const char* text;
  } expected[] = {
      {1, "OBi110"},
      {2, "26"},
      {3, "SP1Enable"},
      {29, "SIPURIRedirectEnable"},
      {30, "1"},
      {40, "1"} /* PH1 LINEEnable */,
      {57, "1"},
      {84, "12"},
      {85, "PrimaryLine"},
      {97, "SIPURIRedirectTrunk"},
      {98, "LINE"},
      {99, "di2"},
      {100, "LINE"},
      {111, "LINE"},
      {124, "17"},
      {125, "ServiceCodesEnable"},
      {142, "ForkCallsToPH2Enable"},
      {143, "0"} /* SP1 ServiceCodesEnable */,
      {323, "1"} /* LINE ServiceCodesEnable */,
      {341, "3"},
      {342, "UserRules"},
      {345, "ForkCallsTo"},
      {346, ""},
      {390, "0"},
      {391, "OBiTALK"},
      {392, ""},
      {393, ""},
  };
  for (const auto& e : expected) EXPECT_EQ(lines[e.line - 1], e.text) << "line " << e.line;
}

TEST(ConfigFileReader, RoundTripsEveryValueAndByte) {
  const Configuration original = UnusualConfiguration();
  Configuration read = DefaultConfiguration(Model::OBi100);
  ReadConfigurationFile(WriteConfigurationFile(original), read);
  EXPECT_EQ(read, original);
}

TEST(ConfigFileReader, AcceptsEveryLineEnd) {
  const Configuration original = UnusualConfiguration();
  const std::vector<std::string> lines = SplitCrLf(WriteConfigurationFile(original));
  // The NUL end is built by count, because a string made from a plain literal would stop at the
  // NUL and be empty.
  for (const std::string& end :
       std::vector<std::string>{"\r", "\n", std::string(1, '\0'), "\r\n"}) {
    Configuration read = DefaultConfiguration(Model::OBi100);
    ReadConfigurationFile(JoinLines(lines, end), read);
    EXPECT_EQ(read, original) << "line end " << int(end[0]);
  }
  // Without an end after the last line, and with mixed ends.
  std::string mixed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    mixed += lines[i];
    // A line ended by CR is followed by one that ends in CR LF. Even if that line is empty, the
    // bytes are CR CR LF, so the first CR cannot merge with an LF and swallow a line.
    if (i + 1 < lines.size()) mixed += (i % 3 == 0) ? "\n" : (i % 3 == 1) ? "\r" : "\r\n";
  }
  Configuration read = DefaultConfiguration(Model::OBi100);
  ReadConfigurationFile(mixed, read);
  EXPECT_EQ(read, original);
}

// A file with hand-written sections; everything after the port flags ends
// early, which reads as empty lines.
struct SectionCase {
  const char* name;
  std::string file;
  void (*expect)(Configuration&);  // turns the defaults into the expected result
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class ConfigFileSections : public testing::TestWithParam<SectionCase> {};

// Past the end of the file a count reads as an empty line and so as 0, which lists one key with an
// empty name. That key is unknown, so the section changes nothing.
TEST_P(ConfigFileSections, SetExactlyTheListedKeys) {
  Configuration read = DefaultConfiguration(Model::OBi110);
  ReadConfigurationFile(GetParam().file, read);
  Configuration expected = DefaultConfiguration(Model::OBi110);
  GetParam().expect(expected);
  // A file that ends early leaves Single Stage Dialing at 0 and empty texts.
  expected.singleStage = {};
  EXPECT_EQ(read, expected);
}

// In the last case 18446744073709551615 is 2^64 - 1 and wraps to -1. No key lines follow such a
// count, so SP2Enable is read as the next section's count, where text without digits gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFileSections,
    testing::Values(
        SectionCase{"ReorderedAndPartialKeys",
                    "OBi200\r\n1\r\nSpeedDialEnable\r\nSP1Enable\r\n0\r\n5\r\n7\r\n0\r\n",
                    [](Configuration& c) {
                      // A count of 1 lists two keys, and values come port by port in key order: 0
                      // and 5 for PH1, then 7 and 0 for PH2.
                      c.DeviceModel = Model::OBi200;
                      c.portFlag(0, PortFlag::SpeedDialEnable) = 0;
                      c.portFlag(0, PortFlag::SP1Enable) = 5;
                      c.portFlag(1, PortFlag::SpeedDialEnable) = 7;
                      c.portFlag(1, PortFlag::SP1Enable) = 0;
                    }},
        // The count line is the highest key index: 0 lists one key.
        SectionCase{"CountZeroListsOneKey", "OBi110\r\n0\r\nSP2Enable\r\n7\r\n8\r\n",
                    [](Configuration& c) {
                      c.portFlag(0, PortFlag::SP2Enable) = 7;
                      c.portFlag(1, PortFlag::SP2Enable) = 8;
                    }},
        SectionCase{"UnknownKeyIsSkipped",
                    "OBi100\r\n1\r\nFutureKeyEnable\r\nVG6Enable\r\n9\r\n1\r\n9\r\n$1f\r\n",
                    [](Configuration& c) {
                      c.DeviceModel = Model::OBi100;
                      // The unknown key still uses up one value line per port: each 9 is dropped,
                      // leaving 1 for PH1 and $1f, which is 31, for PH2.
                      c.portFlag(0, PortFlag::VG6Enable) = 1;
                      c.portFlag(1, PortFlag::VG6Enable) = 31;
                    }},
        SectionCase{"DuplicateKeyTakesTheLastValue",
                    "OBi110\r\n1\r\nVG7Enable\r\nVG7Enable\r\n3\r\n4\r\n5\r\n6\r\n",
                    [](Configuration& c) {
                      c.portFlag(0, PortFlag::VG7Enable) = 4;
                      c.portFlag(1, PortFlag::VG7Enable) = 6;
                    }},
        SectionCase{"MisspeltModelKeepsTheModel", "OBi 202\r\n-1\r\n-5\r\n-1\r\n-1\r\n",
                    [](Configuration&) {}},
        SectionCase{"NegativeCountsHaveNoLines", "OBi110\r\n-1\r\n-1\r\n-1\r\n-1\r\n",
                    [](Configuration&) {}},
        SectionCase{"CutOffInsideTheKeysSetsListedKeysEmpty",
                    "OBi110\r\n3\r\nVG3Enable\r\nSP1Enable",
                    [](Configuration& c) {
                      // The count of 3 announces four keys, but the file ends within the second.
                      // SP1Enable is accepted without a line end, the last two names are empty,
                      // and the values read as empty lines, which give 0.
                      c.portFlag(0, PortFlag::VG3Enable) = 0;
                      c.portFlag(1, PortFlag::VG3Enable) = 0;
                      c.portFlag(0, PortFlag::SP1Enable) = 0;
                      c.portFlag(1, PortFlag::SP1Enable) = 0;
                    }},
        SectionCase{"LargestCountEndsWithTheFile", "OBi110\r\n9223372036854775807\r\nSP2Enable\r\n",
                    [](Configuration& c) {
                      // Adding 1 to this count to get the number of keys would overflow. Reading
                      // stops at the end of the file, and the one listed key gets 0.
                      c.portFlag(0, PortFlag::SP2Enable) = 0;
                      c.portFlag(1, PortFlag::SP2Enable) = 0;
                    }},
        SectionCase{"WrappedCountIsNegative", "OBi110\r\n18446744073709551615\r\nSP2Enable\r\n",
                    [](Configuration&) {}}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigFileReader, FileCutAfterThePortSectionsKeepsTheTrunks) {
  Configuration source = UnusualConfiguration();
  const std::vector<std::string> lines = SplitCrLf(WriteConfigurationFile(source));
  const std::vector<std::string> head(lines.begin(), lines.begin() + 123);
  Configuration read = DefaultConfiguration(Model::OBi110);
  ReadConfigurationFile(JoinLines(head, "\r\n"), read);

  Configuration expected = DefaultConfiguration(Model::OBi110);
  expected.DeviceModel = source.DeviceModel;
  expected.ports = source.ports;
  expected.singleStage = {};
  EXPECT_EQ(read, expected);
}

TEST(ConfigFileReader, FileCutInsideTheTrunkFlagsSetsThePendingKeysToZero) {
  const Configuration source = UnusualConfiguration();
  const std::vector<std::string> lines = SplitCrLf(WriteConfigurationFile(source));
  // Lines 143..340 hold the trunk flags; stop after SP4's fourth flag.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 200);
  Configuration read = DefaultConfiguration(Model::OBi110);
  ReadConfigurationFile(JoinLines(head, "\r\n"), read);
  for (int t = 0; t < kTrunkCount; ++t) {
    for (int k = 0; k < kTrunkFlagCount; ++k) {
      const bool beforeCut = t < Trunk::SP4 || (t == Trunk::SP4 && k < 4);
      EXPECT_EQ(read.trunkFlag(t, k), beforeCut ? source.trunkFlag(t, k) : 0) << t << "/" << k;
    }
    EXPECT_EQ(read.trunks[t].strings, DefaultConfiguration(Model::OBi110).trunks[t].strings);
  }
}

TEST(ConfigFileReader, AnyPrefixOrByteSoupReadsWithoutHarm) {
  const std::string file = WriteConfigurationFile(UnusualConfiguration());
  for (std::size_t n = 0; n <= file.size(); ++n) {
    Configuration read = DefaultConfiguration(Model::OBi110);
    ReadConfigurationFile(std::string_view(file).substr(0, n), read);
    // Whatever was read writes out and reads back unchanged.
    Configuration again = DefaultConfiguration(Model::OBi302);
    ReadConfigurationFile(WriteConfigurationFile(read), again);
    ASSERT_EQ(again, read) << "prefix of " << n << " bytes";
  }
  std::string soup;
  // 7919 is odd, so each run of 256 steps produces all 256 byte values, line ends included, and
  // the soup is the same every time.
  for (int i = 0; i < 4096; ++i) soup += char((i * 7919) % 256);
  Configuration read = DefaultConfiguration(Model::OBi110);
  ReadConfigurationFile(soup, read);
  Configuration again = DefaultConfiguration(Model::OBi302);
  ReadConfigurationFile(WriteConfigurationFile(read), again);
  EXPECT_EQ(again, read);
}

// Leading blanks and tabs are skipped, one sign may follow, then $ selects hexadecimal and %
// binary. Digits count up to the first that does not fit the base, so %102 reads as binary 10,
// which is 2. Overflow wraps modulo 2^64: 18446744073709551617 is 2^64 + 1 and gives 1.
TEST(ReadNumber, OneRuleForEveryText) {
  const struct {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"26", 26},
      {"007", 7},
      {"-12", -12},
      {"+12", 12},
      {" \t 42", 42},
      {"42abc", 42},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"%101", 5},
      {"%102", 2},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"$", 0},
      {"$g", 0},
      {" - 5", 0},
      {"\n5", 0},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::numeric_limits<std::int64_t>::min()},  // wraps
      {"18446744073709551617", 1},                                        // wraps twice round
      {"$FFFFFFFFFFFFFFFF", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

// An extension needs a dot in the last path component with at least one character after it. So
// plan. becomes plan..cfg, while .profile counts as having one. Both kinds of slash end a
// directory, so the dots in u.d and data.d are ignored.
TEST(FileNames, ExtensionRule) {
  const struct {
    const char* path;
    bool has;
    const char* withCfg;
  } cases[] = {
      {"/home/u/plan", false, "/home/u/plan.cfg"},
      {"/home/u/plan.", false, "/home/u/plan..cfg"},
      {"/home/u/plan.txt", true, "/home/u/plan.txt"},
      {"/home/u.d/plan", false, "/home/u.d/plan.cfg"},
      {"C:\\data.d\\plan", false, "C:\\data.d\\plan.cfg"},
      {".profile", true, ".profile"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasExtension(c.path), c.has) << c.path;
    EXPECT_EQ(WithDefaultExtension(c.path, ".cfg"), c.withCfg);
  }
}

// The program's directory is dropped before .exe is replaced, so a.exe in the path leaves no
// trace, while my.exe.exe becomes my.cfg.cfg. A name without a lower case .exe gets no extension.
// A slash is added only when the directory does not end in one of either kind.
TEST(FileNames, DefaultFileNameReplacesEveryLowerCaseExe) {
  const struct {
    const char* dir;
    const char* program;
    const char* ext;
    const char* name;
  } cases[] = {
      {"/home/u", "/usr/bin/routelark.exe", ".xml", "/home/u/routelark.xml"},
      {"/home/u/", "/usr/bin/routelark", ".cfg", "/home/u/routelark"},
      {"C:\\Users\\u\\", "C:\\Program Files\\ROUTELARK.EXE", ".txt", "C:\\Users\\u\\ROUTELARK.EXE"},
      {"/tmp", "C:\\apps\\my.exe.exe", ".cfg", "/tmp/my.cfg.cfg"},
      {"/tmp", "/opt/a.exe/bin/x.exe", ".txt", "/tmp/x.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultFileName(c.dir, c.program, c.ext), c.name);
}

}  // namespace
}  // namespace routelark
