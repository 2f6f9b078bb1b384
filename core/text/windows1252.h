#pragma once
// Windows-1252, the code page of every loaded text: the code point of each
// byte, text from a UTF-8 source (the XML guide's parser, a scan log)
// brought into it, and text taken out of it to UTF-8 (the machine formats;
// the window decodes through the same table). Also the checks and decoding
// of the Unicode forms that the files users make today come in. Bytes 0x00-0x7F and 0xA0-0xFF are the code points of the same
// numbers; 0x80-0x9F hold the page's typographic characters, and the five
// bytes the page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their
// own code points, as Windows itself converts them.

#include <array>
#include <string>
#include <string_view>

namespace chanxref {

// The code point of every byte, indexed by the byte.
const std::array<char32_t, 256>& Windows1252Table();

// Appends the UTF-8 form of a code point up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t code);

// Windows-1252 to UTF-8: every byte string decodes.
std::string Windows1252ToUtf8(std::string_view bytes);
// Whether every byte is below 0x80: ASCII, which both encode alike.
bool IsAscii(std::string_view bytes);

// The byte of a code point, or '?' for a character the page lacks.
char Windows1252Byte(char32_t code);

// Appends `utf8` as Windows-1252 bytes: one byte per character, "?" for a
// character the page lacks and for each byte of an invalid sequence.
void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8);

// Whether a text given piece by piece is valid UTF-8, by the rules the
// conversion above applies: no overlong form, no surrogate, nothing past
// U+10FFFF, and no sequence cut at the end. A sequence may be split between
// pieces.
class Utf8Check {
 public:
  void Feed(std::string_view piece);
  // After the last piece.
  bool Valid() const { return valid_ && pending_ == 0; }
  // Whether any byte was above 0x7F.
  bool SawNonAscii() const { return non_ascii_; }

 private:
  bool valid_ = true;
  bool non_ascii_ = false;
  int pending_ = 0;  // continuation bytes still owed
  // The range of the next continuation byte, narrower right after a lead
  // byte that allows only part of the range.
  unsigned char low_ = 0x80, high_ = 0xBF;
};

// UTF-16 bytes to UTF-8, a piece at a time: a surrogate pair or a code unit
// split between pieces waits for the next piece. A lone surrogate, and an
// odd byte at the end, decode to U+FFFD.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool big_endian) : big_endian_(big_endian) {}
  // Appends to `out` what it can of the bytes left over and `bytes`; after
  // the last piece (`last`) nothing is left over.
  void Decode(std::string_view bytes, bool last, std::string& out);

 private:
  bool big_endian_;
  std::string left_;
};

}  // namespace chanxref
