// SPDX-License-Identifier: MIT
// The Linux program's main routine: the application, its desktop entry's name and the main window.
#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("jpeg-to-pdf"));
  qtwindow::TForm1 Form1;
  Form1.show();
  return app.exec();
}
