#pragma once
// The errors that escape readers and views. Everything else about bad input is
// not an error: readers take whatever stands between their markers.

#include <stdexcept>
#include <string>

namespace chanxref {

// What an error's text is made of, and so how to read its bytes: the
// system's own words are in the locale's encoding; a text that quotes the
// loaded files is in theirs, Windows-1252.
enum class TextEncoding { Locale, Windows1252 };

// Base of the errors that the window's error box and the CLI's error line show.
// Its text is kept whole: what() ends at the first NUL byte, and a sort key's
// text may hold any bytes.
class Error : public std::runtime_error {
 public:
  Error(const std::string& text, TextEncoding encoding)
      : std::runtime_error(text), text_(text), encoding_(encoding) {}
  const std::string& Text() const { return text_; }
  TextEncoding Encoding() const { return encoding_; }

 private:
  std::string text_;
  TextEncoding encoding_;
};

// A file that exists but cannot be opened or read; the text is the system's.
class IoError : public Error {
 public:
  explicit IoError(const std::string& text) : Error(text, TextEncoding::Locale) {}
  static IoError FromErrno(int error_number);
};

// A file recognised by its content that breaks its format (an XML guide that
// is not well-formed): "FILE: line L, column C: MESSAGE". The name is the
// file system's and the message the parser's, so the locale's encoding.
class FormatError : public Error {
 public:
  explicit FormatError(const std::string& text) : Error(text, TextEncoding::Locale) {}
};

// A sort key that is not an integer: "'%s' is not a valid integer value".
class ConvertError : public Error {
 public:
  explicit ConvertError(const std::string& text);
};

// The text of any exception that escapes a handler: the error's own text,
// "Out of memory" for an exhausted heap.
std::string ErrorText(const std::exception& error);
// The same with the error box's full stop.
std::string ErrorBoxText(const std::exception& error);
// The encoding of that text: the locale's for anything but an Error that
// says otherwise.
TextEncoding ErrorBoxEncoding(const std::exception& error);

}  // namespace chanxref
