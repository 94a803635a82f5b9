// SPDX-License-Identifier: Apache-2.0
#include "cli/plan_questions.h"

#include <optional>

#include "cli/exit_codes.h"
#include "cli/messages.h"
#include "cli/plan_input.h"
#include "dialplan/answers/json_writer.h"

namespace routelark::cli {
namespace {

// The object with the plan's file name as its first member.
std::string WithFileMember(const std::string& object, const std::string& name) {
  std::string out = "{\"file\":" + dialplan::JsonString(name);
  if (object.size() > 2) out += ',';
  out.append(object, 1);
  return out;
}

// Writes the answers as they come, so that a run over many plans holds one
// answer at a time: under "==> NAME <==" when there are several, or as the
// members of one JSON array.
class AnswerStream {
 public:
  AnswerStream(bool json, bool several) : json_(json), several_(several) {}

  bool Add(const std::string& name, const PlanAnswer& answer) {
    std::string out;
    if (json_) {
      for (const std::string& object : answer.objects) {
        out += written_ ? ",\n" : "[\n";
        out += several_ ? WithFileMember(object, name) : object;
        written_ = true;
      }
    } else {
      if (several_) out = (written_ ? "\n==> " : "==> ") + name + " <==\n";
      out += answer.text;
      written_ = true;
    }
    return Write(out);
  }

  bool Finish() {
    if (!json_) return ok_;
    return Write(written_ ? "\n]\n" : "[]\n");
  }

 private:
  bool Write(const std::string& bytes) {
    if (ok_ && WriteAnswer(bytes) != kOk) ok_ = false;
    return ok_;
  }
  bool json_;
  bool several_;
  bool written_ = false;
  bool ok_ = true;
};

}  // namespace

int RunPlanQuestion(const PlanQuestion& question, const std::vector<std::string>& planPaths,
                    bool json) {
  AnswerStream stream(json, planPaths.size() > 1);
  int worst = kOk;
  for (const std::string& path : planPaths) {
    const std::optional<dialplan::PlanFile> file = LoadPlanInput(path);
    if (!file) {
      worst = WorseOf(worst, kFailure);
      continue;
    }
    const PlanAnswer answer = question.answer(*file, json);
    if (!stream.Add(InputName(path), answer)) return kFailure;
    worst = WorseOf(worst, answer.code);
  }
  return stream.Finish() ? worst : int(kFailure);
}

}  // namespace routelark::cli
