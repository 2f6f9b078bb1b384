/*
 * Turns bytes into QStrings in three ways: loaded data as one unit per byte, locale text through
 * mbrtowc, and mixed texts, whose verbatim spans decode as file names and whose other bytes decode
 * as loaded data.
 */
#include "ui/cp1252.h"

#include <QByteArray>
#include <QFile>
#include <cwchar>

#include "ui/shown_units.h"

QString DecodeBytes(std::string_view bytes) {
  // The string gets one UTF-16 unit per byte, and WriteShown fills them, so the result's length
  // equals the byte count.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  WriteShown(bytes, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

QString DecodeLocaleBytes(std::string_view bytes) {
  QString text;
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < bytes.size()) {
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, bytes.data() + at, bytes.size() - at, &state);
    // An invalid or incomplete sequence becomes U+FFFD for its first byte only. The state is reset
    // because it is unspecified after an error, and decoding resumes at the next byte.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      text += QChar(QChar::ReplacementCharacter);
      state = std::mbstate_t{};
      ++at;
    } else if (used == 0) {
      text += QChar(ShownUnit(0));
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

QString DecodeMixed(const chanxref::MixedText& text) {
  const std::string_view bytes = text.text;
  QString decoded;
  std::size_t at = 0;
  for (const chanxref::TextSpan& span : text.verbatim) {
    decoded += DecodeBytes(bytes.substr(at, span.start - at));
    decoded += QFile::decodeName(QByteArray(bytes.data() + span.start, static_cast<qsizetype>(span.size)));
    at = span.start + span.size;
  }
  return decoded + DecodeBytes(bytes.substr(at));
}
