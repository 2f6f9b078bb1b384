#include "core/reading/property_escapes.h"

#include "core/text/text.h"
#include "core/text/windows1252.h"

namespace chanxref {

std::size_t PropertyKeyEnd(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // Skips the escaped byte, so "a\=b=c" ends its key at index 4.
      ++i;
    } else if (line[i] == '=') {
      return i;
    }
  }
  return std::string_view::npos;
}

namespace {

// The code unit of "\uXXXX" at `at`, or -1 when no such escape stands there.
long CodeUnitAt(std::string_view text, std::size_t at) {
  // Needs six bytes: the backslash, the "u" and four hex digits.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  long unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool IsHighSurrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string DecodePropertyText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A lone backslash at the end is copied as it stands.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i++];
      continue;
    }
    const char next = text[i + 1];
    if (next == 'u') {
      const long unit = CodeUnitAt(text, i);
      if (unit < 0) {
        out += "\\u";
        i += 2;
        continue;
      }
      i += 6;
      // A character beyond the first plane is two code units, and one "?".
      if (IsHighSurrogate(unit) && IsLowSurrogate(CodeUnitAt(text, i))) i += 6;
      out += Windows1252Byte(static_cast<char32_t>(unit));
      continue;
    }
    switch (next) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'f': out += '\f'; break;
      // Escaped "#", "!", "=", ":", blank, backslash and any other byte stand for themselves.
      default: out += next; break;
    }
    i += 2;
  }
  return out;
}

std::string_view DecodedPropertyText(std::string_view text, std::string& storage) {
  // The result views either `text` or `storage`, so both must outlive it.
  if (text.find('\\') == std::string_view::npos) return text;
  storage = DecodePropertyText(text);
  return storage;
}

std::string EncodePropertyText(std::string_view text, bool key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\f': out += "\\f"; continue;
      case '#': case '!': case '=': case ':': case '\\': out += '\\'; out += c; continue;
      case ' ':
        // Only a value's first blank is escaped; later ones stay literal.
        if (key || i == 0) out += '\\';
        out += c;
        continue;
      default: break;
    }
    const char32_t code = Windows1252Table()[static_cast<unsigned char>(c)];
    if (code >= 0x20 && code <= 0x7E) {
      out += c;
      continue;
    }
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
  }
  return out;
}

}  // namespace chanxref
