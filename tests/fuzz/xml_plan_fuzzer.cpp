// SPDX-License-Identifier: Apache-2.0
// libFuzzer: any bytes as an XML parameter list and the plan read from it.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string problem =
      routelark::fuzz::CheckXmlPlan({reinterpret_cast<const char*>(data), size});
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
