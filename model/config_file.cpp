// SPDX-License-Identifier: Apache-2.0
#include "model/config_file.h"

#include <array>
#include <cstddef>
#include <vector>

namespace routelark {
namespace {

// Lines end at CR LF, a lone CR, a lone LF or a NUL byte; the end of the
// bytes ends the last line, and every read after it gives an empty line.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }

  std::string_view Next() {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n' &&
           bytes_[pos_] != '\0') {
      ++pos_;
    }
    const std::string_view line = bytes_.substr(start, pos_ - start);
    if (pos_ < bytes_.size()) {
      const char end = bytes_[pos_++];
      if (end == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    return line;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

template <std::size_t N>
int KeyIndexOf(const std::array<std::string_view, N>& keys, std::string_view text) {
  for (std::size_t k = 0; k < N; ++k) {
    if (keys[k] == text) return int(k);
  }
  return -1;
}

// A keyed section: the highest key index, the key lines, then one block of
// values per owner in the order of the key lines. assign(owner, key, line)
// stores one value of a known key.
template <std::size_t N, typename Assign>
void ReadSection(LineReader& in, const std::array<std::string_view, N>& keys, int owners,
                 Assign assign) {
  const std::int64_t highest = ReadNumber(in.Next());
  if (highest < 0) return;
  // highest + 1 without overflow: the largest count is 2^63 key lines.
  const std::uint64_t keyCount = std::uint64_t(highest) + 1;

  // Only the key lines before the end of the bytes can name a key; the rest
  // are empty and so unknown.
  std::vector<int> known;
  for (std::uint64_t k = 0; k < keyCount && !in.AtEnd(); ++k) {
    known.push_back(KeyIndexOf(keys, in.Next()));
  }

  for (int owner = 0; owner < owners; ++owner) {
    for (std::uint64_t k = 0; k < keyCount; ++k) {
      if (in.AtEnd()) {
        // Every further value line is empty: give each remaining known key
        // its empty value, in order, and the section is done.
        for (int o = owner; o < owners; ++o) {
          for (std::size_t r = (o == owner ? std::size_t(k) : 0); r < known.size(); ++r) {
            if (known[r] >= 0) assign(o, known[r], std::string_view{});
          }
        }
        return;
      }
      const std::string_view line = in.Next();
      if (k < known.size() && known[k] >= 0) assign(owner, known[k], line);
    }
  }
}

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

template <std::size_t N, typename ValueOf>
void WriteSection(std::string& out, const std::array<std::string_view, N>& keys, int owners,
                  ValueOf valueOf) {
  AppendLine(out, std::to_string(N - 1));
  for (std::string_view key : keys) AppendLine(out, key);
  for (int owner = 0; owner < owners; ++owner) {
    for (std::size_t k = 0; k < N; ++k) AppendLine(out, valueOf(owner, int(k)));
  }
}

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

std::size_t LastSeparator(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::int64_t ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  else if (i < text.size() && text[i] == '%') base = 2, ++i;
  // Unsigned arithmetic wraps modulo 2^64, which is the defined result of an
  // overflow; the conversion back to signed is modular as well.
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    value = value * std::uint64_t(base) + std::uint64_t(digit);
  }
  if (negative) value = 0 - value;
  return std::int64_t(value);
}

std::string WriteConfigurationFile(const Configuration& config) {
  std::string out;
  const int model = config.DeviceModel >= 0 && config.DeviceModel < kModelCount ? config.DeviceModel
                                                                                : Model::OBi110;
  AppendLine(out, DeviceNames[model]);
  WriteSection(out, PortFlagKeys, kPortCount,
               [&](int p, int k) { return std::to_string(config.portFlag(p, k)); });
  WriteSection(out, PortStringKeys, kPortCount,
               [&](int p, int k) { return config.portString(p, k); });
  WriteSection(out, TrunkFlagKeys, kTrunkCount,
               [&](int t, int k) { return std::to_string(config.trunkFlag(t, k)); });
  WriteSection(out, TrunkStringKeys, kTrunkCount,
               [&](int t, int k) { return config.trunkString(t, k); });
  AppendLine(out, std::to_string(config.singleStage.Enable));
  AppendLine(out, config.singleStage.Trunk);
  AppendLine(out, config.singleStage.From);
  AppendLine(out, config.singleStage.To);
  return out;
}

void ReadConfigurationFile(std::string_view bytes, Configuration& config) {
  LineReader in(bytes);
  const std::string_view model = in.Next();
  if (const int m = ModelIndexOf(model); m < kModelCount) config.DeviceModel = m;
  ReadSection(in, PortFlagKeys, kPortCount, [&](int p, int k, std::string_view line) {
    config.portFlag(p, k) = ReadNumber(line);
  });
  ReadSection(in, PortStringKeys, kPortCount, [&](int p, int k, std::string_view line) {
    config.portString(p, k) = std::string(line);
  });
  ReadSection(in, TrunkFlagKeys, kTrunkCount, [&](int t, int k, std::string_view line) {
    config.trunkFlag(t, k) = ReadNumber(line);
  });
  ReadSection(in, TrunkStringKeys, kTrunkCount, [&](int t, int k, std::string_view line) {
    config.trunkString(t, k) = std::string(line);
  });
  config.singleStage.Enable = ReadNumber(in.Next());
  config.singleStage.Trunk = std::string(in.Next());
  config.singleStage.From = std::string(in.Next());
  config.singleStage.To = std::string(in.Next());
}

bool HasExtension(std::string_view path) {
  const std::string_view name = path.substr(LastSeparator(path));
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot + 1 < name.size();
}

std::string WithDefaultExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  if (!HasExtension(path)) result.append(extension);
  return result;
}

std::string DefaultFileName(std::string_view currentDirectory, std::string_view programPath,
                            std::string_view extension) {
  std::string result(currentDirectory);
  if (result.empty() || (result.back() != '/' && result.back() != '\\')) result.push_back('/');
  std::string name(programPath.substr(LastSeparator(programPath)));
  constexpr std::string_view kExe = ".exe";
  for (std::size_t at = name.find(kExe); at != std::string::npos;
       at = name.find(kExe, at + extension.size())) {
    name.replace(at, kExe.size(), extension);
  }
  return result + name;
}

}  // namespace routelark
