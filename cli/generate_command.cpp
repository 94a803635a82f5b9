// SPDX-License-Identifier: Apache-2.0
#include "cli/generate_command.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "cli/config_input.h"
#include "cli/exit_codes.h"
#include "cli/messages.h"
#include "fileio/file_io.h"
#include "fileio/local_time.h"
#include "generate/run.h"
#include "model/config_file.h"
#include "model/defaults.h"

namespace routelark::cli {
namespace {

// The latest moment the XML comment's four-digit year can show.
constexpr long long kLastEpochSecond = 253402300799;  // 9999-12-31 23:59:59 UTC

// The XML comment's moment: SOURCE_DATE_EPOCH in UTC when set, so that
// outputs are reproducible, else the current local time. Nothing when the
// variable is not a count of seconds.
std::optional<Timestamp> Now() {
  // A variable that is set but empty counts as unset.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    const std::string_view text = epoch;
    // The order matters: at most 12 characters, then digits only, so that stoll can neither
    // overflow nor throw. 253402300799 has 12 digits itself, so the last test still has to refuse
    // values such as 999999999999.
    if (text.size() > 12 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoll(std::string(text)) > kLastEpochSecond) {
      return std::nullopt;
    }
    return TimestampFromTm(CalendarTime(std::time_t(std::stoll(std::string(text))), true));
  }
  return TimestampFromTm(CalendarTime(std::time(nullptr), false));
}

// The result names the output in messages and also tells GenerateOutputBytes what to produce, so a
// change of wording here reaches beyond the messages.
std::string KindOf(const std::string& format) {
  if (format == "xml") return "XML";
  if (format == "text") return "Text";
  return "Configuration";
}

// The jobs are complete before the first thread starts and are only read from then on.
struct FileJob {
  std::string configPath;
  std::string outputPath;
  std::string conflict;  // another CONFIG writes the same output
};

// The request is held by reference and must outlive the run. The threads share one RunState and do
// not change it.
struct RunState {
  const GenerateRequest& request;
  Timestamp when;
  bool several;  // messages name the file they are about
};

int GenerateOne(const RunState& run, const FileJob& job) {
  const GenerateRequest& request = run.request;
  const std::string inputName = InputName(job.configPath);
  const std::string kind = KindOf(request.format);
  // The refusal comes before the input is read and before anything is written, so the output of
  // the job named in the conflict is left alone.
  if (!job.conflict.empty()) {
    ReportFile(job.outputPath, "Unable to create " + kind + " file",
               "also the output of " + job.conflict);
    return kFailure;
  }
  Configuration config;
  std::string doubt;
  if (request.defaultsModel) {
    if (const int m = ModelIndexOf(*request.defaultsModel); m < kModelCount)
      config = DefaultConfiguration(m);
  } else {
    // The loader has already reported a file it could not read, so a bare status is enough here. A
    // doubt about a readable file is kept until the output is written.
    std::optional<Configuration> loaded = LoadStartConfiguration(job.configPath, &doubt);
    if (!loaded) return kFailure;
    config = std::move(*loaded);
  }

  std::string bytes;
  WarningList warnings;
  // A configuration file is written straight from the loaded state without generating a plan, so
  // its one possible warning is the doubt about the input.
  if (request.format == "cfg") {
    bytes = WriteConfigurationFile(config);
  } else {
    GeneratedOutput output = GenerateOutputBytes(config, kind, run.when);
    bytes = std::move(output.bytes);
    warnings = std::move(output.warnings);
  }

  std::string reason;
  const bool written = job.outputPath == "-" ? WriteStandardOutput(bytes, &reason)
                                             : WriteFileAtomically(job.outputPath, bytes, &reason);
  if (!written) {
    // Standard output is written to, not created: its message is the one
    // every other command gives.
    ReportFile(OutputName(job.outputPath),
               job.outputPath == "-" ? std::string("Unable to write")
                                     : "Unable to create " + kind + " file",
               reason);
    return kFailure;
  }
  // Warnings are printed only once the output is written; a failed run shows just its error. Being
  // quiet hides them but leaves the status below as it is.
  if (!request.quiet) {
    if (!doubt.empty()) ReportFile(inputName, "warning", doubt);
    for (std::string_view line : warnings) {
      if (run.several) {
        ReportFile(inputName, "warning", line);
      } else {
        ReportLine(std::string("warning: ").append(line));
      }
    }
  }
  // With strict, a doubt about the input counts as a warning just as the generator's own do. The
  // file has been written in both cases.
  return request.strict && !(warnings.empty() && doubt.empty()) ? kWarnings : kOk;
}

// Maps each output path to the job that claimed it first. With a/home.cfg and b/home.cfg, both
// outputs are home.xml in the folder: the first job keeps it and the second gets a conflict naming
// a/home.cfg.
std::vector<FileJob> JobsInFolder(const GenerateRequest& request) {
  std::vector<FileJob> jobs;
  std::unordered_map<std::string, std::size_t> owners;
  for (const std::string& path : request.configPaths) {
    FileJob job{path, *request.outputFolder + '/' + OutputFileName(path, request.format), {}};
    // jobs.size() is the index this job will have once it is pushed below. emplace leaves an
    // existing entry alone, so a third claimant is also told of the first.
    const auto [owner, first] = owners.emplace(job.outputPath, jobs.size());
    if (!first) job.conflict = InputName(jobs[owner->second].configPath);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// The files on `threads` threads, each taking the next file not yet taken.
int RunJobs(const RunState& run, const std::vector<FileJob>& jobs, int threads,
            std::size_t* written) {
  std::atomic<std::size_t> next = 0;
  std::atomic<std::size_t> done = 0;
  std::mutex worstLock;
  int worst = kOk;
  auto work = [&] {
    // The atomic increment hands each index to one thread. A thread stops when its index is past
    // the end, so next finishes above jobs.size().
    for (std::size_t i; (i = next++) < jobs.size();) {
      const int code = GenerateOne(run, jobs[i]);
      // kWarnings still means a written file, so it counts for the summary.
      if (code == kOk || code == kWarnings) ++done;
      const std::lock_guard<std::mutex> lock(worstLock);
      worst = WorseOf(worst, code);
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: with threads at 4, three are started here.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The threads use this function's locals by reference, so they must all have ended before the
  // totals are read and the function returns.
  for (std::thread& thread : pool) thread.join();
  *written = done;
  return worst;
}

}  // namespace

// For "plans/home.cfg" and "xml" the folder part goes first, then the extension, which leaves
// "home.xml". Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so nothing is
// erased.
std::string OutputFileName(const std::string& configPath, const std::string& format) {
  std::string name = configPath == "-" ? configPath : ConfigFilePath(configPath);
  name.erase(0, name.find_last_of('/') + 1);
  if (HasExtension(name)) name.erase(name.rfind('.'));
  return name + (format == "text" ? ".txt" : "." + format);
}

int RunGenerate(const GenerateRequest& request) {
  // The time is taken once, so all XML files of a run show the same moment. Other formats do not
  // look at the variable, and a malformed one does not stop them.
  const std::optional<Timestamp> when = request.format == "xml" ? Now() : Timestamp{};
  if (!when) {
    ReportProgram("SOURCE_DATE_EPOCH must be a count of seconds since 1970 (0 to " +
                  std::to_string(kLastEpochSecond) + "), not \"" +
                  std::getenv("SOURCE_DATE_EPOCH") + "\"");
    return kUsage;
  }
  if (!request.outputFolder) {
    const RunState run{request, *when, false};
    // With --defaults there may be no CONFIG at all, so front() must not be called then.
    const std::string config = request.defaultsModel ? "" : request.configPaths.front();
    return GenerateOne(run, {config, request.output, {}});
  }
  std::string reason;
  if (!MakeFolder(*request.outputFolder, &reason)) {
    ReportFile(*request.outputFolder, "Unable to create the output folder", reason);
    return kFailure;
  }
  const std::vector<FileJob> jobs = JobsInFolder(request);
  const RunState run{request, *when, true};
  std::size_t written = 0;
  // No more threads than files: 8 jobs for 3 files give 3 threads. The result is at least 1, since
  // the calling thread works in any case.
  const int threads = std::max(1, std::min(request.jobs, int(jobs.size())));
  const int worst = RunJobs(run, jobs, threads, &written);
  // Even a quiet run prints the summary when a file was not written.
  if (!request.quiet || written < jobs.size()) {
    ReportProgram("wrote " + std::to_string(written) + " of " + std::to_string(jobs.size()) +
                  (jobs.size() == 1 ? " file" : " files") + " to " + *request.outputFolder);
  }
  return worst;
}

}  // namespace routelark::cli
