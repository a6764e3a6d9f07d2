// SPDX-License-Identifier: MIT
// The program's only window: the list of JPEG files that become the pages, and
// the three commands that add pictures, delete an entry and convert the list.
#pragma once

#include <QWidget>

#include "windowlogic/run_states.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qtwindow {

class TOpenPictureDialog;
class TSaveDialog;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `runSeams`, when given, is where the tests step into each conversion run;
  // it must outlive the window.
  explicit TForm1(QWidget* parent = nullptr, const windowlogic::TConversionRunSeams* runSeams = nullptr);

  // The window's components, in the order they are declared and tabbed.
  QPushButton* Button1;
  QPushButton* Button2;
  TOpenPictureDialog* OpenPictureDialog1;
  QPushButton* Button3;
  TSaveDialog* SaveDialog1;
  QLabel* Label1;
  QListWidget* ListBox1;

 public slots:
  void Button1Click();  // add pictures
  void Button2Click();  // delete the selected entry
  void Button3Click();  // convert the list to PDF

 private:
  void UpdateButtons();

  const windowlogic::TConversionRunSeams* runSeams_;
};

}  // namespace qtwindow
