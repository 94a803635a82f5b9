#include "dialplan/plans/parameter_list.h"

#include <array>
#include <cstdint>
#include "model/config_file.h"

namespace routelark::dialplan {
namespace {

struct Entity {
  std::string_view name;
  char byte;
};
constexpr std::array<Entity, 5> kEntities = {{
    {"lt", '<'},
    {"gt", '>'},
    {"amp", '&'},
    {"apos", '\''},
    {"quot", '"'},
}};

void AppendCodePoint(std::string& out, std::uint32_t code) {
  if (code < 0x100) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// "#65" or "#x41" (without "&" and ";"), else nothing.
std::optional<std::uint32_t> CharacterReference(std::string_view ref) {
  if (ref.size() < 2 || ref[0] != '#') return std::nullopt;
  int base = 10;
  std::size_t at = 1;
  if (ref[1] == 'x' || ref[1] == 'X') {
    base = 16;
    at = 2;
  }
  if (at >= ref.size()) return std::nullopt;
  std::uint32_t code = 0;
  for (; at < ref.size(); ++at) {
    const int digit = DigitValue(ref[at], base);
    if (digit < 0) return std::nullopt;
    code = code * std::uint32_t(base) + std::uint32_t(digit);
    if (code > 0x10ffff) return std::nullopt;
  }
  if (code == 0) return std::nullopt;
  return code;
}

struct XmlElement {
  std::string name;
  std::string text;
  std::vector<XmlElement> children;
};

bool IsNameEnd(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
  std::optional<SyntaxError> error;

  void Fail(std::size_t position, std::string reason) {
    if (!error) error = SyntaxError{position, std::move(reason)};
  }

  // Skips past `end`; false (and an error) when it never comes.
  bool SkipPast(std::string_view end, std::size_t from, const char* what) {
    const std::size_t found = bytes.find(end, at);
    if (found == std::string_view::npos) {
      Fail(from, std::string("unterminated ") + what);
      return false;
    }
    at = found + end.size();
    return true;
  }

  // The whole document as the children of one root element.
  XmlElement Read() {
    XmlElement root;
    std::vector<XmlElement*> open = {&root};
    std::vector<std::size_t> openedAt = {0};
    while (at < bytes.size() && !error) {
      const std::size_t lt = bytes.find('<', at);
      const std::size_t textEnd = lt == std::string_view::npos ? bytes.size() : lt;
      open.back()->text += DecodeXmlText(bytes.substr(at, textEnd - at));
      at = textEnd;
      if (at >= bytes.size()) break;
      const std::size_t tagAt = at;
      std::string_view rest = bytes.substr(at);
      if (rest.starts_with("<!--")) {
        SkipPast("-->", tagAt, "comment");
      } else if (rest.starts_with("<![CDATA[")) {
        at += 9;
        const std::size_t end = bytes.find("]]>", at);
        if (end == std::string_view::npos) {
          Fail(tagAt, "unterminated CDATA section");
          break;
        }
        open.back()->text += bytes.substr(at, end - at);
        at = end + 3;
      } else if (rest.starts_with("<?")) {
        SkipPast("?>", tagAt, "processing instruction");
      } else if (rest.starts_with("<!")) {
        SkipPast(">", tagAt, "declaration");
      } else if (rest.starts_with("</")) {
        std::size_t nameEnd = at + 2;
        while (nameEnd < bytes.size() && !IsNameEnd(bytes[nameEnd])) ++nameEnd;
        const std::string_view name = bytes.substr(at + 2, nameEnd - at - 2);
        if (!SkipPast(">", tagAt, "end tag")) break;
        if (open.size() == 1 || open.back()->name != name) {
          Fail(tagAt, "end tag </" + std::string(name) + "> does not close an open element");
          break;
        }
        open.pop_back();
        openedAt.pop_back();
      } else {
        std::size_t nameEnd = at + 1;
        while (nameEnd < bytes.size() && !IsNameEnd(bytes[nameEnd])) ++nameEnd;
        std::string name(bytes.substr(at + 1, nameEnd - at - 1));
        if (name.empty()) {
          Fail(tagAt, "\"<\" that starts no tag");
          break;
        }
        if (!SkipPast(">", tagAt, "start tag")) break;
        const bool empty = bytes[at - 2] == '/';
        open.back()->children.push_back({std::move(name), {}, {}});
        if (!empty) {
          open.push_back(&open.back()->children.back());
          openedAt.push_back(tagAt);
        }
      }
    }
    if (!error && open.size() > 1)
      Fail(openedAt.back(), "element <" + open.back()->name + "> is not closed");
    return root;
  }
};

std::string Trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(" \t\r\n");
  if (from == std::string_view::npos) return "";
  const std::size_t to = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(from, to - from + 1));
}

const XmlElement* Child(const XmlElement& element, std::string_view name) {
  for (const XmlElement& child : element.children) {
    if (child.name == name) return &child;
  }
  return nullptr;
}

// The parameter lists anywhere below `element` (normally the one root).
void CollectObjects(const XmlElement& element, std::vector<XmlObject>& objects) {
  for (const XmlElement& child : element.children) {
    if (child.name != "ParameterList") {
      CollectObjects(child, objects);
      continue;
    }
    for (const XmlElement& o : child.children) {
      const XmlElement* name = Child(o, "N");
      if (o.name != "O" || !name) continue;
      XmlObject object{Trimmed(name->text), {}};
      for (const XmlElement& p : o.children) {
        const XmlElement* parameter = Child(p, "N");
        if (p.name != "P" || !parameter) continue;
        const XmlElement* value = Child(p, "V");
        object.parameters.push_back({Trimmed(parameter->text), value ? value->text : ""});
      }
      objects.push_back(std::move(object));
    }
  }
}

}  // namespace

const XmlParameter* XmlObject::Find(std::string_view parameter) const {
  for (const XmlParameter& p : parameters) {
    if (p.name == parameter) return &p;
  }
  return nullptr;
}

std::string DecodeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t semicolon = text.find(';', i + 1);
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += '&';
      continue;
    }
    const std::string_view ref = text.substr(i + 1, semicolon - i - 1);
    bool decoded = false;
    for (const Entity& entity : kEntities) {
      if (ref == entity.name) {
        out += entity.byte;
        decoded = true;
      }
    }
    if (!decoded) {
      if (std::optional<std::uint32_t> code = CharacterReference(ref)) {
        AppendCodePoint(out, *code);
        decoded = true;
      }
    }
    if (decoded) {
      i = semicolon;
    } else {
      out += '&';
    }
  }
  return out;
}

ParameterList ReadParameterList(std::string_view bytes) {
  Reader reader{bytes, 0, std::nullopt};
  const XmlElement root = reader.Read();
  ParameterList list;
  list.error = reader.error;
  if (!list.error) CollectObjects(root, list.objects);
  return list;
}

}  // namespace routelark::dialplan
