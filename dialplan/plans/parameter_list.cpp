// SPDX-License-Identifier: Apache-2.0
#include "dialplan/plans/parameter_list.h"

#include <expat.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace routelark::dialplan {
namespace {

// The encoding expat is given whatever the file declares: each byte is one
// character, its Latin-1 one, so that every byte comes back as it was. The
// control bytes XML has no place for (the writer copies a value's bytes as
// they are) become private-use characters and turn back into their bytes
// when the text is kept.
constexpr const char* kByteEncoding = "x-routelark-bytes";
constexpr std::uint32_t kControlBase = 0xe000;
constexpr bool IsXmlControl(unsigned byte) {
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}
static_assert(!IsXmlControl('\t') && IsXmlControl(0) && IsXmlControl(0x1f) && !IsXmlControl(' '));

int XMLCALL ByteEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  if (std::string_view(name) != kByteEncoding) return XML_STATUS_ERROR;
  for (unsigned byte = 0; byte < 256; ++byte)
    info->map[byte] = int(IsXmlControl(byte) ? kControlBase + byte : byte);
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

// Appends expat's UTF-8 text as the reader's bytes: a character up to 255
// as that byte, a control byte's stand-in as the byte, anything else (only
// a character reference gives one) as its UTF-8 bytes.
void AppendText(std::string& out, std::string_view text, bool reference) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    if (length == 1 || i + length > text.size()) {
      out += text[i++];
      continue;
    }
    std::uint32_t code = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) code = code << 6 | (text[i + k] & 0x3f);
    if (code < 0x100) {
      out += static_cast<char>(code);
    } else if (!reference && code >= kControlBase && code < kControlBase + 0x20) {
      out += static_cast<char>(code - kControlBase);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
}

std::string Trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(" \t\r\n");
  if (from == std::string_view::npos) return "";
  const std::size_t to = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(from, to - from + 1));
}

// Follows the elements as expat reports them, keeping only the objects of a
// parameter list that no other parameter list holds: an "O" child with an
// "N" child, and of it each "P" child with an "N" child and its first "V".
// A first pass only counts each object's parameters, so that the second
// reserves exactly what it keeps.
struct Reader {
  XML_Parser parser = nullptr;
  std::string_view bytes;  // as expat reads them
  std::size_t offset = 0;  // of those in the file (after a byte order mark)
  bool counting = false;   // the first pass
  std::vector<std::uint32_t>* parameterCounts = nullptr;  // per "O" of a list
  std::size_t namedObjects = 0;
  std::size_t objectOrdinal = 0;
  ParameterList* list = nullptr;
  std::optional<SyntaxError> error;

  std::size_t depth = 0;
  std::size_t listDepth = 0;  // of the open parameter list; 0 when none
  std::string* text = nullptr;
  std::size_t textDepth = 0;

  bool inObject = false;
  bool objectNamed = false;
  std::uint32_t parameters = 0;
  XmlObject object;
  bool inParameter = false;
  bool parameterNamed = false;
  bool valued = false;
  XmlParameter parameter;

  std::size_t Position() const { return offset + std::size_t(XML_GetCurrentByteIndex(parser)); }

  void Fail(std::string reason) {
    if (!error) error = SyntaxError{Position(), std::move(reason)};
    XML_StopParser(parser, XML_FALSE);
  }

  void ReadText(std::string& into) {
    text = counting ? nullptr : &into;
    textDepth = depth;
  }

  void Start(std::string_view name) {
    if (++depth > kDeepestElement) {
      Fail("elements nested deeper than " + std::to_string(kDeepestElement) + " levels");
      return;
    }
    if (listDepth == 0) {
      if (name == "ParameterList") listDepth = depth;
    } else if (depth == listDepth + 1) {
      if (name != "O") return;
      inObject = true;
      objectNamed = false;
      parameters = 0;
      object = {};
      if (!counting && objectOrdinal < parameterCounts->size())
        object.parameters.reserve((*parameterCounts)[objectOrdinal++]);
    } else if (depth == listDepth + 2 && inObject) {
      if (name == "N" && !objectNamed) {
        objectNamed = true;
        ReadText(object.name);
      } else if (name == "P") {
        inParameter = true;
        parameterNamed = valued = false;
        parameter = {};
      }
    } else if (depth == listDepth + 3 && inParameter) {
      if (name == "N" && !parameterNamed) {
        parameterNamed = true;
        ReadText(parameter.name);
      } else if (name == "V" && !valued) {
        valued = true;
        ReadText(parameter.value);
      }
    }
  }

