#pragma once
// The errors that escape readers and views. Everything else about bad input is
// not an error: readers take whatever stands between their markers.

#include <stdexcept>
#include <string>

namespace chanxref {

// Base of the errors that the window's error box and the CLI's error line show.
// Its text is kept whole: what() ends at the first NUL byte, and a sort key's
// text may hold any bytes.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& text) : std::runtime_error(text), text_(text) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A file that exists but cannot be opened or read; the text is the system's.
class IoError : public Error {
 public:
  using Error::Error;
  static IoError FromErrno(int error_number);
};

// A sort key that is not an integer: "'%s' is not a valid integer value".
class ConvertError : public Error {
 public:
  explicit ConvertError(const std::string& text);
};

// The text shown for any exception that escapes a handler: the error's own
// text, "Out of memory" for an exhausted heap, with the error box's full stop.
std::string ErrorBoxText(const std::exception& error);

}  // namespace chanxref
