// SPDX-License-Identifier: Apache-2.0
// The texts that the window and the command-line tool show around writing
// an output file.
#pragma once

#include <string>
#include <string_view>

namespace routelark {

inline constexpr std::string_view kXmlKind = "XML";
inline constexpr std::string_view kTextKind = "Text";

inline constexpr std::string_view kOutputXmlTitle = "Output XML File";
inline constexpr std::string_view kOutputTextTitle = "Output Text File";
inline constexpr std::string_view kXmlPattern = "XML (*.xml)|*.xml|All files (*.*)|*.*";
inline constexpr std::string_view kTextPattern = "Text (*.txt)|*.txt|All files (*.*)|*.*";
inline constexpr std::string_view kXmlExtension = ".xml";
inline constexpr std::string_view kTextExtension = ".txt";

inline constexpr std::string_view kOutputExistsText =
    "            Output file already exists\n\n                   Ok to overwrite?";
inline constexpr std::string_view kWarningsPresentText =
    "       Warnings Present\n\n          See File -> Output Text File or Tools -> Preview Output";

// The kind is shown as given ("XML" or "Text").
inline std::string UnableToCreateOutputText(std::string_view kind) {
  std::string text = "       Unable to create ";
  text += kind;
  text += " file";
  return text;
}

}  // namespace routelark
