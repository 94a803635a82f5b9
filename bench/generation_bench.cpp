// SPDX-License-Identifier: Apache-2.0
// One whole generation run, with the XML or the text writer, for the
// defaults of every model and for heavy OBi202 configurations; and the
// tester over the heaviest of them: the routing table of all kinds of
// calls (target: at most 1 ms) and the answer to one more key typed into
// Test Dialing (target: well within a 16 ms frame).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "bench/heavy_configs.h"
#include "dialplan/answers/report.h"
#include "dialplan/checks/lint_generation.h"
#include "dialplan/plans/from_generation.h"
#include "dialplan/questions/calls_table.h"
#include "dialplan/questions/row_proof.h"
#include "generate/run.h"
#include "model/config_file.h"
#include "model/defaults.h"

namespace routelark {
namespace {

constexpr Timestamp kWhen{2013, 8, 5, 14, 5, 9, 1};

void RunOnce(benchmark::State& state, const Configuration& config, std::string_view kind) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    GeneratedOutput output = GenerateOutputBytes(config, kind, kWhen);
    bytes = output.bytes.size();
    benchmark::DoNotOptimize(output);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

constexpr double kCallsTableTargetMs = 1;
constexpr double kLintTargetMs = 10;
constexpr double kRowProofTargetMs = 1;

constexpr double kKeystrokeTargetMs = 16;
constexpr std::string_view kTypedKeys = "**114085551234";

// What Test Dialing does for one key typed: the keys so far tried on the
// prepared dialer and the answer written as lines.
std::size_t AnswerKeystroke(const dialplan::PreparedDialer& dialer, std::string_view keys) {
  const dialplan::OutboundTest test = dialplan::TestOutbound(dialer, keys);
  return dialplan::DescribeOutboundTest(test).size();
}

// The tester's figures, each against its target: the median of `runs`
// timed calls of `work`.
template <typename Work>
double MedianMs(int runs, Work work) {
  std::vector<double> ms;
  for (int k = 0; k < runs; ++k) {
    const auto start = std::chrono::steady_clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Both heavy OBi202 configurations, so that the heavier one is among them.
void ReportTesterTargets() {
  for (std::string_view trunk : {"SP1", "OBiTALK"}) {
    const Configuration config = bench::HeavyObi202(trunk);
    const dialplan::DialPlan plan = dialplan::DialPlanFromGeneration(config, RunGeneration(config));
    const std::string areaCode = dialplan::AreaCodeOf(config);
    const double table =
        MedianMs(101, [&] { benchmark::DoNotOptimize(dialplan::BuildCallsTable(plan, areaCode)); });
    const dialplan::PreparedDialer dialer = dialplan::PrepareDialer(plan, "PH1");
    const double key =
        MedianMs(1001, [&] { benchmark::DoNotOptimize(AnswerKeystroke(dialer, kTypedKeys)); });
    const std::string name = "OBi202-heavy-" + std::string(trunk);
    std::printf("Routing table, %s: %.3f ms median, target at most %.0f ms  %s\n", name.c_str(),
                table, kCallsTableTargetMs, table <= kCallsTableTargetMs ? "PASS" : "MISS");
    std::printf("Test Dialing keystroke, %s: %.3f ms median, target under %.0f ms  %s\n",
                name.c_str(), key, kKeystrokeTargetMs, key < kKeystrokeTargetMs ? "PASS" : "MISS");
  }
}

// The findings over the heavy OBi202 with 200 user rules on its four
// service trunks.
void ReportLintTarget() {
  const Configuration config = bench::HeavyObi202WithUserRules();
  const GenerationWorkspace ws = RunGeneration(config);
  std::vector<dialplan::LintFinding> findings;
  const double ms = MedianMs(21, [&] { findings = dialplan::LintGeneration(config, ws); });
  const auto unanalysed = std::count_if(findings.begin(), findings.end(), [](const auto& f) {
    return f.kind == dialplan::FindingKind::NotAnalysed;
  });
  std::printf(
      "Findings, OBi202-heavy with 200 user rules (%zu findings, %td maps not analysed): %.3f ms "
      "median (target under %.0f ms): %s\n",
      findings.size(), unanalysed, ms, kLintTargetMs, ms < kLintTargetMs ? "PASS" : "MISS");

  // A builder row's test calls: one row of SP2's rules, proved on both ports.
  dialplan::RuleRow row;
  row.kind = dialplan::RowKind::SendOver;
  row.number = "933";
  const Configuration written =
      dialplan::WithRowTexts(config, dialplan::RowTexts(config, Trunk::SP2, {row}));
  const double prepareMs = MedianMs(
      101, [&] { benchmark::DoNotOptimize(dialplan::PrepareRowProofs(written, Trunk::SP2)); });
  const dialplan::RowProver prover = dialplan::PrepareRowProofs(written, Trunk::SP2);
  const double rowMs =
      MedianMs(1001, [&] { benchmark::DoNotOptimize(dialplan::ProveRow(prover, row)); });
  std::printf(
      "Builder row test calls, OBi202-heavy: %.3f ms median (target under %.0f ms): %s; the plan "
      "read for them once per edit: %.3f ms\n",
      rowMs, kRowProofTargetMs, rowMs < kRowProofTargetMs ? "PASS" : "MISS", prepareMs);
}

void RegisterTester(const std::string& name, const Configuration& config) {
  struct Prepared {
    dialplan::DialPlan plan;
    std::string areaCode;
    dialplan::PreparedDialer dialer;
  };
  // Kept for the whole run: the benchmarks refer to it.
  static std::list<Prepared> kept;
  Prepared* prepared =
      &kept.emplace_back(Prepared{dialplan::DialPlanFromGeneration(config, RunGeneration(config)),
                                  dialplan::AreaCodeOf(config),
                                  {}});
  prepared->dialer = dialplan::PrepareDialer(prepared->plan, "PH1");
  benchmark::RegisterBenchmark(("CallsTable/" + name).c_str(), [prepared](benchmark::State& state) {
    for (auto _ : state)
      benchmark::DoNotOptimize(dialplan::BuildCallsTable(prepared->plan, prepared->areaCode));
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("Keystroke/" + name).c_str(), [prepared](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AnswerKeystroke(prepared->dialer, kTypedKeys));
  })->Unit(benchmark::kMicrosecond);
}

void RegisterAll() {
  struct Named {
    std::string name;
    Configuration config;
  };
  static const std::vector<Named> configs = [] {
    std::vector<Named> list;
    for (int model = 0; model < kModelCount; ++model) {
      list.push_back({std::string(DeviceNames[model]) + "-defaults", DefaultConfiguration(model)});
    }
    list.push_back({"OBi202-heavy-SP1", bench::HeavyObi202("SP1")});
    list.push_back({"OBi202-heavy-OBiTALK", bench::HeavyObi202("OBiTALK")});
    return list;
  }();
  for (const Named& named : configs) {
    for (std::string_view kind : {"XML", "Text"}) {
      benchmark::RegisterBenchmark(
          ("Generate/" + named.name + "/" + std::string(kind)).c_str(),
          [&named, kind](benchmark::State& state) { RunOnce(state, named.config, kind); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (std::size_t k = kModelCount; k < configs.size(); ++k)
    RegisterTester(configs[k].name, configs[k].config);
}

// The slowest run may take this long at most.
constexpr double kSlowestRunTargetUs = 20;

// Shows every run as the console does and remembers the slowest generation
// run: its time per run, or the median when the runs are repeated.
class SlowestRun : public benchmark::ConsoleReporter {
 public:
  // In colour only on a terminal, as the library's own reporter.
  SlowestRun() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type == Run::RT_Aggregate && !median) ||
          !run.run_name.function_name.starts_with("Generate/")) {
        continue;
      }
      const double us =
          run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (median) times_.erase(run.run_name.function_name);
      if (!times_.contains(run.run_name.function_name) || median)
        times_[run.run_name.function_name] = us;
    }
  }

  void PrintVerdict() const {
    if (times_.empty()) return;
    const auto slowest =
        std::max_element(times_.begin(), times_.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    std::printf("slowest generation run: %s %.1f us, target at most %.0f us  %s\n",
                slowest->first.c_str(), slowest->second, kSlowestRunTargetUs,
                slowest->second <= kSlowestRunTargetUs ? "PASS" : "MISS");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace routelark

int main(int argc, char** argv) {
  // --write-heavy-configs DIR: the heavy OBi202 configurations as files, for
  // the instruction counts of routelark-gen, and the one with 200 user rules
  // for its findings; nothing is timed.
  if (argc == 3 && std::string_view(argv[1]) == "--write-heavy-configs") {
    auto write = [&](const std::string& name, const routelark::Configuration& config) {
      const std::string path = std::string(argv[2]) + "/" + name;
      std::FILE* out = std::fopen(path.c_str(), "wb");
      if (out == nullptr) return false;
      const std::string bytes = routelark::WriteConfigurationFile(config);
      const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
      return std::fclose(out) == 0 && written;
    };
    for (std::string_view trunk : {"SP1", "OBiTALK"}) {
      if (!write("OBi202-heavy-" + std::string(trunk) + ".cfg",
                 routelark::bench::HeavyObi202(trunk))) {
        return 1;
      }
    }
    return write("OBi202-user-rules-heavy.cfg", routelark::bench::HeavyObi202WithUserRules()) ? 0
                                                                                              : 1;
  }
  benchmark::Initialize(&argc, argv);
  routelark::RegisterAll();
  routelark::SlowestRun reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintVerdict();
  benchmark::Shutdown();
  std::printf("\n");
  routelark::ReportTesterTargets();
  routelark::ReportLintTarget();
  return 0;
}
