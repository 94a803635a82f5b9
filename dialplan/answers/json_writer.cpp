// SPDX-License-Identifier: Apache-2.0
#include "dialplan/answers/json_writer.h"

namespace routelark::dialplan {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned char byte) {
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    // Where char is signed, a byte of 0x80 or above is negative and would index kHex out of range;
    // the cast keeps it within 0 to 255.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // 0x7f is escaped as well, so the output is plain ASCII.
        if (byte < 0x20 || byte >= 0x7f) {
          AppendUnicodeEscape(out, byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Runs before every key and value to write the comma that is due. In {"a":1,"b":2} the comma comes
// from Key("b"); the value 2 then finds afterKey_ set, clears it and adds none.
void JsonWriter::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // Outside a container there is nothing to separate.
  if (first_.empty()) return;
  if (!first_.back()) text += ',';
  first_.back() = false;
}

void JsonWriter::BeginObject() {
  Separate();
  text += '{';
  // Pushed after Separate, whose comma belongs to the enclosing container.
  first_.push_back(true);
}

void JsonWriter::EndObject() {
  text += '}';
  // Needs a matching BeginObject: pop_back on an empty vector is undefined.
  first_.pop_back();
}

void JsonWriter::BeginArray() {
  Separate();
  text += '[';
  first_.push_back(true);
}

void JsonWriter::EndArray() {
  text += ']';
  first_.pop_back();
}

void JsonWriter::Key(std::string_view name) {
  Separate();
  text += JsonString(name);
  text += ':';
  afterKey_ = true;
}

void JsonWriter::String(std::string_view bytes) {
  Separate();
  text += JsonString(bytes);
}

void JsonWriter::Number(std::int64_t value) {
  Separate();
  text += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  Separate();
  text += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  text += "null";
}

void JsonWriter::Member(std::string_view name, std::string_view bytes) {
  Key(name);
  String(bytes);
}

void JsonWriter::Member(std::string_view name, std::int64_t value) {
  Key(name);
  Number(value);
}

void JsonWriter::Member(std::string_view name, bool value) {
  Key(name);
  Bool(value);
}

void JsonWriter::Member(std::string_view name, const std::vector<std::string>& strings) {
  Key(name);
  BeginArray();
  for (const std::string& s : strings) String(s);
  EndArray();
}

// The values go in unquoted and unescaped, so each must already be JSON: "1" and "2" give the
// lines [ then 1, then 2 then ].
std::string JsonArrayLines(const std::vector<std::string>& values) {
  if (values.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    out += values[i];
    out += i + 1 < values.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

}  // namespace routelark::dialplan
