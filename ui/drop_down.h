#pragma once
// A drop-down list with an edit field that behaves as the window's lists
// must:
// - a typed text never becomes an item;
// - items are added, replaced and removed only from code, with the change
//   signals blocked, and adding an item never selects it;
// - Change is sent when the user picks an item and when the user edits the
//   text; after an edit the selected position is that of the first item
//   whose text equals the typed text exactly, else -1;
// - an item chosen from the list or by code shows its beginning.
// It follows a NameList when set as the list's observer. Each item keeps the
// bytes it was made from, since the shown text is only their decoding.

#include <QComboBox>
#include <string>

#include "core/text/name_list.h"

class DropDown : public QComboBox, public chanxref::NameListObserver {
  Q_OBJECT

 public:
  explicit DropDown(QWidget* parent);

  void Cleared() override;
  void Appended(const std::string& name) override;
  void Replaced(int position, const std::string& name) override;

  // Selects `position`, or nothing when no item has it; sends nothing.
  void SelectFromCode(int position);
  // The bytes of the item at `position`.
  std::string ItemBytes(int position) const;

 signals:
  void Change();

 private:
  void TextEdited(const QString& text);
  void ShowBeginning();
};
