/*
 * Reads station numbers as Java ints for Sage's lineup grammar. It accumulates digits in 64 bits
 * so that overflow is caught before the value is narrowed.
 */
#include "core/sage/lineup_grammar.h"

#include <limits>

#include "core/text/text.h"

namespace chanxref {

std::optional<std::int32_t> SageInteger(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  // Empty text or a lone sign has no digits, so it is no number.
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at])) return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // The bound is max+1 so that "-2147483648" survives the loop; a positive value that large
    // fails the range check after the sign is applied.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace chanxref
