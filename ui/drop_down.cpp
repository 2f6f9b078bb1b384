#include "ui/drop_down.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/cp1252.h"

namespace {
QByteArray Bytes(const std::string& name) {
  return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
}
}  // namespace

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Inline completion would change the typed text; without a completer,
  // Enter too selects only an item of exactly the typed text.
  setCompleter(nullptr);
  connect(this, &QComboBox::activated, this, [this] {
    ShowBeginning();
    emit Change();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, &DropDown::TextEdited);
}

void DropDown::Cleared() {
  const QSignalBlocker blocker(this);
  clear();
  clearEditText();
}

void DropDown::Appended(const std::string& name) {
  const QSignalBlocker blocker(this);
  const int selected = currentIndex();
  const QString text = lineEdit()->text();
  addItem(DecodeBytes(name), Bytes(name));
  if (currentIndex() != selected) setCurrentIndex(selected);
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

void DropDown::Replaced(int position, const std::string& name) {
  const QSignalBlocker blocker(this);
  setItemText(position, DecodeBytes(name));
  setItemData(position, Bytes(name));
}

void DropDown::SelectFromCode(int position) {
  const QSignalBlocker blocker(this);
  setCurrentIndex(position >= 0 && position < count() ? position : -1);
  ShowBeginning();
}

// The field is narrower than some items; a chosen item shows how it begins
// ("Phy-Ove"), not how it ends ("-Override").
void DropDown::ShowBeginning() { lineEdit()->setCursorPosition(0); }

std::string DropDown::ItemBytes(int position) const {
  return itemData(position).toByteArray().toStdString();
}

void DropDown::TextEdited(const QString& text) {
  const int match = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (match != currentIndex()) {
    const QSignalBlocker blocker(this);
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(match);
    if (lineEdit()->text() != text) {
      lineEdit()->setText(text);
      lineEdit()->setCursorPosition(cursor);
    }
  }
  emit Change();
}
