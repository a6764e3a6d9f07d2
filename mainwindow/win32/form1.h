// SPDX-License-Identifier: MIT
// The program's only window on Windows: the list of JPEG files that become the
// pages, and the three commands that add pictures, delete an entry and convert
// the list. A C++ object around the window handle; controls are child windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "conversion_run.h"
#include "gdi_font.h"
#include "open_picture_dialog.h"
#include "save_dialog.h"

namespace win32window {

class TForm1 {
 public:
  // Creates the window, hidden, centred on its screen at that screen's DPI.
  // The program's main window ends the message loop when it is closed.
  // `runSeams`, when given, is where the tests step into each conversion run;
  // it must outlive the window.
  explicit TForm1(bool endsProgramWhenClosed = true, const windowlogic::TConversionRunSeams* runSeams = nullptr);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Registers the window class; once per program, before the first TForm1.
  static void RegisterWindowClass(HINSTANCE instance);

  HWND Handle() const { return handle_; }
  // Shows the window as the program's main window.
  void Show(int showCommand);
  // Lets the window take a keyboard message as a dialog does (Tab, Enter,
  // Space, arrows); true when it was taken. The message loop asks first.
  bool TakeDialogKey(MSG* message) { return IsDialogMessageW(handle_, message) != FALSE; }

  // The window's components, in the order they are declared and tabbed.
  HWND Button1 = nullptr;
  HWND Button2 = nullptr;
  TOpenPictureDialog OpenPictureDialog1;
  HWND Button3 = nullptr;
  TSaveDialog SaveDialog1;
  HWND Label1 = nullptr;
  HWND ListBox1 = nullptr;

  void Button1Click();  // add pictures
  void Button2Click();  // delete the selected entry
  void Button3Click();  // convert the list to PDF

  // The listed paths, in list order.
  std::vector<std::wstring> ListedPaths() const;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void HandleCommand(int id, int notification);
  void CreateControls();
  // Puts every control in place and gives it its font at `dpi` dots per inch.
  void LayOut(UINT dpi);
  void UpdateButtons();
  // Gives the keyboard back to the control that had it before the window
  // lost it to a dialog, else to the first one that takes it.
  void RestoreFocus();

  const bool endsProgramWhenClosed_;
  const windowlogic::TConversionRunSeams* runSeams_;
  TConversionRun* running_ = nullptr;  // the conversion under way, if any
  HWND handle_ = nullptr;
  HWND lastFocus_ = nullptr;  // the control with the keyboard when the window last lost it
  TGdiFont windowFont_;
  TGdiFont labelFont_;
};

}  // namespace win32window
