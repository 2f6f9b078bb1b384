#pragma once
// The only contact between a view and whatever shows it: the window binds
// these to its text pane and message box, the CLI to stdout and stderr.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/mixed_text.h"

namespace chanxref {

class TextPane {
 public:
  virtual ~TextPane() = default;
  virtual void ClearPane() = 0;
  virtual void AddLine(std::string line) = 0;
  // The same line as bytes the caller keeps (a printer reusing one buffer
  // for its rows): a pane that copies the bytes anyway takes them without
  // a string made for each line.
  virtual void AddLineBytes(std::string_view line) { AddLine(std::string(line)); }
  // A one-sentence message; returns when the user has seen it.
  virtual void ShowNotice(const std::string& sentence) = 0;
  // A line, or a notice, that quotes file names (core/text/mixed_text.h): a
  // pane that shows the loaded texts decoded shows the names' bytes as they
  // are. Any other pane takes the bytes.
  virtual void AddMixedLine(const MixedText& line) { AddLine(line.text); }
  virtual void ShowMixedNotice(const MixedText& sentence) { ShowNotice(sentence.text); }
};

// A pane that keeps its lines and notices in memory.
class LinesPane : public TextPane {
 public:
  void ClearPane() override { lines.clear(); }
  void AddLine(std::string line) override { lines.push_back(std::move(line)); }
  void ShowNotice(const std::string& sentence) override { notices.push_back(sentence); }
  // The pane's lines, each followed by "\n".
  std::string Text() const;

  std::vector<std::string> lines;
  std::vector<std::string> notices;
};

}  // namespace chanxref
