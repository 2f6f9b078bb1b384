#pragma once
// Java's properties escapes, in which Sage saves Sage.properties: a
// backslash before "#", "!", "=", ":", a blank or a backslash stands for that
// character; "\t", "\n", "\r" and "\f" for tab, line feed, carriage return and
// form feed; "\uXXXX" (four hex digits of either case) for the UTF-16 code
// unit XXXX. Decoded text is Windows-1252 like every loaded text: a
// character the page lacks becomes "?", and so does a surrogate pair, one
// "?" for the pair. Bytes that are no escape stay as they are: "\u" without
// four hex digits after it, and a lone backslash at the end.

#include <string>
#include <string_view>

namespace chanxref {

// Where a line's key ends: at its first "=" that no backslash escapes (Sage
// writes a "=" of a key as "\="); npos when the line has none.
std::size_t PropertyKeyEnd(std::string_view line);

// The text with its escapes decoded.
std::string DecodePropertyText(std::string_view text);

// `text` itself when it holds no backslash (nothing to decode, nothing
// copied), else its decoding, kept in `storage`.
std::string_view DecodedPropertyText(std::string_view text, std::string& storage);

// Windows-1252 text as Sage writes a key (`key` true) or a value: a blank
// (in a key, and at the start of a value), "#", "!", "=", ":" and "\"
// escaped, tab, line feed, carriage return and form feed as "\t", "\n",
// "\r", "\f", and every character outside 0x20-0x7E as "\uXXXX" in upper
// case. DecodePropertyText gives the text back.
std::string EncodePropertyText(std::string_view text, bool key);

}  // namespace chanxref
