#pragma once
// The code points of valid UTF-8 text, decoded plainly (no checks: the
// text comes from the parser or from a test's own literals), for the plain
// models and for the tests' fixture encodings.

#include <string>
#include <string_view>

namespace chanxref::ref {

inline std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(length);
    out += code;
  }
  return out;
}

}  // namespace chanxref::ref
