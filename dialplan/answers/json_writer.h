// SPDX-License-Identifier: Apache-2.0
// A small JSON writer for the answers that scripts read: objects, arrays,
// strings, numbers and booleans, written compactly. Strings are 8-bit
// bytes; a byte of 0x80 or above is read as Latin-1 and written as a
// \u escape, so that any byte string gives valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace routelark::dialplan {

// `bytes` as a quoted JSON string.
std::string JsonString(std::string_view bytes);

struct JsonWriter {
  std::string text;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the open object.
  void Key(std::string_view name);
  void String(std::string_view bytes);
  void Number(std::int64_t value);
  void Bool(bool value);
  void Null();

  // Members in one call: Key then String / Number / Bool.
  void Member(std::string_view name, std::string_view bytes);
  void Member(std::string_view name, const char* bytes) { Member(name, std::string_view(bytes)); }
  void Member(std::string_view name, std::int64_t value);
  void Member(std::string_view name, bool value);
  void Member(std::string_view name, const std::vector<std::string>& strings);

 private:
  void Separate();
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

// Finished JSON values as one array, one value per line.
std::string JsonArrayLines(const std::vector<std::string>& values);

}  // namespace routelark::dialplan
