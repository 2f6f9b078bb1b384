#pragma once
// The views' text pane bound to Memo1. Lines are collected while a handler
// runs and handed to the widget in one piece when it ends, or before a box
// appears, so a table of any length costs one document rebuild instead of
// one per line.
//
// A text document pays for every paragraph it holds, so the lines go in
// as paragraphs of up to kLinesPerBlock lines joined by line separators
// (each shows as a line of its own and copies as a line end). Each
// paragraph is told its line count at once, so the scroll bar spans every
// line before the paragraphs are laid out.

#include <QString>
#include <string>

#include "core/text_pane.h"

class QPlainTextEdit;

class MemoPane : public chanxref::TextPane {
 public:
  static constexpr int kLinesPerBlock = 64;

  explicit MemoPane(QPlainTextEdit* memo) : memo_(memo) {}

  void ClearPane() override;
  void AddLine(std::string line) override;
  void ShowNotice(const std::string& sentence) override;

  // Shows what the handler has written so far.
  void Flush();
  // Drops what the handler has written (when even showing it fails).
  void Discard();

 private:
  QPlainTextEdit* memo_;
  QString pending_;       // the lines, as paragraphs
  bool cleared_ = false;  // the widget's text is to be replaced, not extended
  qsizetype lines_ = 0;   // lines in pending_
};
