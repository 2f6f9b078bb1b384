#pragma once
// Windows-1252, the code page of every loaded text: the code point of each
// byte, text from a UTF-8 source (the XML guide's parser) brought into it,
// and text taken out of it to UTF-8 (the machine formats; the window
// decodes through the same table). Bytes 0x00-0x7F and 0xA0-0xFF are the code points of the same
// numbers; 0x80-0x9F hold the page's typographic characters, and the five
// bytes the page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their
// own code points, as Windows itself converts them.

#include <array>
#include <string>
#include <string_view>

namespace chanxref {

// The code point of every byte, indexed by the byte.
const std::array<char32_t, 256>& Windows1252Table();

// Windows-1252 to UTF-8: every byte string decodes.
std::string Windows1252ToUtf8(std::string_view bytes);

// The byte of a code point, or '?' for a character the page lacks.
char Windows1252Byte(char32_t code);

// Appends `utf8` as Windows-1252 bytes: one byte per character, "?" for a
// character the page lacks and for each byte of an invalid sequence.
void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8);

}  // namespace chanxref
