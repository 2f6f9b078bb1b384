/*
 * Converts between Windows-1252 bytes and Unicode. A 256-entry table gives each byte's code point,
 * and AppendUtf8 encodes it; Windows1252ToUtf8 applies both and copies ASCII runs whole.
 * AppendUtf8AsWindows1252 goes back and writes '?' for malformed or unmappable input. Utf8Check
 * judges pieces fed in turn, and Utf16Decoder carries a split unit or pair over to the next piece.
 */
#include "core/text/windows1252.h"

#include <cstdint>
#include <cstring>

namespace chanxref {
namespace {

// Code points for bytes 0x80-0x9F in order, indexed by byte minus 0x80.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char32_t, 256> MakeTable() {
  std::array<char32_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
  }
  return table;
}

constexpr std::array<char32_t, 256> kTable = MakeTable();

}  // namespace

const std::array<char32_t, 256>& Windows1252Table() { return kTable; }

// A code point of 0xE9 takes two bytes: 0xC0|3 and 0x80|0x29, giving C3 A9.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The input size is the least the output can be, since each byte yields one to three bytes.
std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    // ASCII, which the files' texts mostly are, is the same in both: a run
    // of it is appended whole, the bytes tested eight at a time.
    std::size_t ascii = at;
    // The word loop stops at the first word with a high bit set. The byte loop then walks past any
    // ASCII at that word's start.
    for (std::uint64_t word = 0; ascii + 8 <= bytes.size(); ascii += 8) {
      std::memcpy(&word, bytes.data() + ascii, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    out.append(bytes.data() + at, ascii - at);
    if (ascii == bytes.size()) break;
    AppendUtf8(out, kTable[static_cast<unsigned char>(bytes[ascii])]);
    at = ascii + 1;
  }
  return out;
}

bool IsAscii(std::string_view bytes) {
  // Four words at a time: the bytes' high bits or'ed together.
  std::size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes.data() + at, 32);
    if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) != 0) return false;
  }
  for (; at < bytes.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) >= 0x80) return false;
  }
  return true;
}

// A code point in 0x80-0x9F yields a byte only when kHigh holds it. Any other code point gives
// '?'.
char Windows1252Byte(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (unsigned i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == code) return static_cast<char>(0x80 + i);
  }
  return '?';
}

void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      // Runs of ASCII, the bulk of any guide, are copied as they are.
      const auto* run = p;
      while (p < end && *p < 0x80) ++p;
      out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // The lead fixes the length and the payload bits. least is the smallest code point that length
    // may carry, so overlong forms fail below. Leads 0x80-0xC1 and 0xF5-0xFF leave the length at
    // 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07, least = 0x10000;
    }
    bool valid = length > 0 && static_cast<std::size_t>(end - p) >= length;
    for (std::size_t i = 1; valid && i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        valid = false;
      } else {
        code = (code << 6) | (p[i] & 0x3F);
      }
    }
    // A bad sequence costs one '?' and one byte, so the following bytes are read afresh: C3 41
    // gives '?' then 'A'.
    if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out += '?';
      ++p;
      continue;
    }
    out += Windows1252Byte(code);
    p += length;
  }
}

// State persists across calls, so a sequence may be split between pieces. pending_ counts the
// continuation bytes still due. An ASCII byte inside a sequence fails the range check.
void Utf8Check::Feed(std::string_view piece) {
  for (const char c : piece) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && pending_ == 0) continue;
    non_ascii_ = true;
    if (!valid_) return;
    if (pending_ > 0) {
      if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
      }
      --pending_;
      // Only the first continuation byte gets the narrowed range. So E0 A0 80 passes, while E0 80
      // 80 fails at its second byte.
      low_ = 0x80, high_ = 0xBF;
      continue;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      pending_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      pending_ = 2;
      if (byte == 0xE0) low_ = 0xA0;   // overlong
      if (byte == 0xED) high_ = 0x9F;  // surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      pending_ = 3;
      if (byte == 0xF0) low_ = 0x90;   // overlong
      if (byte == 0xF4) high_ = 0x8F;  // past U+10FFFF
    } else {
      valid_ = false;
      return;
    }
  }
}

// left_ holds undecoded bytes from earlier calls ahead of the new piece. Whatever stays undecoded
// is kept for the next call.
void Utf16Decoder::Decode(std::string_view bytes, bool last, std::string& out) {
  constexpr char32_t kReplacement = 0xFFFD;
  left_.append(bytes);
  const std::size_t size = left_.size();
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(left_[i]), b = static_cast<unsigned char>(left_[i + 1]);
    return static_cast<char32_t>(big_endian_ ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t at = 0;
  while (at + 2 <= size) {
    const char32_t first = unit(at);
    if (first >= 0xD800 && first <= 0xDBFF) {
      // A high surrogate waits for its partner in the next piece, unless this is the last piece.
      if (at + 4 > size && !last) break;
      const char32_t second = at + 4 <= size ? unit(at + 2) : 0;
      // D83D then DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired high surrogate becomes
      // U+FFFD, and the unit after it is decoded on its own.
      if (second >= 0xDC00 && second <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        at += 4;
        continue;
      }
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, first >= 0xDC00 && first <= 0xDFFF ? kReplacement : first);
    }
    at += 2;
  }
  // On the last piece, an odd trailing byte becomes one U+FFFD.
  if (last && at < size) {
    AppendUtf8(out, kReplacement);
    at = size;
  }
  left_.erase(0, at);
}

}  // namespace chanxref
