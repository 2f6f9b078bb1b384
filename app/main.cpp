// chanxref: the window program. It takes no arguments of its own; Qt's
// standard ones (such as -platform) work as usual.

#include <QApplication>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TForm1 form;
  form.show();
  return application.exec();
}
