#pragma once
// The views' text pane bound to Memo1. Lines are collected while a handler
// runs and handed to the widget in one piece when it ends, or before a box
// appears, so a table of any length costs one hand-over instead of one per
// line. The lines' bytes move into the widget as they are: it decodes only
// what it shows.

#include <string>
#include <vector>

#include "core/tables/text_pane.h"

class MemoView;

class MemoPane : public chanxref::TextPane {
 public:
  explicit MemoPane(MemoView* memo) : memo_(memo) {}

  void ClearPane() override;
  void AddLine(std::string line) override;
  void ShowNotice(const std::string& sentence) override;

  // Shows what the handler has written so far.
  void Flush();
  // Drops what the handler has written (when even showing it fails).
  void Discard();

 private:
  MemoView* memo_;
  std::vector<std::string> pending_;
  bool cleared_ = false;  // the widget's text is to be replaced, not extended
};
