// SPDX-License-Identifier: Apache-2.0
// What routelark-gen says on its two streams: whole lines on standard error
// that name the program, the file and the system's reason, and writes to
// standard output that report their failure. Safe from several threads.
#pragma once

#include <string>
#include <string_view>

namespace routelark::cli {

// How a path is named in messages: as given, "standard input" for "-".
std::string InputName(std::string_view path);
std::string OutputName(std::string_view path);

// One line on standard error, written whole, its control characters
// escaped (EscapedControls).
void ReportLine(std::string_view line);
// "routelark-gen: NAME: TEXT: REASON" (no ": REASON" when it is empty).
void ReportFile(std::string_view name, std::string_view text, std::string_view reason = {});
// "routelark-gen: MESSAGE".
void ReportProgram(std::string_view message);

// Writes every byte to standard output; false with the system's reason
// when it cannot (a full disk, a closed pipe).
bool WriteStandardOutput(std::string_view bytes, std::string* reason);
// Writes an answer or a help text: kOk, or kFailure after saying why. On a
// terminal its control characters are shown escaped.
int WriteAnswer(std::string_view bytes);

}  // namespace routelark::cli
