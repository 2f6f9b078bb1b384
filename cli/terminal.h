#pragma once
// What chanxref-cli writes, in the terminal's encoding: the views' lines on
// stdout, its messages and the views' notices on stderr. Under
// TextOutput::Utf8 the loaded texts' Windows-1252 bytes are decoded, one
// character per byte, so the columns of the text tables still line up; file
// names and the command line's own words stay the bytes they are
// (core/text/mixed_text.h). Under TextOutput::Windows1252 every byte goes
// out as it is.
//
// The full stop: a line that the program writes in its own name,
// "chanxref-cli: WHAT: WHY", is a phrase and ends without one, as the lines
// of the system's own tools do (an error's text as well, which the window's
// error box ends with one). The views' notices and the pointer to --help are
// sentences, and end with one.

#include <exception>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "core/loading/command_line.h"
#include "core/tables/text_pane.h"
#include "core/text/mixed_text.h"

namespace chanxref {

// Whether the locale named by these variables has the character set UTF-8:
// the first that is set and not empty of LC_ALL, LC_CTYPE and LANG names it,
// as POSIX orders them, by the character set in its name
// (language_TERRITORY.CHARSET@modifier), whether or not that locale is
// installed. Null stands for a variable that is not set.
bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang);

// A text in the output's encoding.
std::string InOutput(const MixedText& text, TextOutput encoding);

// chanxref-cli's lines on stderr.
class Messages {
 public:
  Messages(std::ostream& err, TextOutput encoding) : err_(err), encoding_(encoding) {}
  void SetEncoding(TextOutput encoding) { encoding_ = encoding; }

  // "chanxref-cli: MESSAGE".
  void Say(const MixedText& message);
  // "chanxref-cli: FILE: WHY": a file, as given, that failed to load.
  void AboutFile(std::string_view name, std::string_view why);
  // An error's line; `name` leads it unless the error's own text names the
  // file.
  void Error(const std::exception& error, std::string_view name = {});
  // The mistake and the pointer to --help.
  void Usage(const UsageError& usage);
  void Notice(const MixedText& sentence);

 private:
  std::ostream& err_;
  TextOutput encoding_;
};

// A pane that writes a view's lines to the output as they come, a chunk at a
// time, and its notices to the error stream. A view decides to refuse before
// its first line (ShowView), so a refusal still prints nothing; a view that
// fails half-way leaves the lines printed before the error, as a pane would.
class CliPane : public TextPane {
 public:
  CliPane(std::ostream& out, TextOutput encoding) : out_(out), encoding_(encoding) {}
  void ClearPane() override { text_.clear(); }
  void AddLine(std::string line) override { AddLineBytes(line); }
  void AddLineBytes(std::string_view line) override;
  void AddMixedLine(const MixedText& line) override;
  void ShowNotice(const std::string& sentence) override { notices_.emplace_back(sentence); }
  void ShowMixedNotice(const MixedText& sentence) override { notices_.push_back(sentence); }
  // Writes the notices, or, when there is none, the lines not yet written.
  void Flush(Messages& messages);
  bool Refused() const { return !notices_.empty(); }

 private:
  // Output goes in chunks: a large view is never held whole.
  static constexpr std::size_t kChunk = 1 << 20;
  void WriteText();
  std::ostream& out_;
  TextOutput encoding_;
  std::string text_;  // Windows-1252, until written
  std::vector<MixedText> notices_;
};

}  // namespace chanxref