  void End() {
    if (depth == textDepth) {
      text = nullptr;
      textDepth = 0;
    }
    if (listDepth != 0 && depth == listDepth + 2 && inParameter) {
      inParameter = false;
      if (parameterNamed) {
        ++parameters;
        if (!counting)
          object.parameters.push_back({Trimmed(parameter.name), std::move(parameter.value)});
      }
    } else if (listDepth != 0 && depth == listDepth + 1 && inObject) {
      inObject = false;
      if (counting) {
        parameterCounts->push_back(parameters);
        namedObjects += objectNamed;
      } else if (objectNamed) {
        object.name = Trimmed(object.name);
        list->objects.push_back(std::move(object));
      }
    } else if (depth == listDepth) {
      listDepth = 0;
    }
    --depth;
  }

  void Text(std::string_view data) {
    if (text == nullptr || depth != textDepth) return;
    // A character reference comes alone, as one character, from "&#".
    const std::size_t at = Position() - offset;
    const auto lead = static_cast<unsigned char>(data.empty() ? 0 : data[0]);
    const std::size_t one = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    const bool reference = data.size() == one && bytes.substr(at).starts_with("&#");
    AppendText(*text, data, reference);
  }
};

void XMLCALL OnStart(void* reader, const XML_Char* name, const XML_Char**) {
  static_cast<Reader*>(reader)->Start(name);
}
void XMLCALL OnEnd(void* reader, const XML_Char*) { static_cast<Reader*>(reader)->End(); }
void XMLCALL OnText(void* reader, const XML_Char* data, int length) {
  static_cast<Reader*>(reader)->Text(std::string_view(data, std::size_t(length)));
}
void XMLCALL OnEntityDeclaration(void* reader, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
  static_cast<Reader*>(reader)->Fail(
      "a declaration of an entity (the reader knows only the five "
      "of XML)");
}
void XMLCALL OnSkippedEntity(void* reader, const XML_Char* name, int) {
  static_cast<Reader*>(reader)->Fail("undefined entity &" + std::string(name) + ";");
}

// One pass of expat over the bytes; the error, if any.
std::optional<SyntaxError> Pass(Reader& reader) {
  using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)>;
  const Parser parser(XML_ParserCreate(kByteEncoding), &XML_ParserFree);
  if (!parser) return SyntaxError{0, "out of memory"};
  reader.parser = parser.get();
  XML_SetUnknownEncodingHandler(parser.get(), ByteEncoding, nullptr);
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetEntityDeclHandler(parser.get(), OnEntityDeclaration);
  XML_SetSkippedEntityHandler(parser.get(), OnSkippedEntity);
  if (XML_Parse(parser.get(), reader.bytes.data(), int(reader.bytes.size()), XML_TRUE) ==
          XML_STATUS_ERROR &&
      !reader.error) {
    reader.error = SyntaxError{reader.Position(), XML_ErrorString(XML_GetErrorCode(parser.get()))};
  }
  reader.parser = nullptr;
  return reader.error;
}

}  // namespace

const XmlParameter* XmlObject::Find(std::string_view parameter) const {
  for (const XmlParameter& p : parameters) {
    if (p.name == parameter) return &p;
  }
  return nullptr;
}

ParameterList ReadParameterList(std::string_view bytes) {
  ParameterList list;
  if (bytes.size() > std::size_t(INT_MAX)) {
    list.error = SyntaxError{0, "a file of more than 2 GiB"};
    return list;
  }
  // A byte order mark before UTF-8 text is no character of the file.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  const std::size_t offset = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  std::vector<std::uint32_t> parameterCounts;
  Reader counter;
  counter.bytes = bytes.substr(offset);
  counter.offset = offset;
  counter.counting = true;
  counter.parameterCounts = &parameterCounts;
  if ((list.error = Pass(counter))) return list;
  list.objects.reserve(counter.namedObjects);
  Reader reader;
  reader.bytes = counter.bytes;
  reader.offset = offset;
  reader.parameterCounts = &parameterCounts;
  reader.list = &list;
  list.error = Pass(reader);
  if (list.error) list.objects.clear();
  return list;
}

}  // namespace routelark::dialplan
