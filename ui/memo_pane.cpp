#include "ui/memo_pane.h"

#include <QPlainTextEdit>

#include "ui/cp1252.h"
#include "ui/message_boxes.h"

void MemoPane::ClearPane() {
  pending_.clear();
  cleared_ = true;
  has_lines_ = false;
}

void MemoPane::AddLine(std::string line) {
  if (has_lines_) pending_ += QLatin1Char('\n');
  AppendDecoded(pending_, line);
  has_lines_ = true;
}

void MemoPane::ShowNotice(const std::string& sentence) {
  Flush();
  ShowNoticeBox(DecodeBytes(sentence));
}

void MemoPane::Flush() {
  if (cleared_) {
    memo_->setPlainText(pending_);
  } else if (has_lines_) {
    memo_->appendPlainText(pending_);
  }
  Discard();
}

void MemoPane::Discard() {
  pending_ = QString();
  cleared_ = false;
  has_lines_ = false;
}
