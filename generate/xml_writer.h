// SPDX-License-Identifier: Apache-2.0
// The XML parameter list that the device imports: LF line ends, objects
// and parameters named by the device's parameter paths.
#pragma once

#include <string>
#include <string_view>

#include "generate/timestamp.h"
#include "generate/workspace.h"
#include "model/configuration.h"

namespace routelark {

// "&" first, then "<", ">", "'" and the quotation mark as entities.
std::string XmlEscape(std::string_view text);

// The line writers; each appends whole lines ended by LF to `out`.
void XmlLine(std::string& out, std::string_view text);
void XmlObjectStart(std::string& out, std::string_view name);
// The name is written as given; the value is escaped.
void XmlParameter(std::string& out, std::string_view name, std::string_view value);
void XmlObjectEnd(std::string& out);

// The whole file for the workspace of a run.
std::string WriteXml(const Configuration& config, const GenerationWorkspace& ws,
                     const Timestamp& when);

}  // namespace routelark
