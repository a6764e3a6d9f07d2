// SPDX-License-Identifier: MIT
// The window on Windows driven as a user drives it: clicks on its buttons, the
// real open and save dialogs and message boxes, the buttons' states after
// every step, and the documents it writes.
#include <windows.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_script.h"
#include "form1.h"
#include "resource_ids.h"
#include "testsupport/files.h"
#include "testsupport/gate.h"
#include "testsupport/temp_folder.h"
#include "testsupport/test_data.h"

namespace win32window {

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::TGate;
using testsupport::WriteFile;

struct TButtons {
  bool button1, button2, button3;
};

TButtons ButtonsOf(const TForm1& form) {
  return {IsWindowEnabled(form.Button1) != FALSE, IsWindowEnabled(form.Button2) != FALSE,
          IsWindowEnabled(form.Button3) != FALSE};
}

#define EXPECT_BUTTONS(form, b1, b2, b3)        \
  do {                                          \
    const TButtons states = ButtonsOf(form);    \
    EXPECT_EQ(states.button1, b1) << "Button1"; \
    EXPECT_EQ(states.button2, b2) << "Button2"; \
    EXPECT_EQ(states.button3, b3) << "Button3"; \
  } while (false)

// What a message box showed.
struct TSeenBox {
  std::wstring caption;
  std::wstring text;
};

// A step that reads a message box and presses `button` on it.
TDialogScript::TStep ReadBoxAndPress(TSeenBox& seen, int button) {
  return [&seen, button](HWND box) {
    seen.caption = WindowText(box);
    seen.text = MessageBoxText(box);
    PressButton(box, button);
  };
}

// A step that types `name` into a file dialog and confirms it.
TDialogScript::TStep TypeAndConfirm(std::wstring name, std::wstring* seenName = nullptr,
                                    std::wstring* seenTitle = nullptr) {
  return [name, seenName, seenTitle](HWND dialog) {
    if (seenName) *seenName = FileNameBoxText(dialog);
    if (seenTitle) *seenTitle = WindowText(dialog);
    TypeFileName(dialog, name);
    PressButton(dialog, IDOK);
  };
}

TDialogScript::TStep Cancel() {
  return [](HWND dialog) { PressButton(dialog, IDCANCEL); };
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

class Form1Test : public testing::Test {
 protected:
  Form1Test() : form(false, &runSeams) {
    for (const char* name : {"baseline-420.jpg", "progressive-comment.jpg", "cmyk-adobe.jpg"})
      fs::copy_file(testsupport::TestData(name), folder.Path() / name);
    // The open dialog starts in the current folder until it has a pick to remember.
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    SetCurrentDirectoryW(folder.Path().c_str());
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    // Every run counts as short: the progress dialog has tests of its own.
    runSeams.StartLongRunClock = [](std::function<void()>) {};
  }
  ~Form1Test() override { SetCurrentDirectoryW(previousFolder); }
  std::wstring InFolder(const wchar_t* name) const { return (folder.Path() / name).wstring(); }

  testsupport::TTempDir folder;
  wchar_t previousFolder[MAX_PATH] = {};
  // The conversion run's seams, read as each run starts.
  windowlogic::TConversionRunSeams runSeams;
  TForm1 form;
};

TEST_F(Form1Test, StartsEmptyWithOnlyTheAddButtonEnabled) {
  EXPECT_EQ(WindowText(form.Handle()), L"Convert JPEG to PDF");
  EXPECT_EQ(WindowText(form.Button1), L"Sekil ac");
  EXPECT_EQ(WindowText(form.Button2), L"Sil");
  EXPECT_EQ(WindowText(form.Button3), L"PDF formatina cevir");
  EXPECT_TRUE(form.ListedPaths().empty());
  EXPECT_BUTTONS(form, true, false, false);
}

TEST_F(Form1Test, AddsTypedNamesAndMultiSelectionsInOrderRemembersTheFirstPathAndLetsCancelChangeNothing) {
  TDialogScript script;
  std::wstring title, secondStartName;
  script.Then(TypeAndConfirm(InFolder(L"baseline-420.jpg"), nullptr, &title));
  Click(form.Button1);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form.ListedPaths(), std::vector<std::wstring>{InFolder(L"baseline-420.jpg")});
  EXPECT_BUTTONS(form, true, true, true);

  // The dialog opens again in the folder of the first path picked last time,
  // so names typed alone are taken there, in the order typed.
  script.Then(TypeAndConfirm(L"\"cmyk-adobe.jpg\" \"progressive-comment.jpg\"", &secondStartName));
  Click(form.Button1);
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(secondStartName.find(L"baseline-420.jpg"), std::wstring::npos) << secondStartName;
  const std::vector<std::wstring> afterTwo = {InFolder(L"baseline-420.jpg"), InFolder(L"cmyk-adobe.jpg"),
                                              InFolder(L"progressive-comment.jpg")};
  EXPECT_EQ(form.ListedPaths(), afterTwo);

  // A cancel changes nothing and leaves the buttons as they were.
  script.Then(Cancel());
  Click(form.Button1);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form.ListedPaths(), afterTwo);
  EXPECT_BUTTONS(form, true, true, true);

