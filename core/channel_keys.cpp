/*
 * Reduces call signs and channel numbers to plain strings that compare equal when the names or
 * numbers match, as the header describes.
 */
#include "core/channel_keys.h"

#include <utility>

namespace chanxref {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CallSign NormalizeCallSign(std::string_view name) {
  std::string sign;
  sign.reserve(name.size());
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '.') continue;
    sign += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // After the loop, digits is the index of the first trailing digit. For "WJLPDT1" it is 6.
  std::size_t digits = sign.size();
  while (digits > 0 && IsDigit(sign[digits - 1])) --digits;
  // At least three characters must stay: four-letter call signs such as WUTV
  // or KUSD end in a suffix's letters themselves.
  if (digits >= 5) {
    // Requiring digits of at least 5 leaves at least three characters before a two-letter suffix.
    // "WJLPDT1" gives suffix "DT", base "WJLP" and subchannel "1". "HBOHDP" ends in "DP", which is
    // not in the list.
    const std::string_view suffix = std::string_view(sign).substr(digits - 2, 2);
    for (const char* known : {"DT", "HD", "LD", "CD", "SD", "TV"}) {
      if (suffix != known) continue;
      return {sign.substr(0, digits - 2), sign.substr(digits)};
    }
  }
  // Without a known suffix, any trailing digits stay in the base and the subchannel is empty.
  return {std::move(sign), ""};
}

std::string VirtualNumberKey(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string key;
  std::size_t i = 0;
  for (;;) {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // An empty group means empty text, a leading or doubled separator, or a trailing one. Each
    // yields the empty key.
    if (i == start) return {};
    std::string_view group = text.substr(start, i - start);
    while (group.size() > 1 && group.front() == '0') group.remove_prefix(1);
    key += group;
    if (i == text.size()) return key;
    // Any other character after a group, such as "/" or a letter, means the text is no channel
    // number.
    if (text[i] != '.' && text[i] != '-' && text[i] != ' ') return {};
    key += '.';
    ++i;
  }
}

}  // namespace chanxref
