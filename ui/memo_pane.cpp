#include "ui/memo_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "ui/cp1252.h"
#include "ui/message_boxes.h"

void MemoPane::ClearPane() {
  pending_.clear();
  cleared_ = true;
  lines_ = 0;
}

void MemoPane::AddLine(std::string line) {
  if (lines_ > 0) pending_ += lines_ % kLinesPerBlock == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
  AppendDecoded(pending_, line);
  ++lines_;
}

void MemoPane::ShowNotice(const std::string& sentence) {
  Flush();
  ShowNoticeBox(DecodeBytes(sentence));
}

void MemoPane::Flush() {
  if (!cleared_ && lines_ == 0) return;
  QTextDocument* document = memo_->document();
  const int first_new_block = cleared_ ? 0 : document->blockCount();
  if (cleared_) {
    memo_->setPlainText(pending_);
  } else {
    memo_->appendPlainText(pending_);
  }
  qsizetype left = lines_;
  for (QTextBlock block = document->findBlockByNumber(first_new_block); block.isValid() && left > 0;
       block = block.next()) {
    block.setLineCount(static_cast<int>(std::min<qsizetype>(left, kLinesPerBlock)));
    left -= kLinesPerBlock;
  }
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  QMetaObject::invokeMethod(layout, "documentSizeChanged", Qt::DirectConnection, Q_ARG(QSizeF, layout->documentSize()));
  Discard();
}

void MemoPane::Discard() {
  pending_ = QString();
  cleared_ = false;
  lines_ = 0;
}
