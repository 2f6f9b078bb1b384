#pragma once
// The lineup's sort keys. The integer conversion accepts exactly: blanks
// (byte 32 only), then either an optional sign and decimal digits in the
// signed 32-bit range, or a hex prefix ($, x, X, 0x, 0X) and at most eight
// significant hex digits taken as a two's-complement pattern. Anything else
// throws ConvertError.

#include <cstdint>
#include <string_view>

namespace chanxref {

std::int32_t StrToInt(std::string_view text);
// The integer before the first "-"; the largest key when there is no "-".
std::int32_t DashKey(std::string_view text);
// The smaller of the integers before and after the first "&" (the whole
// text when there is none); the largest key for the empty text.
std::int32_t AmpersandKey(std::string_view text);

}  // namespace chanxref
