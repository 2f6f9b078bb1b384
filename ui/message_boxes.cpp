#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowNoticeBox(const QString& sentence) { ShowBox(QMessageBox::NoIcon, sentence); }

void ShowErrorBox(const QString& text) { ShowBox(QMessageBox::Critical, text); }
