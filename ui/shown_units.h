#pragma once
// How the window shows a loaded byte: as one UTF-16 unit, without Qt.
//
// Loaded data is bytes in Windows-1252 (core/text/windows1252.h). Every byte
// shows as one visible character: control bytes become their Unicode
// control pictures (U+2400 + byte, U+2421 for DEL), so a NUL or a lone line
// feed can neither end a line in the pane nor vanish. Every unit lies in the
// Basic Multilingual Plane and none is a surrogate, so a byte is always one
// whole character.

#include <string_view>

char16_t ShownUnit(char byte);
// Writes the units of `bytes`, as many as there are bytes, from `out` on.
void WriteShown(std::string_view bytes, char16_t* out);
