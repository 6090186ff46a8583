#pragma once

#include <QString>
#include <string_view>

namespace brontel::qt {

// The one way from the engine's UTF-8 to Qt's text.
inline QString utf8Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace brontel::qt
