/*
 * Runs every box through one helper that shows a modal plain-text QMessageBox with one OK button
 * and the application's name as caption. The error box decodes the error's text with the locale or
 * with DecodeBytes, as the error's encoding names.
 */
#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <string>

#include "core/text/errors.h"
#include "ui/cp1252.h"

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowNoticeBox(const QString& sentence) { ShowBox(QMessageBox::NoIcon, sentence); }

void ShowErrorBox(const std::exception& error) {
  const std::string text = chanxref::ErrorBoxText(error);
  ShowBox(QMessageBox::Critical, chanxref::ErrorBoxEncoding(error) == chanxref::TextEncoding::Locale
                                     ? DecodeLocaleBytes(text)
                                     : DecodeBytes(text));
}
