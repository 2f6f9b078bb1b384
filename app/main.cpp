// chanxref: the window program. Qt's standard options (such as -platform)
// work as usual and are taken out first; the rest are the window's own
// (ui/window_args.h).

#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/Unit1.h"
#include "ui/window_args.h"

namespace {

// Where the window would have been shown, for the line that says there is
// no display.
std::string NoDisplay() {
  std::string tried;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    tried += (tried.empty() ? "cannot open " : ", ") + std::string(variable) + "=" + value;
  }
  if (tried.empty()) tried = "DISPLAY and WAYLAND_DISPLAY are unset";
  return "chanxref: no display (" + tried + "); chanxref-cli prints the same tables";
}

// While the application object starts, Qt's messages wait: when no platform
// can start, Qt ends with a fatal message after its warnings, and the
// program ends instead with one line and status 1. Otherwise they go on to
// Qt's own handler once the start is over.
struct HeldMessage {
  QtMsgType type;
  const char* category;
  QString text;
};
std::vector<HeldMessage> held_messages;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::cerr << NoDisplay() << std::endl;
    std::_Exit(1);
  }
  held_messages.push_back({type, context.category, text});
}

void ReleaseMessages(QtMessageHandler handler) {
  qInstallMessageHandler(handler);
  for (const HeldMessage& message : std::exchange(held_messages, {})) {
    handler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer without a display.
  WindowArgs args;
  if (const std::vector<std::string> given(argv + 1, argv + argc); chanxref::AskedFor(given) != chanxref::Asked::Run) {
    return ParseWindowArgs(given, args, std::cout, std::cerr).value_or(0);
  }
  const QtMessageHandler qt_handler = qInstallMessageHandler(HoldMessage);
  QApplication application(argc, argv);
  ReleaseMessages(qt_handler);
  if (const auto status = ParseWindowArgs(std::vector<std::string>(argv + 1, argv + argc), args, std::cout, std::cerr)) {
    return *status;
  }
  // The same image as the desktop entry's icon.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/chanxref.png")));
  TForm1 form(args);
  form.show();
  return application.exec();
}
