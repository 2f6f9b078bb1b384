#include "core/text/text.h"

#include <algorithm>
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
#if defined(__SSE2__)
  // A short text is scanned sixteen start positions at a time: a start is
  // a candidate when the pattern's first and last bytes both fit there,
  // and candidates are tried in order, so the first that fits is the
  // leftmost. (A long text goes by memchr on the pattern's rarest byte.)
  if (size <= 512) {
    const char* const data = text.data();
    const __m128i first = _mm_set1_epi8(pattern[0]);
    const __m128i last = _mm_set1_epi8(pattern[n - 1]);
    std::size_t i = 0;
    for (; i + n + 15 <= size; i += 16) {
      const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + n - 1));
      auto bits = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
      while (bits != 0) {
        const std::size_t start = i + static_cast<std::size_t>(__builtin_ctz(bits));
        if (std::memcmp(data + start + 1, pattern.data() + 1, n - 2) == 0) return static_cast<std::int64_t>(start) + 1;
        bits &= bits - 1;
      }
    }
    for (; i + n <= size; ++i) {
      if (data[i] == pattern[0] && data[i + n - 1] == pattern[n - 1] &&
          std::memcmp(data + i + 1, pattern.data() + 1, n - 2) == 0) {
        return static_cast<std::int64_t>(i) + 1;
      }
    }
    return 0;
  }
#endif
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
  const char* const last = data + (size - n) + key_at;
  while (at <= last) {
    at = static_cast<const char*>(std::memchr(at, key, static_cast<std::size_t>(last - at) + 1));
    if (at == nullptr) return 0;
    const char* const start = at - key_at;
    if (std::memcmp(start, pattern.data(), n) == 0) return static_cast<std::int64_t>(start - data) + 1;
    ++at;
  }
  return 0;
}

std::string_view TextBetween(std::string_view line, std::string_view open, std::string_view close) {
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
  if (markers_.size() == 32) throw std::invalid_argument("MarkerSet: more than 32 markers");
  const std::uint32_t bit = 1u << markers_.size();
  Marker& added = markers_.emplace_back();
  added.text = marker;
  const std::size_t head = std::min<std::size_t>(marker.size(), 8);
  const unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(&added.head, marker.data(), head);
  std::memcpy(&added.head_mask, ones, head);
  if (marker.empty()) return;  // Pos gives 0 for an empty pattern
  all_ |= bit;
  const auto first = static_cast<unsigned char>(marker[0]);
  if (starting_[first] == 0) first_bytes_.push_back(marker[0]);
  starting_[first] |= bit;
  if (marker.size() == 1) {
    for (int second = 0; second < 256; ++second) pairs_[PairSlot(first, static_cast<unsigned char>(second))] |= bit;
  } else {
    pairs_[PairSlot(first, static_cast<unsigned char>(marker[1]))] |= bit;
  }
}

void MarkerSet::Find(std::string_view text, std::int64_t* positions) const {
  // Found positions go to a local array first: stores through `positions`
  // could alias the markers' words and make every compare reload them.
  std::int64_t found[32];
  const std::size_t count = markers_.size();
  for (std::size_t m = 0; m < count; ++m) found[m] = 0;
  const char* const data = text.data();
  const std::size_t size = text.size();
  const Marker* const markers = markers_.data();
  std::uint32_t missing = all_;
#if defined(__SSE2__)
  const bool blocks = !first_bytes_.empty() && first_bytes_.size() <= 4;
  const char last = first_bytes_.empty() ? 0 : first_bytes_.back();
  const auto first_byte = [&](std::size_t f) { return f < first_bytes_.size() ? first_bytes_[f] : last; };
  const __m128i firsts[4] = {_mm_set1_epi8(first_byte(0)), _mm_set1_epi8(first_byte(1)), _mm_set1_epi8(first_byte(2)),
                             _mm_set1_epi8(first_byte(3))};
#endif
  for (std::size_t at = 0; at < size && missing != 0;) {
    // A bit for every byte of the next (up to) sixteen that begins a marker.
    const std::size_t block = std::min<std::size_t>(16, size - at);
    std::uint32_t bits = 0;
#if defined(__SSE2__)
    if (blocks && block == 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, firsts[0]), _mm_cmpeq_epi8(bytes, firsts[1])),
                                        _mm_or_si128(_mm_cmpeq_epi8(bytes, firsts[2]), _mm_cmpeq_epi8(bytes, firsts[3])));
      bits = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
    } else
#endif
    {
      for (std::size_t k = 0; k < block; ++k) {
        if (starting_[static_cast<unsigned char>(data[at + k])] != 0) bits |= 1u << k;
      }
    }
    while (bits != 0 && missing != 0) {
      const std::size_t i = at + static_cast<std::size_t>(__builtin_ctz(bits));
      bits &= bits - 1;
      const std::size_t left = size - i;
      const auto first = static_cast<unsigned char>(data[i]);
      std::uint32_t candidates =
          (left > 1 ? pairs_[PairSlot(first, static_cast<unsigned char>(data[i + 1]))] : ~0u) & starting_[first] & missing;
      while (candidates != 0) {
        const int m = __builtin_ctz(candidates);
        candidates &= candidates - 1;
        const Marker& marker = markers[m];
        const std::size_t length = marker.text.size();
        bool equal = length <= left;
        std::size_t compared = 0;
        if (equal && left >= 8) {
          std::uint64_t word;
          std::memcpy(&word, data + i, 8);
          equal = (word & marker.head_mask) == marker.head;
          compared = 8;
        }
        // The rest byte by byte: markers are short, and a library call
        // here would cost more than the compare.
        for (std::size_t k = compared; equal && k < length; ++k) equal = data[i + k] == marker.text[k];
        if (equal) {
          found[m] = static_cast<std::int64_t>(i) + 1;
          missing &= ~(1u << m);
        }
      }
    }
    at += block;
  }
  std::copy(found, found + count, positions);
}

void AppendPadLeft(std::string& out, std::string_view value, std::size_t width) {
  if (value.size() < width) out.append(width - value.size(), ' ');
  out.append(value);
}

void AppendPadRight(std::string& out, std::string_view value, std::size_t width) {
  out.append(value);
  if (value.size() < width) out.append(width - value.size(), ' ');
}

RowFormat::RowFormat(std::string_view format) {
  std::string literal;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      literal.push_back(c);
      continue;
    }
    ++i;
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
    if (i >= format.size() || format[i] != 's') {
      throw std::invalid_argument("row format supports only %s items: " + std::string(format));
    }
    item.literal = std::move(literal);
    literal.clear();
    items_.push_back(std::move(item));
  }
  tail_ = std::move(literal);
}

void RowFormat::Append(std::string& out, const std::string_view* values, std::size_t count) const {
  if (count != items_.size()) throw std::invalid_argument("row format: wrong number of values");
  for (const Item& item : items_) {
    out.append(item.literal);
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
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text.push_back('.');
  }
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace chanxref
