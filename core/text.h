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
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace chanxref {

// Position (from 1) of the first occurrence of `pattern` in `text`; 0 when it
// does not occur, and 0 for an empty pattern or an empty text.
std::int64_t Pos(std::string_view pattern, std::string_view text);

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

// `text` without leading and trailing blanks, tabs, CR, LF, VT and FF.
std::string_view TrimBlanks(std::string_view text);

// `text` without leading and trailing blanks (byte 32 only), as numbers
// in cells are read.
inline std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace chanxref
