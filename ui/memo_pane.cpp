/*
 * Collects a handler's lines in a buffer and hands them to the MemoView in one call: after
 * ClearPane the buffer replaces the widget's text, otherwise a non-empty buffer is appended.
 * ShowNotice flushes before its box opens.
 */
#include "ui/memo_pane.h"

#include <utility>

#include "ui/cp1252.h"
#include "ui/memo_view.h"
#include "ui/message_boxes.h"

void MemoPane::ClearPane() {
  pending_.clear();
  cleared_ = true;
}

void MemoPane::AddLine(std::string line) { pending_.push_back(std::move(line)); }

void MemoPane::ShowNotice(const std::string& sentence) {
  Flush();
  ShowNoticeBox(DecodeBytes(sentence));
}

void MemoPane::Flush() {
  if (cleared_) {
    memo_->SetLines(std::move(pending_));
  } else if (!pending_.empty()) {
    memo_->AppendLines(std::move(pending_));
  }
  Discard();
}

void MemoPane::Discard() {
  pending_ = {};
  cleared_ = false;
}
