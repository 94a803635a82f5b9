// SPDX-License-Identifier: Apache-2.0
// Reading an XML plan costs time and memory in step with the file: for each
// kind of hostile file, eight times the bytes take at most a few times
// eight times as long (however the machine is loaded, the faster of three
// runs is compared), and the reading never holds more than ten times the
// file's size on top of the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "dialplan/plans/xml_plan.h"

namespace routelark::dialplan {
namespace {

struct Family {
  const char* name;
  std::function<std::string(std::size_t)> bytes;  // a file of about that size
};

std::string Repeated(std::string_view head, std::string_view unit, std::string_view tail,
                     std::size_t size) {
  std::string bytes(head);
  while (bytes.size() + unit.size() + tail.size() <= size) bytes += unit;
  return bytes + std::string(tail);
}

const Family kFamilies[] = {
    {"empty elements", [](std::size_t n) { return Repeated("<r>", "<x/>", "</r>", n); }},
    {"parameters",
     [](std::size_t n) {
       return Repeated("<ParameterList><O><N>o</N>", "<P><N/></P>", "</O></ParameterList>", n);
     }},
    {"objects",
     [](std::size_t n) {
       return Repeated("<ParameterList>", "<O><N/></O>", "</ParameterList>", n);
     }},
    {"repeated ports",
     [](std::size_t n) {
       return Repeated("<ParameterList>",
                       "<O><N>VoiceService.1.X_FXS.1.</N><P><N>PrimaryLine</N><V>x</V></P></O>",
                       "</ParameterList>", n);
     }},
    {"speed dials",
     [](std::size_t n) {
       std::string bytes = "<ParameterList><O><N>SpeedDial.</N>";
       for (std::size_t i = 0; bytes.size() < n; ++i)
         bytes += "<P><N>s" + std::to_string(i) + "</N><V>1</V></P><P><N>7</N><V>2</V></P>";
       return bytes + "</O></ParameterList>";
     }},
    {"nesting", [](std::size_t n) { return Repeated("", "<a>", "", n); }},
    {"runs of &", [](std::size_t n) { return Repeated("<V>", "&", "</V>", n); }},
    {"entities",
     [](std::size_t n) {
       return Repeated("<ParameterList><O><N>VoiceService.1.X_FXS.1.</N><P><N>DigitMap</N><V>",
                       "&amp;&#233;", "</V></P></O></ParameterList>", n);
     }},
    {"a long value",
     [](std::size_t n) {
       return Repeated("<ParameterList><O><N>VoiceService.1.X_FXS.1.</N><P><N>DigitMap</N><V>",
                       "(Mx)", "</V></P></O></ParameterList>", n);
     }},
    {"references in one",
     [](std::size_t n) {
       return Repeated("<ParameterList><O><N>VoiceService.1.X_FXS.1.</N><P><N>DigitMap</N><V>",
                       "(M", ")</V></P></O></ParameterList>", n);
     }},
    {"comments", [](std::size_t n) { return Repeated("<r><!--", "x", "--></r>", n); }},
};

constexpr std::size_t kSmall = std::size_t(1) << 18;
constexpr std::size_t kGrowth = 8;

double FastestSeconds(const std::string& bytes) {
  double fastest = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const XmlPlan plan = DialPlanFromXml(bytes);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, took.count());
  }
  return fastest;
}

TEST(ReadingCost, TimeGrowsInStepWithTheFile) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    const double small = FastestSeconds(family.bytes(kSmall));
    const double large = FastestSeconds(family.bytes(kSmall * kGrowth));
    // A millisecond of slack keeps a reading that is refused at once from
    // turning timer noise into a ratio.
    EXPECT_LT(large, 3.0 * kGrowth * small + 0.001) << small << " s, then " << large << " s";
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The peak resident memory of this process, in bytes; -1 when unknown.
long PeakResident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  }
  return -1;
}

// What reading the bytes adds to the peak, measured in a child of its own
// whose peak starts where the file is already held; -1 when the peak cannot
// be measured here, -2 when the reading ended the child.
long AddedPeak(const std::string& bytes) {
  int pipe_[2];
  if (pipe(pipe_) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    long added = -1;
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.close();
    if (reset) {
      const long before = PeakResident();
      { const XmlPlan plan = DialPlanFromXml(bytes); }
      added = PeakResident() - before;
    }
    const ssize_t written = write(pipe_[1], &added, sizeof added);
    _exit(written == sizeof added ? 0 : 1);
  }
  close(pipe_[1]);
  long added = -1;
  const bool told = read(pipe_[0], &added, sizeof added) == sizeof added;
  close(pipe_[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -2;
  return told ? added : -1;
}

TEST(ReadingCost, MemoryStaysUnderTenTimesTheFile) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers hold freed memory back";
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    const std::string bytes = family.bytes(kSmall * kGrowth);
    const long added = AddedPeak(bytes);
    ASSERT_NE(added, -2) << "the reading ended the process";
    if (added == -1) GTEST_SKIP() << "the peak memory cannot be measured here";
    EXPECT_LT(added, 10 * long(bytes.size()))
        << added / 1024 << " KiB for " << bytes.size() / 1024 << " KiB";
  }
}

}  // namespace
}  // namespace routelark::dialplan
