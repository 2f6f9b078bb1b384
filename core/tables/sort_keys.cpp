/*
 * Converts lineup cells to integer sort keys. StrToInt parses a decimal or hex integer or throws
 * ConvertError carrying the whole text, and DashKey and AmpersandKey choose which part of a cell
 * is parsed.
 */
#include "core/tables/sort_keys.h"

#include <cstdint>
#include <limits>

#include "core/text/errors.h"
#include "core/text/text.h"

namespace chanxref {

std::int32_t StrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view body = text.substr(i);
  std::size_t digits_at = 0;
  bool hex = false;
  if (!body.empty() && (body[0] == '$' || body[0] == 'x' || body[0] == 'X')) {
    hex = true;
    digits_at = 1;
  } else if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    hex = true;
    digits_at = 2;
  }
  if (hex) {
    const std::string_view digits = body.substr(digits_at);
    if (digits.empty()) throw ConvertError(std::string(text));
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) throw ConvertError(std::string(text));
      // Leading zeros do not count, so "$000000001" is accepted, while a ninth significant digit
      // would overflow 32 bits and throws.
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) throw ConvertError(std::string(text));
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // The bit pattern is kept as it is: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  std::size_t at = 0;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    at = 1;
  }
  if (at >= body.size()) throw ConvertError(std::string(text));
  std::int64_t value = 0;
  for (; at < body.size(); ++at) {
    const char c = body[at];
    if (c < '0' || c > '9') throw ConvertError(std::string(text));
    value = value * 10 + (c - '0');
    // 2147483648 passes here only so that "-2147483648" fits; a positive text with that value is
    // rejected after the sign is applied.
    if (value > 2147483648LL) throw ConvertError(std::string(text));
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) throw ConvertError(std::string(text));
  return static_cast<std::int32_t>(value);
}

std::int32_t DashKey(std::string_view text) {
  const std::int64_t p = Pos("-", text);
  // Pos is 1-based and gives 0 when there is no match. For "12-3", p is 3 and the key is
  // StrToInt("12"), which is 12.
  if (p == 0) return std::numeric_limits<std::int32_t>::max();
  return StrToInt(CopyView(text, 1, p - 1));
}

std::int32_t AmpersandKey(std::string_view text) {
  if (text.empty()) return std::numeric_limits<std::int32_t>::max();
  const std::int64_t p = Pos("&", text);
  if (p == 0) return StrToInt(text);
  const std::int32_t a = StrToInt(CopyView(text, 1, p - 1));
  // For "7&3" the parts are 7 and 3, so the key is 3. The second part is the text after the "&",
  // up to 256 bytes.
  const std::int32_t b = StrToInt(CopyView(text, p + 1, 256));
  return a < b ? a : b;
}

}  // namespace chanxref
