// SPDX-License-Identifier: Apache-2.0
// A reader of the XML parameter list an OBi adapter imports:
// "<ParameterList>" holding objects "<O><N>name</N><P><N>param</N><V>value</V></P>...</O>".
// The file must be well-formed XML; declarations, comments, processing
// instructions, attributes and elements it does not know are skipped, and
// text is decoded from the five XML entities and numeric character
// references. A file that declares entities of its own is refused, and so
// is one nesting elements deeper than kDeepestElement. Bytes in, bytes out:
// the file's bytes are taken as they are (Latin-1), a character reference
// up to 255 gives that byte, a higher one its UTF-8 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialplan/engine/syntax.h"

namespace routelark::dialplan {

struct XmlParameter {
  std::string name;
  std::string value;
};

struct XmlObject {
  std::string name;
  std::vector<XmlParameter> parameters;
  const XmlParameter* Find(std::string_view parameter) const;
};

struct ParameterList {
  std::vector<XmlObject> objects;
  std::optional<SyntaxError> error;  // the file is no well-formed XML; position in bytes
};

// A parameter list nests four levels; far deeper nesting is refused, so
// that what the reader keeps per open element stays small.
inline constexpr std::size_t kDeepestElement = 1000;

// Reads the bytes in time and memory in step with their length, without
// recursion on the nesting depth.
ParameterList ReadParameterList(std::string_view bytes);

}  // namespace routelark::dialplan
