// chanxref: the window program. It takes no arguments of its own; Qt's
// standard ones (such as -platform) work as usual.

#include <QApplication>
#include <QIcon>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The same image as the desktop entry's icon.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/chanxref.png")));
  TForm1 form;
  form.show();
  return application.exec();
}
