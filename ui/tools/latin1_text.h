// SPDX-License-Identifier: Apache-2.0
// The tool windows' texts and the core's bytes map byte for character
// (Latin-1), as the form's texts do.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace routelark::ui {

inline QString Latin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

inline std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace routelark::ui
