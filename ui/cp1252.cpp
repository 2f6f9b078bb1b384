#include "ui/cp1252.h"

#include <array>
#include <cwchar>

#include "core/windows1252.h"

namespace {

// The code page's characters, with control bytes as their pictures. Every
// character of the page lies in the Basic Multilingual Plane.
std::array<char16_t, 256> MakeTable() {
  const std::array<char32_t, 256>& page = chanxref::Windows1252Table();
  std::array<char16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (byte < 0x20) {
      table[byte] = static_cast<char16_t>(0x2400 + byte);
    } else if (byte == 0x7F) {
      table[byte] = 0x2421;
    } else {
      table[byte] = static_cast<char16_t>(page[byte]);
    }
  }
  return table;
}

// Built at start-up from the core's table, which is a constant.
const std::array<char16_t, 256> kTable = MakeTable();

}  // namespace

QChar DecodeByte(char byte) { return QChar(kTable[static_cast<unsigned char>(byte)]); }

void AppendDecoded(QString& out, std::string_view bytes) {
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(bytes.size()));
  QChar* next = out.data() + start;
  for (const char byte : bytes) *next++ = QChar(kTable[static_cast<unsigned char>(byte)]);
}

QString DecodeBytes(std::string_view bytes) {
  QString text;
  AppendDecoded(text, bytes);
  return text;
}

QString DecodeLocaleBytes(std::string_view bytes) {
  QString text;
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < bytes.size()) {
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, bytes.data() + at, bytes.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      text += QChar(QChar::ReplacementCharacter);
      state = std::mbstate_t{};
      ++at;
    } else if (used == 0) {
      text += QChar(kTable[0]);
      ++at;
    } else {
      const char32_t code = static_cast<char32_t>(character);
      if (QChar::requiresSurrogates(code)) {
        text += QChar(QChar::highSurrogate(code));
        text += QChar(QChar::lowSurrogate(code));
      } else {
        text += QChar(static_cast<char16_t>(code));
      }
      at += used;
    }
  }
  return text;
}
