// chanxref: the window program. Qt's standard options (such as -platform)
// work as usual and are taken out first; the rest are the window's own
// (ui/window_args.h).

#include <QApplication>
#include <QIcon>
#include <iostream>
#include <string>
#include <vector>

#include "ui/Unit1.h"
#include "ui/window_args.h"

int main(int argc, char** argv) {
  // --help and --version answer without a display.
  WindowArgs args;
  if (const std::vector<std::string> given(argv + 1, argv + argc); chanxref::AskedFor(given) != chanxref::Asked::Run) {
    return ParseWindowArgs(given, args, std::cout, std::cerr).value_or(0);
  }
  QApplication application(argc, argv);
  if (const auto status = ParseWindowArgs(std::vector<std::string>(argv + 1, argv + argc), args, std::cout, std::cerr)) {
    return *status;
  }
  // The same image as the desktop entry's icon.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/chanxref.png")));
  TForm1 form(args);
  form.show();
  return application.exec();
}
