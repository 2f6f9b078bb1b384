#pragma once
// The two modal boxes of the window: a notice (no icon) and the error box
// (stop icon). Both have one OK button, the application's name as caption
// and plain text, and are centred on the screen because they have no parent.

#include <QString>
#include <exception>

void ShowNoticeBox(const QString& sentence);
// The error box for an error that escaped a handler, its text read in the
// encoding the error names.
void ShowErrorBox(const std::exception& error);
