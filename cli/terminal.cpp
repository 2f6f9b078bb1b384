#include "cli/terminal.h"

#include <cstdlib>
#include <ostream>

#include "core/text/errors.h"
#include "core/text/windows1252.h"

namespace chanxref {

bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  std::string_view name;
  for (const char* variable : {lc_all, lc_ctype, lang}) {
    if (variable != nullptr && *variable != '\0') {
      name = variable;
      break;
    }
  }
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view charset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  // "UTF-8", "utf8", "Utf-8": glibc's names of it.
  std::string folded;
  for (const char c : charset) {
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded == "utf8";
}

bool LocaleIsUtf8() { return LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")); }

std::string InOutput(const MixedText& text, TextOutput encoding) {
  return encoding == TextOutput::Utf8 ? MixedToUtf8(text) : text.text;
}

void Messages::Say(const MixedText& message) { err_ << "chanxref-cli: " << InOutput(message, encoding_) << '\n'; }

void Messages::AboutFile(std::string_view name, std::string_view why) {
  MixedText line = MixedText::Verbatim(name);
  Say(line += ": " + std::string(why));
}

void Messages::Error(const std::exception& error, std::string_view name) {
  // The system's words are the locale's, as the file names are; a text that
  // quotes the loaded files is in theirs.
  const std::string text = ErrorText(error);
  MixedText line = name.empty() ? MixedText() : MixedText::Verbatim(std::string(name) + ": ");
  if (ErrorBoxEncoding(error) == TextEncoding::Windows1252) {
    line += text;
  } else {
    line.AddVerbatim(text);
  }
  Say(line);
}

void Messages::Usage(const UsageError& usage) {
  Say(usage.message);
  err_ << "Try 'chanxref-cli --help'.\n";
}

void Messages::Notice(const MixedText& sentence) { err_ << InOutput(sentence, encoding_) << '\n'; }

void CliPane::AddLineBytes(std::string_view line) {
  text_ += line;
  text_ += '\n';
  if (text_.size() >= kChunk) WriteText();
}

void CliPane::AddMixedLine(const MixedText& line) {
  if (encoding_ == TextOutput::Windows1252 || line.verbatim.empty()) return AddLineBytes(line.text);
  // The lines before it decode as they are; this one in its parts.
  WriteText();
  const std::string utf8 = MixedToUtf8(line) + '\n';
  out_.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
}

void CliPane::Flush(Messages& messages) {
  for (const MixedText& notice : notices_) messages.Notice(notice);
  if (notices_.empty()) WriteText();
}

void CliPane::WriteText() {
  // Each byte is one character, so a chunk decodes on its own.
  if (encoding_ == TextOutput::Utf8 && !IsAscii(text_)) text_ = Windows1252ToUtf8(text_);
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

}  // namespace chanxref
