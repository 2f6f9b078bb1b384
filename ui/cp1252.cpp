#include "ui/cp1252.h"

#include <array>
#include <cwchar>

namespace {

// 0x80-0x9F; the five bytes that the code page leaves undefined keep their
// own code points.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> MakeTable() {
  std::array<char16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (byte < 0x20) {
      table[byte] = static_cast<char16_t>(0x2400 + byte);
    } else if (byte == 0x7F) {
      table[byte] = 0x2421;
    } else if (byte >= 0x80 && byte < 0xA0) {
      table[byte] = kHighControls[byte - 0x80];
    } else {
      table[byte] = static_cast<char16_t>(byte);
    }
  }
  return table;
}

constexpr std::array<char16_t, 256> kTable = MakeTable();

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
