#pragma once
// The two modal boxes of the window: a notice (no icon) and the error box
// (stop icon). Both have one OK button, the application's name as caption
// and plain text, and are centred on the screen because they have no parent.

#include <QString>

void ShowNoticeBox(const QString& sentence);
void ShowErrorBox(const QString& text);
