// SPDX-License-Identifier: Apache-2.0
// What must hold for any input bytes, checked by the fuzz targets and, over
// the stored corpus, by the ordinary test suite. Each returns "" when all
// holds, else what broke.
#pragma once

#include <string>
#include <string_view>

namespace routelark::fuzz {

// Reading any bytes, writing the result and reading that back gives the
// same configuration, and the written file has its full layout.
std::string CheckConfigFileRoundTrip(std::string_view bytes);

// The whole generation over the configuration the bytes decode to: the XML
// is well formed, the text listing ends every line in CR LF, every warning
// is one complete line.
std::string CheckGeneration(std::string_view bytes);

// Reading any bytes as an XML parameter list ends with the objects or with
// an error inside the bytes; the objects, written out again, read back the
// same; and the plan read from the bytes agrees about the error.
std::string CheckXmlPlan(std::string_view bytes);

}  // namespace routelark::fuzz