  // A name typed by hand is listed even when no such file exists; the same
  // picture twice is listed twice.
  script.Then(TypeAndConfirm(InFolder(L"missing.jpg")));
  Click(form.Button1);
  script.Then(TypeAndConfirm(InFolder(L"baseline-420.jpg")));
  Click(form.Button1);
  EXPECT_TRUE(script.Finished());
  const std::vector<std::wstring> listed = form.ListedPaths();
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[3], InFolder(L"missing.jpg"));
  EXPECT_EQ(listed[4], InFolder(L"baseline-420.jpg"));
}

TEST_F(Form1Test, CancelOnAnEmptyListKeepsDeleteAndConvertDisabled) {
  TDialogScript script;
  script.Then(Cancel());
  Click(form.Button1);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(form.ListedPaths().empty());
  EXPECT_BUTTONS(form, true, false, false);
}

TEST_F(Form1Test, DeleteRemovesOnlyTheSelectedEntryAndTheLastOneDisablesTheButtons) {
  TDialogScript script;
  script.Then(TypeAndConfirm(L"\"baseline-420.jpg\" \"cmyk-adobe.jpg\""));
  Click(form.Button1);
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(form.ListedPaths().size(), 2u);

  // Nothing selected: nothing changes.
  SendMessageW(form.ListBox1, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  Click(form.Button2);
  EXPECT_EQ(form.ListedPaths().size(), 2u);
  EXPECT_BUTTONS(form, true, true, true);

  SendMessageW(form.ListBox1, LB_SETCURSEL, 0, 0);
  Click(form.Button2);
  EXPECT_EQ(form.ListedPaths(), std::vector<std::wstring>{InFolder(L"cmyk-adobe.jpg")});
  EXPECT_BUTTONS(form, true, true, true);

  SendMessageW(form.ListBox1, LB_SETCURSEL, 0, 0);
  Click(form.Button2);
  EXPECT_TRUE(form.ListedPaths().empty());
  EXPECT_BUTTONS(form, true, false, false);
}

TEST_F(Form1Test, ConvertsThroughTheSaveDialogAsksBeforeOverwritingAndTellsTheOutcome) {
  TDialogScript script;
  script.Then(TypeAndConfirm(L"\"baseline-420.jpg\" \"cmyk-adobe.jpg\""));
  Click(form.Button1);
  ASSERT_TRUE(script.Finished());

  // A name without extension gets ".PDF".
  TSeenBox outcome;
  std::wstring saveTitle;
  script.Then(TypeAndConfirm(InFolder(L"first"), nullptr, &saveTitle)).Then(ReadBoxAndPress(outcome, IDOK));
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(outcome.caption, L"Information");
  EXPECT_EQ(outcome.text, L"\rUgurla cevrildi !");
  EXPECT_EQ(ReadFile(InFolder(L"first.PDF")).substr(0, 8), "%PDF-1.2");
  EXPECT_BUTTONS(form, true, true, true);

  // An existing file: the dialog asks first; after "Yes" it is replaced.
  const fs::path existing = InFolder(L"existing.pdf");
  WriteFile(existing, "old content");
  TSeenBox question, replaced;
  std::wstring rememberedName;
  script.Then(TypeAndConfirm(existing.wstring(), &rememberedName))
      .Then(ReadBoxAndPress(question, IDYES))
      .Then(ReadBoxAndPress(replaced, IDOK));
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  // The dialog opens with the last output's name (its extension's case is the dialog's own).
  EXPECT_NE(CharLowerW(rememberedName.data()) ? rememberedName.find(L"first.pdf") : 0, std::wstring::npos)
      << rememberedName;
  EXPECT_FALSE(question.text.empty());
  EXPECT_EQ(replaced.text, L"\rUgurla cevrildi !");
  EXPECT_EQ(ReadFile(existing).substr(0, 8), "%PDF-1.2");
}

TEST_F(Form1Test, AnUnusableEntryShowsItsPositionAndLeavesTheExistingFileAlone) {
  TDialogScript script;
  script.Then(TypeAndConfirm(L"\"baseline-420.jpg\" \"missing.jpg\""));
  Click(form.Button1);
  ASSERT_TRUE(script.Finished());
  ASSERT_EQ(form.ListedPaths().size(), 2u);

  const fs::path existing = InFolder(L"existing.pdf");
  WriteFile(existing, "old content");
  TSeenBox question, outcome;
  script.Then(TypeAndConfirm(existing.wstring()))
      .Then(ReadBoxAndPress(question, IDYES))
      .Then(ReadBoxAndPress(outcome, IDOK));
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(outcome.caption, L"Error");
  EXPECT_EQ(outcome.text, L"\rSekil seciminde problem yarandi1.");
  EXPECT_EQ(ReadFile(existing), "old content");
  EXPECT_EQ(form.ListedPaths().size(), 2u);
  EXPECT_BUTTONS(form, true, true, true);
}

TEST_F(Form1Test, CancellingTheSaveDialogConvertsNothing) {
  TDialogScript script;
  script.Then(TypeAndConfirm(InFolder(L"baseline-420.jpg")));
  Click(form.Button1);
  script.Then(Cancel());
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
  EXPECT_BUTTONS(form, true, true, true);
}

// Sends a key press to the focused control through the window's message
// handling, as the program's message loop does.
void PressKey(TForm1& form, WPARAM key) {
  const HWND focused = GetFocus();
  PostMessageW(focused, WM_KEYDOWN, key, 0);
  PostMessageW(focused, WM_KEYUP, key, 0xC0000001);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (form.TakeDialogKey(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

TEST_F(Form1Test, TabMovesThroughTheEnabledControlsInOrderAndEnterOrSpacePressesTheFocusedButton) {
  SetForegroundWindow(form.Handle());
  SetFocus(form.Button1);
  ASSERT_EQ(GetFocus(), form.Button1);
  PressKey(form, VK_TAB);  // Sil and PDF formatina cevir are disabled: on to the list
  EXPECT_EQ(GetFocus(), form.ListBox1);

  for (const wchar_t* name : {L"one.jpg", L"two.jpg", L"three.jpg"})
    SendMessageW(form.ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  EnableWindow(form.Button2, TRUE);
  EnableWindow(form.Button3, TRUE);
  SetFocus(form.Button1);
  const HWND order[] = {form.Button2, form.Button3, form.ListBox1, form.Button1};
  for (HWND expected : order) {
    PressKey(form, VK_TAB);
    EXPECT_EQ(GetFocus(), expected);
  }

  // The arrow keys move the list's selection.
  SetFocus(form.ListBox1);
  SendMessageW(form.ListBox1, LB_SETCURSEL, 0, 0);
  PressKey(form, VK_DOWN);
  EXPECT_EQ(SendMessageW(form.ListBox1, LB_GETCURSEL, 0, 0), 1);

  SetFocus(form.Button2);
  PressKey(form, VK_RETURN);
  EXPECT_EQ(form.ListedPaths(), (std::vector<std::wstring>{L"one.jpg", L"three.jpg"}));
  SendMessageW(form.ListBox1, LB_SETCURSEL, 0, 0);
  SetFocus(form.Button2);
  PressKey(form, VK_SPACE);
  EXPECT_EQ(form.ListedPaths(), std::vector<std::wstring>{L"three.jpg"});
}

// ---- A long conversion: its thread, the progress dialog and Cancel.

// What the progress dialog showed.
struct TSeenProgress {
  std::wstring caption, text;
  bool windowEnabled = true, cancelEnabled = false, visibleAfterCancel = true;
  HICON smallIcon = nullptr, bigIcon = nullptr;
};

class LongConversion : public Form1Test {
 protected:
  LongConversion() {
    // The converting thread waits at the gate; the run counts as long at once.
    runSeams.BeforeConverting = [this] { gate.Pass(); };
    runSeams.StartLongRunClock = [](std::function<void()> passed) { passed(); };
    // Listed as the open dialog lists them (its tests are above).
    for (const wchar_t* name : {L"baseline-420.jpg", L"cmyk-adobe.jpg"})
      SendMessageW(form.ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(InFolder(name).c_str()));
    EnableWindow(form.Button2, TRUE);
    EnableWindow(form.Button3, TRUE);
  }
  ~LongConversion() override { gate.Open(); }

  // A step that reads the progress dialog, then does `act` in it and opens the gate.
  TDialogScript::TStep InProgressDialog(TSeenProgress& seen, std::function<void(HWND)> act) {
    return [this, &seen, act](HWND dialog) {
      seen.caption = WindowText(dialog);
      seen.text = WindowText(GetDlgItem(dialog, IDC_PROGRESS_TEXT));
      seen.windowEnabled = IsWindowEnabled(form.Handle()) != FALSE;
      seen.cancelEnabled = IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)) != FALSE;
      seen.smallIcon = reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0));
      seen.bigIcon = reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0));
      act(dialog);
      seen.visibleAfterCancel = IsWindowVisible(dialog) != FALSE;
      gate.Open();
    };
  }

  TGate gate;
};

