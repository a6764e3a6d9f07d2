// SPDX-License-Identifier: MIT
// Not a test: shows the window, the open and save dialogs and a message box,
// and saves a picture of the screen at each, for a person to look at.
//   win32window_screenshots.exe FOLDER    (BMP files: window, open-dialog, ...)
// The open dialog opens in FOLDER\pictures, made here, with the preview of an
// EXIF-turned picture of four coloured quarters.
// Run it under an X server with a window manager; the pictures are of the
// whole screen.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <filesystem>
#include <future>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_run.h"
#include "dialog_script.h"
#include "jpeg_fixture.h"
#include "form1.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"

namespace win32window {

namespace {

std::wstring shotFolder;

// Saves the whole screen as a 24-bit BMP file named `name`.bmp.
void SaveScreen(const wchar_t* name) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<char> pixels(rowBytes * static_cast<size_t>(height));
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::ofstream out(std::filesystem::path(shotFolder) / (std::wstring(name) + L".bmp"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// Lets every window paint, then saves the screen.
void ShotAfterPainting(const wchar_t* name) {
  RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  MSG message;
  for (int round = 0; round < 50; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(20);  // the X server and the window manager draw in their own time
  }
  SaveScreen(name);
}

}  // namespace

// Shoots the window and its dialogs into the folder argv[1].
int TakeScreenshots(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  shotFolder = argv[1];
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  TForm1::RegisterWindowClass(GetModuleHandleW(nullptr));
  const std::filesystem::path pictures = std::filesystem::path(shotFolder) / L"pictures";
  std::filesystem::create_directories(pictures);
  testsupport::WriteFile(pictures / L"holiday-upright.jpg", QuartersJpeg(640, 480));
  testsupport::WriteFile(pictures / L"holiday-turned.jpg",
                         testsupport::WithExif(QuartersJpeg(640, 480), {.Orientation = 6}));
  testsupport::WriteFile(pictures / L"scan-0001.jpg", QuartersJpeg(200, 280, true, kBlue));
  SetCurrentDirectoryW(pictures.c_str());
  windowlogic::TConversionRunSeams runSeams;
  TForm1 form(false, &runSeams);
  form.Show(SW_SHOWNORMAL);
  SendMessageW(form.ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"C:\\pictures\\first.jpg"));
  SendMessageW(form.ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"C:\\pictures\\second.jpg"));
  EnableWindow(form.Button2, TRUE);
  EnableWindow(form.Button3, TRUE);
  ShotAfterPainting(L"window");

  TDialogScript script;
  script.Then([](HWND dialog) {
    SelectInFileView(dialog, L"holiday-turned.jpg", true);
    RunWaitingMessages();
    if (TPreviewPane* pane = PreviewPaneOf(dialog)) WaitForPreview(*pane);
    ShotAfterPainting(L"open-dialog");
    PressButton(dialog, IDCANCEL);
  });
  SendMessageW(form.Button1, BM_CLICK, 0, 0);
  script.Then([](HWND dialog) {
    ShotAfterPainting(L"save-dialog");
    PressButton(dialog, IDCANCEL);
  });
  SendMessageW(form.Button3, BM_CLICK, 0, 0);

  // A long conversion: held before it starts until its progress dialog is shot.
  std::promise<void> shot;
  std::shared_future<void> shotTaken = shot.get_future().share();
  runSeams.BeforeConverting = [shotTaken] { shotTaken.wait(); };
  runSeams.StartLongRunClock = [](std::function<void()> passed) { passed(); };
  script.Then([](HWND dialog) {
    TypeFileName(dialog, L"out.pdf");  // in the pictures folder, where the dialog opens
    PressButton(dialog, IDOK);
  });
  script.Then([&shot](HWND) {
    ShotAfterPainting(L"progress-dialog");
    shot.set_value();
  });
  script.Then([](HWND box) { PressButton(box, IDOK); });  // the outcome: the listed files do not exist
  SendMessageW(form.Button3, BM_CLICK, 0, 0);
  runSeams = {};

  script.Then([](HWND box) {
    ShotAfterPainting(L"message-box");
    PressButton(box, IDOK);
  });
  MessageBoxW(form.Handle(), L"\rSekil seciminde problem yarandi2.", L"Error", MB_OK | MB_ICONERROR);
  script.Then([](HWND box) {
    ShotAfterPainting(L"message-box-information");
    PressButton(box, IDOK);
  });
  MessageBoxW(form.Handle(), L"\rUgurla cevrildi !", L"Information", MB_OK | MB_ICONINFORMATION);
  CoUninitialize();
  return 0;
}

}  // namespace win32window

int wmain(int argc, wchar_t** argv) { return win32window::TakeScreenshots(argc, argv); }
