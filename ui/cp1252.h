#pragma once
// How the window reads bytes as text.
//
// Loaded data is bytes in Windows-1252. The window shows every byte as one
// visible character: control bytes become their Unicode control pictures
// (U+2400 + byte, U+2421 for DEL), so a NUL or a lone line feed can neither
// end a line in the pane nor vanish.
//
// The system's own texts (its error messages) are in the encoding of the
// process's locale, which may be any multibyte encoding; a byte that is no
// character there shows as U+FFFD.

#include <QString>
#include <string_view>

QChar DecodeByte(char byte);
QString DecodeBytes(std::string_view bytes);
void AppendDecoded(QString& out, std::string_view bytes);
QString DecodeLocaleBytes(std::string_view bytes);
