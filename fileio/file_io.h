// SPDX-License-Identifier: Apache-2.0
// Reading and writing whole files as bytes, for the window and the
// command-line tool. Writes are atomic: the old file stays byte for byte
// unless the new content was written completely.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class QString;

namespace routelark {

// Whether anything (a file, a folder, a device) exists at the path.
bool PathExists(const std::string& path);

// Writes the bytes to the path through a temporary file that replaces the
// target only once everything is written. A target that exists but is not a
// regular file (a device such as /dev/null, a pipe) is written directly: a
// rename would replace the device node itself. Returns false on any failure;
// then the system's reason ("No such file or directory"), when asked for,
// goes to *reason in the file system's encoding.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* reason = nullptr);

// The largest file either program reads. A configuration holding a dozen
// values of 20 MB, or the XML file written for it, stays below it; a file
// past it is refused before it is read ("File too large"), so that a huge
// or sparse file can neither exhaust the memory nor keep the program busy.
inline constexpr std::size_t kLargestFileRead = std::size_t(256) << 20;

// The file's bytes, or nothing when it cannot be opened and read, is not a
// regular file (a folder, a pipe, a socket, a device, also behind a link) or
// holds more than kLargestFileRead bytes; the reason as above.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* reason = nullptr);

// Creates the folder when it is not there yet; true when it is there.
bool MakeFolder(const std::string& path, std::string* reason = nullptr);

// What the command line names: "-" is standard input; a named pipe (also
// /dev/stdin or /dev/fd/N behind a process substitution) is read like it,
// until its writer closes it; anything else as ReadWholeFile reads it. A
// pipe gives at most `limit` bytes: past them the read fails with "File too
// large". The window never reads pipes: it uses ReadWholeFile.
std::optional<std::string> ReadCommandLineInput(const std::string& path, std::size_t limit,
                                                std::string* reason = nullptr);

// A write past the file size limit then fails like a full disk instead of
// ending the process with SIGXFSZ. Call once at start-up.
void KeepRunningPastFileSizeLimit();

// A path from Qt (a file dialog, the command line) as the file system's bytes.
std::string FromQtPath(const QString& path);

}  // namespace routelark
