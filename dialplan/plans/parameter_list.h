// A tolerant reader of the XML parameter list an OBi adapter imports:
// "<ParameterList>" holding objects "<O><N>name</N><P><N>param</N><V>value</V></P>...</O>".
// Declarations, comments, processing instructions, attributes and
// elements it does not know are skipped; text is decoded from the five
// XML entities and numeric character references. Bytes in, bytes out.
#pragma once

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

ParameterList ReadParameterList(std::string_view bytes);

// XML character data decoded: "&lt;" "&gt;" "&amp;" "&apos;" "&quot;",
// "&#NNN;" and "&#xHH;". A reference up to 255 gives that byte (the
// program's texts are Latin-1), a higher one its UTF-8 bytes; anything
// else after "&" stays as it is.
std::string DecodeXmlText(std::string_view text);

}  // namespace routelark::dialplan
