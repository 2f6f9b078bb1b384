#pragma once
// Byte-string helpers shared by every reader and view.
//
// Texts are plain bytes in the system's ANSI code page: no decoding, no
// terminator, NUL and 0x80-0xFF are ordinary characters. Positions count from
// 1 and the edge rules below (0 for "absent", empty copies for short or
// negative lengths) are part of the file formats: the readers cut their
// fields with exactly these two operations.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chanxref {

// Position (from 1) of the first occurrence of `pattern` in `text`; 0 when it
// does not occur, and 0 for an empty pattern or an empty text.
std::int64_t Pos(std::string_view pattern, std::string_view text);

// Pos for texts fixed at compile time: a reader names the positions it
// branches on after the names of its list.
constexpr std::int64_t FixedPos(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

// The part of `text` that starts at position `start` and is `count` long.
// A start below 1 counts as 1; a start past the end or a count of 0 or less
// gives the empty text; a count running past the end is cut there.
inline std::string_view CopyView(std::string_view text, std::int64_t start, std::int64_t count) {
  if (start < 1) start = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  if (count <= 0 || start > size) return {};
  const auto avail = size - start + 1;
  if (count > avail) count = avail;
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}
inline std::string Copy(std::string_view text, std::int64_t start, std::int64_t count) {
  return std::string(CopyView(text, start, count));
}

// The text of `line` between the first `open` and the first `close`, both
// searched from the start of the line: starts after `open` (after the
// first |open| bytes when `open` is absent), ends before `close`.
std::string_view TextBetween(std::string_view line, std::string_view open, std::string_view close);

// The first positions of a fixed set of markers (up to 32) in a text, found
// in one pass over it: Find gives for each marker what Pos gives. The pass
// stops once every marker is found, so a line whose markers stand early is
// not read to its end.
class MarkerSet {
 public:
  explicit MarkerSet(std::initializer_list<std::string_view> markers);
  explicit MarkerSet(const std::vector<std::string_view>& markers);
  // `positions` receives one value per marker, in the markers' order.
  void Find(std::string_view text, std::int64_t* positions) const;

 private:
  struct Marker {
    std::string text;
    // The first (up to) eight bytes, compared as one word where the text
    // has eight bytes left.
    std::uint64_t head = 0;
    std::uint64_t head_mask = 0;
  };
  void Add(std::string_view marker);
  std::vector<Marker> markers_;
  std::uint32_t all_ = 0;                        // the non-empty markers
  std::array<std::uint32_t, 256> starting_{};    // markers that begin with a byte
  // Markers that may begin with a pair of bytes (a hashed filter; one-byte
  // markers are in every pair that starts with their byte).
  static std::size_t PairSlot(unsigned char first, unsigned char second) { return (first * 67u ^ second) & 1023u; }
  std::array<std::uint32_t, 1024> pairs_{};
  std::string first_bytes_;                      // the distinct first bytes
};

// The first `byte` in [from, to), or `to`. Short lines are the common
// case: a few sixteen-byte blocks are looked at inline before a library
// call.
inline const char* FindByte(const char* from, const char* to, char byte) {
  if (from >= to) return to;
  auto left = static_cast<std::size_t>(to - from);
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  for (int block = 0; block < 4 && left >= 16; ++block, from += 16, left -= 16) {
    const auto bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), wanted)));
    if (bits != 0) return from + __builtin_ctz(bits);
  }
#endif
  const void* at = std::memchr(from, byte, left);
  return at != nullptr ? static_cast<const char*>(at) : to;
}

// Where a few bytes stand in a short text, as one mask per byte: bit k of
// masks[i] is set when text[k] is bytes[i]. A short text is under
// kShortText bytes and may be read up to 15 bytes past its end, as a short
// line of NextLine may; bits past the text are clear. A caller that needs
// several bytes of one line looks at the line once instead of once a byte.
inline constexpr std::size_t kShortText = 64;

// The masks byte by byte: the fallback, and the rule the blocks must meet.
template <std::size_t N>
std::array<std::uint64_t, N> ShortTextByteMasksPlain(std::string_view text, const char (&bytes)[N]) {
  std::array<std::uint64_t, N> masks{};
  for (std::size_t k = 0; k < text.size(); ++k) {
    for (std::size_t i = 0; i < N; ++i) {
      if (text[k] == bytes[i]) masks[i] |= std::uint64_t{1} << k;
    }
  }
  return masks;
}

template <std::size_t N>
std::array<std::uint64_t, N> ShortTextByteMasks(std::string_view text, const char (&bytes)[N]) {
#if defined(__SSE2__)
  std::array<std::uint64_t, N> masks{};
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // The block's bytes that belong to the text. (Clearing the rest here
    // rather than in the masks at the end keeps them in registers.)
    const unsigned in_text = size - at >= 16 ? 0xFFFFu : (1u << (size - at)) - 1;
    for (std::size_t i = 0; i < N; ++i) {
      const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(bytes[i]))));
      masks[i] |= std::uint64_t{hits & in_text} << at;
    }
  }
  return masks;
#else
  return ShortTextByteMasksPlain(text, bytes);
#endif
}

// Position (from 1) of the lowest bit set, 0 for none: a mask's first byte
// as Pos gives it.
constexpr std::int64_t FirstBitPos(std::uint64_t mask) { return mask == 0 ? 0 : __builtin_ctzll(mask) + 1; }

// printf "%Ns" and "%-Ns": pad to at least `width` bytes, never cut.
void AppendPadLeft(std::string& out, std::string_view value, std::size_t width);
void AppendPadRight(std::string& out, std::string_view value, std::size_t width);

// A printf-style row format limited to what the tables use: literal bytes,
// "%%", and string items "%s", "%Ns", "%-Ns". Parsed once, applied per row.
class RowFormat {
 public:
  explicit RowFormat(std::string_view format);
  std::size_t ItemCount() const { return items_.size(); }
  // The formatted row; `values` must hold ItemCount() texts.
  std::string operator()(std::initializer_list<std::string_view> values) const;
  std::string operator()(const std::vector<std::string_view>& values) const;
  std::string Format(const std::string_view* values, std::size_t count) const;
  // The row appended to `out`.
  void Append(std::string& out, const std::string_view* values, std::size_t count) const;

 private:
  struct Item {
    std::string literal;  // printed before the value
    std::size_t width = 0;
    bool left = false;
  };
  std::vector<Item> items_;
  std::string tail_;
};

// The error box's rule: "." is added when the last byte sorts after ".".
std::string WithFullStop(std::string text);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit of either case; -1 for any other byte.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or more bytes, every one a digit.
constexpr bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// `text` without leading and trailing blanks, tabs, CR, LF, VT and FF.
std::string_view TrimBlanks(std::string_view text);

// `text` without leading and trailing blanks (byte 32 only), as numbers
// in cells are read.
inline std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace chanxref