TEST_F(LongConversion, ShowsItsProgressWhileTheWindowWaitsAndEndsWithTheOutcome) {
  TDialogScript script;
  TSeenProgress progress;
  TSeenBox outcome;
  script.Then(TypeAndConfirm(InFolder(L"out.pdf")))
      .Then(InProgressDialog(progress, [](HWND) {}))
      .Then(ReadBoxAndPress(outcome, IDOK));
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0u);
  EXPECT_EQ(progress.caption, L"Convert JPEG to PDF");
  EXPECT_EQ(progress.text, L"0 / 2 sehife");
  EXPECT_FALSE(progress.windowEnabled) << "the window takes input during the run";
  EXPECT_TRUE(progress.cancelEnabled);
  // The program's icon on its title bar, not the system's default one.
  EXPECT_NE(progress.smallIcon, nullptr);
  EXPECT_NE(progress.bigIcon, nullptr);
  EXPECT_EQ(outcome.text, L"\rUgurla cevrildi !");
  EXPECT_EQ(ReadFile(InFolder(L"out.pdf")).substr(0, 8), "%PDF-1.2");
  EXPECT_TRUE(IsWindowEnabled(form.Handle()));
  EXPECT_BUTTONS(form, true, true, true);
}

TEST_F(LongConversion, CancelStopsTheRunLeavesTheExistingFileAndTellsNothing) {
  const fs::path existing = InFolder(L"existing.pdf");
  WriteFile(existing, "old content");
  TDialogScript script;
  TSeenBox question;
  TSeenProgress progress;
  script.Then(TypeAndConfirm(existing.wstring()))
      .Then(ReadBoxAndPress(question, IDYES))
      .Then(InProgressDialog(progress, [](HWND dialog) {
        // Sent, not posted: the run is told to stop before the gate opens.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }));
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0u) << "a message box after a cancelled run";
  EXPECT_FALSE(progress.visibleAfterCancel);
  EXPECT_EQ(ReadFile(existing), "old content");
  EXPECT_EQ(form.ListedPaths().size(), 2u);
  EXPECT_TRUE(IsWindowEnabled(form.Handle()));
  EXPECT_BUTTONS(form, true, true, true);
}

// Presses `key` on the keyboard, as a person does: the system hands it to the
// active window's focused control, if any window is active. The window's
// messages run as the program's message loop runs them.
void PressKeyOnKeyboard(TForm1& form, WORD key) {
  INPUT keys[2] = {};
  for (INPUT& input : keys) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (form.TakeDialogKey(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Once the progress dialog has gone, whether the run was cancelled or ended
// with its outcome, the window is active with the keyboard on the button that
// started the run: Space starts another.
struct TRunEndCase {
  const char* name;
  bool cancel;
};

class KeyboardAfterTheRun : public LongConversion, public testing::WithParamInterface<TRunEndCase> {};

TEST_P(KeyboardAfterTheRun, GoesBackToTheButtonThatStartedIt) {
  const bool cancel = GetParam().cancel;
  SetForegroundWindow(form.Handle());
  SetFocus(form.Button3);
  TDialogScript script;
  TSeenProgress progress;
  TSeenBox outcome;
  bool enabledAsTheDialogWent = false;
  script.Then(TypeAndConfirm(InFolder(L"out.pdf")))
      .Then(InProgressDialog(progress, [this, cancel, &enabledAsTheDialogWent](HWND dialog) {
        if (!cancel) return;
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // The window takes input again before the dialog goes (else the
        // desktop gives the keyboard to no window), but no command until the
        // run has stopped.
        enabledAsTheDialogWent = IsWindowEnabled(form.Handle()) != FALSE;
        for (HWND button : {form.Button1, form.Button2, form.Button3}) Click(button);
      }));
  if (!cancel) script.Then(ReadBoxAndPress(outcome, IDOK));
  PressKeyOnKeyboard(form, VK_SPACE);
  ASSERT_TRUE(script.Finished()) << "Space did not start the run";
  EXPECT_EQ(script.Unexpected(), 0u) << "a dialog opened while the run stopped";
  EXPECT_EQ(enabledAsTheDialogWent, cancel);
  EXPECT_EQ(form.ListedPaths().size(), 2u);
  EXPECT_EQ(fs::exists(InFolder(L"out.pdf")), !cancel);

  EXPECT_EQ(GetActiveWindow(), form.Handle());
  EXPECT_EQ(GetFocus(), form.Button3);
  script.Then(Cancel());
  PressKeyOnKeyboard(form, VK_SPACE);
  EXPECT_TRUE(script.Finished()) << "Space after the run did not open the save dialog";
  EXPECT_EQ(script.Unexpected(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, KeyboardAfterTheRun,
                         testing::Values(TRunEndCase{"Cancelled", true}, TRunEndCase{"WithItsOutcome", false}),
                         [](const testing::TestParamInfo<TRunEndCase>& info) { return std::string(info.param.name); });

TEST_F(LongConversion, ClosingTheWindowStopsTheRunAndTheWindowClosesOnceItHasStopped) {
  TDialogScript script;
  TSeenProgress progress;
  const HWND window = form.Handle();
  script.Then(TypeAndConfirm(InFolder(L"out.pdf"))).Then(InProgressDialog(progress, [window](HWND) {
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window)) << "the window closed before the run stopped";
  }));
  Click(form.Button3);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0u);
  RunWaitingMessages();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(fs::exists(InFolder(L"out.pdf")));
}

}  // namespace

}  // namespace win32window
