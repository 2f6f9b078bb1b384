/*
 * Builds the texts that error reports show. IoError takes the C library's message for an errno
 * value, and ConvertError quotes the rejected text. ErrorText and its box variants pick a text and
 * its encoding from the exception's dynamic type.
 */
#include "core/text/errors.h"

#include <cstring>
#include <new>

#include "core/text/text.h"

namespace chanxref {

IoError IoError::FromErrno(int error_number) { return IoError(std::strerror(error_number)); }

ConvertError::ConvertError(const std::string& text)
    : Error("'" + text + "' is not a valid integer value", TextEncoding::Windows1252) {}

std::string ErrorText(const std::exception& error) {
  // This is checked first, so an exhausted heap shows as "Out of memory" whatever what() holds.
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "Out of memory";
  if (const auto* own = dynamic_cast<const Error*>(&error)) return own->Text();
  return error.what();
}

std::string ErrorBoxText(const std::exception& error) { return WithFullStop(ErrorText(error)); }

TextEncoding ErrorBoxEncoding(const std::exception& error) {
  const auto* own = dynamic_cast<const Error*>(&error);
  return own != nullptr ? own->Encoding() : TextEncoding::Locale;
}

}  // namespace chanxref
