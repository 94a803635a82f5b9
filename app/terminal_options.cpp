// SPDX-License-Identifier: Apache-2.0
#include "app/terminal_options.h"

namespace routelark::app {
namespace {

// Adjacent literals join into one string, so each line carries its own \n.
constexpr std::string_view kHelp =
    "Usage: routelark [CONFIG]\n"
    "Opens the Routelark window, which writes the dialing configuration of an\n"
    "OBi VoIP adapter. CONFIG names a configuration file to import at start\n"
    "(.cfg is added when it has no extension); further arguments are ignored.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "routelark-gen writes the same outputs without a window. See routelark(1).\n";

}  // namespace

// Matches the whole argument exactly: "--help" is answered here, "--helpme" is not.
std::optional<int> AnswerOnTerminal(std::string_view firstArgument, std::ostream& out) {
  if (firstArgument == "-h" || firstArgument == "--help") {
    out << kHelp;
  } else if (firstArgument == "-v" || firstArgument == "--version") {
    out << "routelark " << ROUTELARK_VERSION << '\n';
  } else {
    // Empty, unlike a returned 0, lets main go on: it tests whether there is a code, not its
    // value.
    return std::nullopt;
  }
  // Flushed before the stream is tested, since a write error, such as a full disk, may show only
  // once the buffered text leaves; it then gives exit code 1.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace routelark::app
