// SPDX-License-Identifier: Apache-2.0
#include "ui/form/recovery_copy.h"

#include "model/config_file.h"

namespace routelark::ui {
namespace {

// The LF is part of the mark, so a first line with further text after these words is not accepted.
constexpr std::string_view kMark = "Routelark recovery copy\n";
constexpr std::string_view kFile = "File: ";
constexpr std::string_view kWritten = "Written: ";

// A path may hold any byte but NUL: "%" and LF are written as "%25" and
// "%0A", so that the path stays on its line.
std::string Escaped(std::string_view path) {
  // Escaping "%" itself keeps the coding reversible: a path holding the literal text "%0A" is
  // written as "%250A" and comes back as "%0A", not as a line break.
  std::string out;
  for (char c : path) {
    if (c == '%') {
      out += "%25";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with("%25")) {
      // Two characters are skipped here and the third by the loop's own step. Decoded output is
      // not scanned again, and a "%" before anything else is kept as it stands.
      out += '%';
      i += 2;
    } else if (text.substr(i).starts_with("%0A")) {
      out += '\n';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The line at `at` without its LF; `at` moves past it. Nothing when no LF
// ends it.
std::optional<std::string_view> Line(std::string_view bytes, std::size_t& at) {
  const std::size_t end = bytes.find('\n', at);
  // On failure the position stays put, so later calls from the same place fail too.
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(at, end - at);
  at = end + 1;
  return line;
}

}  // namespace

std::string RecoveryBytes(const RecoveryCopy& copy) {
  std::string bytes(kMark);
  bytes.append(kFile).append(Escaped(copy.configFile)).append("\n");
  // The first LF ends the "Written:" line, the second forms the empty line that the reader
  // requires before the configuration.
  bytes.append(kWritten).append(std::to_string(copy.writtenAt)).append("\n\n");
  bytes.append(copy.configuration);
  return bytes;
}

std::optional<RecoveryCopy> ReadRecoveryCopy(std::string_view bytes) {
  if (!bytes.starts_with(kMark)) return std::nullopt;
  std::size_t at = kMark.size();
  // The three calls must stay in this order, since each starts where the one before stopped. Their
  // results are checked together afterwards, before any is used.
  const std::optional<std::string_view> file = Line(bytes, at);
  const std::optional<std::string_view> written = Line(bytes, at);
  const std::optional<std::string_view> empty = Line(bytes, at);
  if (!file || !written || !empty || !file->starts_with(kFile) || !written->starts_with(kWritten) ||
      !empty->empty()) {
    return std::nullopt;
  }
  RecoveryCopy copy;
  copy.configFile = Unescaped(file->substr(kFile.size()));
  // Only the line's prefix has been checked by now; what follows it is left to ReadNumber.
  copy.writtenAt = ReadNumber(written->substr(kWritten.size()));
  // Everything after the empty line is taken as it is, line breaks included, so the configuration
  // needs no escaping. It may also be empty.
  copy.configuration = std::string(bytes.substr(at));
  return copy;
}

std::string RecoveryFolder(std::string_view stateHome, std::string_view home) {
  // A relative value is passed over just like an empty one: "state" with a home of "/home/u" gives
  // "/home/u/.local/state/routelark".
  if (stateHome.starts_with('/')) return std::string(stateHome) + "/routelark";
  if (home.starts_with('/')) return std::string(home) + "/.local/state/routelark";
  return "";
}

std::string RecoveryQuestion(const RecoveryCopy& copy, std::string_view when) {
  // "Below" refers to the path that the caller shows as the message's detail; without a path the
  // wording must not point to one.
  const std::string_view changes = copy.configFile.empty()
                                       ? "Unsaved changes to a form that was never saved to a file"
                                       : "Unsaved changes to the configuration file below";
  return "Routelark was not closed properly.\n\n" + std::string(changes) + " were kept at " +
         std::string(when) + ".\n\nRestore them?";
}

}  // namespace routelark::ui
