// SPDX-License-Identifier: MIT
// The files the open dialog hands over: selected in its file view, they come
// in the view's order; typed, in the order typed; and a selection of thousands
// of files, whose names overflow the dialog's first buffer, comes whole from
// one opening of the dialog. Both file dialogs take typing at once.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_script.h"
#include "jpeg_fixture.h"
#include "open_picture_dialog.h"
#include "preview_decoder.h"
#include "preview_worker.h"
#include "save_dialog.h"
#include "testsupport/files.h"
#include "testsupport/gate.h"
#include "testsupport/temp_folder.h"

namespace win32window {

namespace {

namespace fs = std::filesystem;
using testsupport::TGate;
using testsupport::WriteFile;

// Adds the view's entry `name` to the selection and moves the focus to it, as a Ctrl+click does.
void CtrlClick(HWND dialog, const std::wstring& name) {
  ASSERT_TRUE(SelectInFileView(dialog, name, false)) << "not in the file view";
}

class PickedFiles : public testing::Test {
 protected:
  PickedFiles() {
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    SetCurrentDirectoryW(folder.Path().c_str());  // the dialog opens here
  }
  ~PickedFiles() override { SetCurrentDirectoryW(previousFolder); }
  std::wstring InFolder(const std::wstring& name) const { return (folder.Path() / name).wstring(); }

  testsupport::TTempDir folder;
  wchar_t previousFolder[MAX_PATH] = {};
};

TEST_F(PickedFiles, ComeInTheViewsOrderWhenSelectedAndInTheTypedOrderWhenTyped) {
  for (const wchar_t* name : {L"b.jpg", L"c.jpg", L"a.jpg", L"d.jpg"}) WriteFile(folder.Path() / name, "");
  TOpenPictureDialog dialog;
  TDialogScript script;
  std::wstring nameBox;
  script.Then([&](HWND d) {
    // Picked from the last to the first; the view lists them by name.
    for (const wchar_t* name : {L"d.jpg", L"b.jpg", L"a.jpg"}) CtrlClick(d, name);
    nameBox = FileNameBoxText(d);
    PressButton(d, IDOK);
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(dialog.Files(), (std::vector<std::wstring>{InFolder(L"a.jpg"), InFolder(L"b.jpg"), InFolder(L"d.jpg")}))
      << "the dialog's name box held " << std::string(nameBox.begin(), nameBox.end());

  // Names typed come in the order typed, also when they are in the view.
  script.Then([&](HWND d) {
    TypeFileName(d, L"\"c.jpg\" \"a.jpg\" \"b.jpg\"");
    PressButton(d, IDOK);
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.Files(), (std::vector<std::wstring>{InFolder(L"c.jpg"), InFolder(L"a.jpg"), InFolder(L"b.jpg")}));

  // A selection changed by typing after it counts as typed.
  script.Then([&](HWND d) {
    for (const wchar_t* name : {L"b.jpg", L"a.jpg"}) CtrlClick(d, name);
    TypeFileName(d, L"\"d.jpg\" \"c.jpg\"");
    PressButton(d, IDOK);
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.Files(), (std::vector<std::wstring>{InFolder(L"d.jpg"), InFolder(L"c.jpg")}));
}

// The dialog takes the keyboard as soon as it shows, as the system's own does
// without a preview: the names typed replace the one it opens with, and Enter
// picks them, while the preview pane is still busy with that name.
TEST_F(PickedFiles, TypedAtOnceWhileThePreviewWorks) {
  const std::wstring first = InFolder(L"first photo.jpg"), second = InFolder(L"second photo.jpg");
  WriteFile(first, QuartersJpeg(64, 48));
  WriteFile(second, QuartersJpeg(48, 64));
  TOpenPictureDialog dialog;
  TDialogScript script;
  // Picked once, the first photo is the name the dialog opens with next time,
  // and the pane previews it.
  script.Then([&](HWND d) {
    TypeFileName(d, first);
    PressButton(d, IDOK);
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  TGate gate;
  TPreviewWorker::Instance().SetDecoder(
      [&](const std::wstring& path, windowlogic::TPixelSize bound, const std::function<bool()>& abandoned) {
        gate.Pass();
        return DecodePreview(path, bound, abandoned);
      });
  std::wstring nameBox;
  script.Then([&](HWND d) {
    gate.WaitUntilReached();
    nameBox = FileNameBoxText(d);
    TypeKeys(d, L"\"" + first + L"\" \"" + second + L"\"\r");
    // A dialog that ignored the keys is cancelled: the test fails rather than waits.
    PressButton(d, IDCANCEL);
  });
  const bool picked = dialog.Execute(nullptr);
  gate.Open();
  TPreviewWorker::Instance().SetDecoder(DecodePreview);
  ASSERT_TRUE(picked) << "Enter did not confirm the typed names";
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(nameBox.find(L"first photo.jpg"), std::wstring::npos) << "the dialog did not open with the last pick";
  EXPECT_EQ(dialog.Files(), (std::vector<std::wstring>{first, second}));
}

// The save dialog takes the keyboard at once too: a path typed and Enter.
TEST_F(PickedFiles, SaveDialogTypedAtOnce) {
  const std::wstring document = InFolder(L"typed album.pdf");
  TSaveDialog dialog;
  TDialogScript script;
  script.Then([&](HWND d) {
    TypeKeys(d, document + L"\r");
    PressButton(d, IDCANCEL);  // unless Enter has closed it
  });
  ASSERT_TRUE(dialog.Execute(nullptr)) << "Enter did not confirm the typed name";
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(dialog.FileName(), document);
}

TEST_F(PickedFiles, ASelectionWhoseNamesOverflowTheFirstBufferComesWholeFromOneOpeningOfTheDialog) {
  // 450 names of 160 characters: more than the dialog's first buffer of
  // 65 536. (Thousands of short names pass as well, but Wine's dialog takes
  // minutes to select them: it lists the whole selection again for each file.)
  constexpr int kFiles = 450;
  const std::wstring stem(150, L'x');
  std::vector<std::wstring> expected;
  for (int i = 0; i < kFiles; ++i) {
    wchar_t number[16];
    swprintf(number, 16, L"-%05d.jpg", i);
    const std::wstring name = stem + number;
    WriteFile(folder.Path() / name, "");
    expected.push_back(InFolder(name));
  }
  TDialogScript script;
  script.Then([&](HWND d) {
    LVITEMW all = {};
    all.state = all.stateMask = LVIS_SELECTED;
    SendMessageW(FileListOf(d), LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&all));
    PressButton(d, IDOK);
  });
  // A second opening (asking again with a larger buffer) would be cancelled by the script.
  TOpenPictureDialog dialog;
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(dialog.Files().size(), size_t(kFiles));
  EXPECT_EQ(dialog.Files(), expected);
}

}  // namespace

}  // namespace win32window
