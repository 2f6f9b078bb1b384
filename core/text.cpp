/*
 * Implements the byte-string helpers. Pos finds one pattern by scanning for its rarest byte, and
 * MarkerSet finds the first place of each of many markers in one pass. CopyView copies by 1-based
 * position, and the rest pad values and format rows. Pos, CopyView and TextBetween share the rule
 * that positions count from 1 and 0 means absent, and TextBetween is built from the other two. A
 * MarkerSet is filled by Add while it is built and is then only read by Find, so one set serves
 * many lines. RowFormat parses its format once; Format and the call operators size one string and
 * pass it to Append.
 */
#include "core/text.h"

#include <array>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chanxref {

namespace {

// How often a byte turns up in the files' text, roughly: blanks, lower-case
// letters, digits and markup punctuation are common, capitals and the rarer
// letters are not. Pos scans for a pattern's rarest byte, so that a common
// leading byte (the blank of " frq", the "s" of "stnNum=") does not stop the
// scan at every other position.
constexpr std::array<unsigned char, 256> MakeByteWeights() {
  std::array<unsigned char, 256> weight{};
  for (int c = 'A'; c <= 'Z'; ++c) weight[static_cast<std::size_t>(c)] = 10;
  const char* common = " etaoinsrhldcu<>\"=/:-.0123456789";
  // Earlier bytes in each list weigh more: the blank gets 60, 'e' 59, and so on down the list.
  // Bytes in no list keep 0, so they count as the rarest of all.
  for (int i = 0; common[i] != 0; ++i) weight[static_cast<unsigned char>(common[i])] = 60 - i;
  const char* letters = "mfpgwybvk";
  for (int i = 0; letters[i] != 0; ++i) weight[static_cast<unsigned char>(letters[i])] = 20 - i;
  return weight;
}
constexpr std::array<unsigned char, 256> kByteWeight = MakeByteWeights();

}  // namespace

std::int64_t Pos(std::string_view pattern, std::string_view text) {
  const std::size_t n = pattern.size();
  const std::size_t size = text.size();
  if (n == 0 || size == 0 || n > size) return 0;
  if (n == 1) {
    const void* at = std::memchr(text.data(), pattern[0], size);
    return at ? static_cast<const char*>(at) - text.data() + 1 : 0;
  }
  // The key is the lowest-weight byte, the first one on ties. For " frq" the weights are 60, 19,
  // 52 and 0 ('q' is in no list), so the key is 'q' at index 3; for "stnNum=" it is the capital
  // 'N' at index 3.
  std::size_t key_at = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (kByteWeight[static_cast<unsigned char>(pattern[i])] < kByteWeight[static_cast<unsigned char>(pattern[key_at])]) {
      key_at = i;
    }
  }
  // Matches are tried in the order of their key byte's position, which is
  // the order of their start positions: the first that fits is the leftmost.
  const char key = pattern[key_at];
  const char* const data = text.data();
  const char* at = data + key_at;
  // The last place where the key byte can stand while the whole pattern still fits. With a 10-byte
  // text, a 4-byte pattern and key_at 3, it is offset 9, and a match there starts at offset 6.
  const char* const last = data + (size - n) + key_at;
  while (at <= last) {
    // memchr looks only up to `last`, so every candidate start lies inside the text and the memcmp
    // below stays in bounds.
    at = static_cast<const char*>(std::memchr(at, key, static_cast<std::size_t>(last - at) + 1));
    if (at == nullptr) return 0;
    const char* const start = at - key_at;
    if (std::memcmp(start, pattern.data(), n) == 0) return static_cast<std::int64_t>(start - data) + 1;
    ++at;
  }
  return 0;
}

