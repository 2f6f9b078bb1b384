#pragma once
// How the window reads bytes as text.
//
// Loaded data is bytes in Windows-1252, each shown as one visible character
// (ui/shown_units.h).
//
// The system's own texts (its error messages) are in the encoding of the
// process's locale, which may be any multibyte encoding; a byte that is no
// character there shows as U+FFFD.

//
// File names are in the file system's encoding (Qt's decodeName).

#include <QString>
#include <string_view>

#include "core/text/mixed_text.h"

QString DecodeBytes(std::string_view bytes);
QString DecodeLocaleBytes(std::string_view bytes);
// Loaded texts as Windows-1252, the verbatim spans (file names) as names.
QString DecodeMixed(const chanxref::MixedText& text);
