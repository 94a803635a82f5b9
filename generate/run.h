// SPDX-License-Identifier: Apache-2.0
// One generation run: the configuration in, the bytes of one output and
// the run's warnings out. The caller reads the clock and writes the file.
#pragma once

#include <string>
#include <string_view>

#include "generate/text_writer.h"
#include "generate/timestamp.h"
#include "generate/workspace.h"
#include "generate/xml_writer.h"
#include "model/configuration.h"

namespace routelark {

// Runs every rule in its fixed order: the phone ports, then trunk by trunk
// its digit map and inbound route, then single stage dialing for OBiTALK.
GenerationWorkspace RunGeneration(const Configuration& config);

// The bytes of one output: kind "XML" (exactly) writes XML, any other kind
// the text listing.
struct GeneratedOutput {
  std::string bytes;
  WarningList warnings;
};
GeneratedOutput GenerateOutputBytes(const Configuration& config, std::string_view kind,
                                    const Timestamp& when);

}  // namespace routelark