std::string_view CopyView(std::string_view text, std::int64_t start, std::int64_t count) {
  // A start below 1 is moved to 1 without shortening the count: CopyView("abcdef", 0, 3) gives
  // "abc".
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  if (count <= 0 || start > size) return {};
  const auto avail = size - start + 1;
  // Start 5 with count 10 on a six-byte text gives the last two bytes.
  if (count > avail) count = avail;
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

std::string_view TextBetween(std::string_view line, std::string_view open, std::string_view close) {
  // In "a<b>c" with "<" and ">", open is at 2, so the copy starts at 3; close is at 4, so the
  // count is 1, giving "b". When close is absent or stands before the start, the count is 0 or
  // less and the result is empty.
  const std::int64_t start = Pos(open, line) + static_cast<std::int64_t>(open.size());
  const std::int64_t end = Pos(close, line);
  return CopyView(line, start, end - start);
}

MarkerSet::MarkerSet(std::initializer_list<std::string_view> markers) {
  for (const std::string_view marker : markers) Add(marker);
}

MarkerSet::MarkerSet(const std::vector<std::string_view>& markers) {
  for (const std::string_view marker : markers) Add(marker);
}

void MarkerSet::Add(std::string_view marker) {
  // Each marker owns one bit of a 32-bit mask, so a 33rd marker is refused.
  if (markers_.size() == 32) throw std::invalid_argument("MarkerSet: more than 32 markers");
  const std::uint32_t bit = 1u << markers_.size();
  markers_.emplace_back(marker);
  // An empty marker still takes its bit and slot, so later markers keep their indices. It stays
  // out of all_ and starting_, so Find leaves its position at 0.
  if (marker.empty()) return;  // Pos gives 0 for an empty pattern
  all_ |= bit;
  const auto first = static_cast<unsigned char>(marker[0]);
  // A byte is added only the first time a marker starts with it, so first_bytes_ holds each
  // distinct first byte once.
  if (starting_[first] == 0) first_bytes_.push_back(marker[0]);
  starting_[first] |= bit;
}

void MarkerSet::Find(std::string_view text, std::int64_t* positions) const {
  std::fill(positions, positions + markers_.size(), 0);
  const char* const data = text.data();
  const std::size_t size = text.size();
  // Bits still set are markers not yet found; both scans stop as soon as none is left.
  std::uint32_t missing = all_;
  // Compares the markers not yet found that begin with the byte at `i`.
  auto try_at = [&](std::size_t i) {
    std::uint32_t candidates = starting_[static_cast<unsigned char>(data[i])] & missing;
    while (candidates != 0) {
      const int m = __builtin_ctz(candidates);
      candidates &= candidates - 1;
      const std::string& marker = markers_[static_cast<std::size_t>(m)];
      // The length check keeps the compare inside the text. Positions are tried from low to high,
      // and a found marker leaves `missing`, so each marker keeps its leftmost position, as Pos
      // would give.
      if (marker.size() <= size - i && std::memcmp(data + i, marker.data(), marker.size()) == 0) {
        positions[m] = static_cast<std::int64_t>(i) + 1;
        missing &= ~(1u << m);
      }
    }
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a bit for every byte that begins a marker.
  if (!first_bytes_.empty() && first_bytes_.size() <= 4) {
    __m128i firsts[4];
    for (std::size_t f = 0; f < 4; ++f) {
      // Unused lanes repeat the first byte, so with two first bytes, lanes 2 and 3 compare against
      // byte 0 again and add no false hits.
      firsts[f] = _mm_set1_epi8(first_bytes_[f < first_bytes_.size() ? f : 0]);
    }
    for (; i + 16 <= size && missing != 0; i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, firsts[0]), _mm_cmpeq_epi8(block, firsts[1])),
                                        _mm_or_si128(_mm_cmpeq_epi8(block, firsts[2]), _mm_cmpeq_epi8(block, firsts[3])));
      // Bit k stands for byte i + k, so the lowest set bit is the leftmost candidate.
      auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
      while (bits != 0 && missing != 0) {
        try_at(i + static_cast<std::size_t>(__builtin_ctz(bits)));
        bits &= bits - 1;
      }
    }
  }
#endif
  // Covers what the vector loop left: the last size % 16 bytes, the whole text when that loop was
  // skipped, or nothing once every marker is found.
  for (; i < size && missing != 0; ++i) try_at(i);
}

void AppendPadLeft(std::string& out, std::string_view value, std::size_t width) {
  if (value.size() < width) out.append(width - value.size(), ' ');
  out.append(value);
}

void AppendPadRight(std::string& out, std::string_view value, std::size_t width) {
  out.append(value);
  if (value.size() < width) out.append(width - value.size(), ' ');
}

// Example: "%-5s|%3s\n" gives two items and the tail "\n". The first is left-aligned, width 5,
// with no literal; the second is right-aligned, width 3, after "|".
RowFormat::RowFormat(std::string_view format) {
  std::string literal;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      literal.push_back(c);
      continue;
    }
    ++i;
    // "%%" adds a literal percent sign and starts no item.
    if (i < format.size() && format[i] == '%') {
      literal.push_back('%');
      continue;
    }
    Item item;
    if (i < format.size() && format[i] == '-') {
      item.left = true;
      ++i;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      item.width = item.width * 10 + static_cast<std::size_t>(format[i] - '0');
      ++i;
    }
    // A trailing '%' or any conversion other than s, such as "%d" or "%.3s", is refused.
    if (i >= format.size() || format[i] != 's') {
      throw std::invalid_argument("row format supports only %s items: " + std::string(format));
    }
    item.literal = std::move(literal);
    // A moved-from string has no guaranteed contents, so it is cleared before the next literal
    // collects.
    literal.clear();
    items_.push_back(std::move(item));
  }
  tail_ = std::move(literal);
}

void RowFormat::Append(std::string& out, const std::string_view* values, std::size_t count) const {
  // Values pair with items by position, so a count mismatch throws before anything is appended.
  if (count != items_.size()) throw std::invalid_argument("row format: wrong number of values");
  for (const Item& item : items_) {
    out.append(item.literal);
    // Left alignment pads after the value; values longer than the width are printed whole.
    if (item.left) {
      AppendPadRight(out, *values, item.width);
    } else {
      AppendPadLeft(out, *values, item.width);
    }
    ++values;
  }
  out.append(tail_);
}

std::string RowFormat::Format(const std::string_view* values, std::size_t count) const {
  // One allocation per row: the row is at least its widths and literals
  // long, and at most that plus its values.
  std::size_t size = tail_.size();
  // With "%-5s|%3s\n" and the values "ab" and "xyz", the reserve is 1 + (0+5) + (1+3) + 2 + 3 =
  // 15, and the row "ab   |xyz\n" takes 10 of it.
  for (const Item& item : items_) size += item.literal.size() + item.width;
  for (std::size_t i = 0; i < count; ++i) size += values[i].size();
  std::string out;
  out.reserve(size);
  Append(out, values, count);
  return out;
}

std::string RowFormat::operator()(std::initializer_list<std::string_view> values) const {
  return Format(values.begin(), values.size());
}

std::string RowFormat::operator()(const std::vector<std::string_view>& values) const {
  return Format(values.data(), values.size());
}

std::string WithFullStop(std::string text) {
  // The compare is on unsigned bytes, so "failed" becomes "failed.". A text that ends in ".", "!"
  // or ")" stays as it is, while a digit or a byte of 0x80 and above gets the stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text.push_back('.');
  }
  return text;
}

}  // namespace chanxref
