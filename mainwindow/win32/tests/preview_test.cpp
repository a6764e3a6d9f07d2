// SPDX-License-Identifier: MIT
// The open dialog's preview: the decode (turning, thumbnail, files it must
// refuse without harm) and the pane inside the real dialog, whose drawn pixels
// are read back; the dialog answers while a decode is held, and the latest
// highlight wins.
#include <windows.h>

#include <commctrl.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_script.h"
#include "jpeg_fixture.h"
#include "open_picture_dialog.h"
#include "preview_decoder.h"
#include "preview_pane.h"
#include "preview_worker.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"
#include "testsupport/gate.h"
#include "testsupport/temp_folder.h"
#include "testsupport/test_data.h"

namespace win32window {

namespace {

namespace fs = std::filesystem;
using testsupport::TGate;
using testsupport::TTempDir;
using testsupport::WriteFile;
using windowlogic::TPixelSize;

// The colour names of the four quarters of `picture`, in reading order.
std::vector<std::string> QuarterColours(const TPreviewPicture& picture) {
  const int32_t w = picture.Size.Width, h = picture.Size.Height;
  // Samples the middle of each quarter, away from the edges where JPEG and scaling blend
  // neighbours. For 96 × 64 these are (24, 16), (72, 16), (24, 48) and (72, 48).
  return {ColourName(picture.At(w / 4, h / 4)), ColourName(picture.At(3 * w / 4, h / 4)),
          ColourName(picture.At(w / 4, 3 * h / 4)), ColourName(picture.At(3 * w / 4, 3 * h / 4))};
}

// ---- The decode.

struct OrientationCase {
  // The EXIF orientation value, 1 to 8.
  uint16_t orientation;
  std::vector<std::string> quarters;  // as the page shows the red-green/blue-yellow picture
  // True for 5 to 8, which swap width and height.
  bool turnedOnItsSide;
};

class PreviewOrientation : public testing::TestWithParam<OrientationCase> {};

TEST_P(PreviewOrientation, TurnsAsThePageDoes) {
  const OrientationCase& c = GetParam();
  TTempDir folder;
  const fs::path file = folder.Path() / L"turned.jpg";
  // The pixels are stored the same way in each case; only the orientation in the EXIF block
  // differs, so a changed result can come only from the decoder obeying it.
  WriteFile(file, testsupport::WithExif(QuartersJpeg(96, 64), {.Orientation = c.orientation}));
  const TPreviewPicture picture = DecodePreview(file.wstring(), {512, 512});
  ASSERT_FALSE(picture.Empty());
  // The bound of 512 is larger than the picture, so this also shows that a small picture isn't
  // enlarged.
  EXPECT_EQ(picture.Size, (c.turnedOnItsSide ? TPixelSize{64, 96} : TPixelSize{96, 64}));
  EXPECT_EQ(QuarterColours(picture), c.quarters);
}

// No two orientations give the same order of quarters, so a mix-up between them can't pass. For 6,
// a quarter turn clockwise, the stored left column, red over blue, becomes the top row read as
// blue, red.
INSTANTIATE_TEST_SUITE_P(EveryOrientation, PreviewOrientation,
                         testing::Values(OrientationCase{1, {"red", "green", "blue", "yellow"}, false},
                                         OrientationCase{2, {"green", "red", "yellow", "blue"}, false},
                                         OrientationCase{3, {"yellow", "blue", "green", "red"}, false},
                                         OrientationCase{4, {"blue", "yellow", "red", "green"}, false},
                                         OrientationCase{5, {"red", "blue", "green", "yellow"}, true},
                                         OrientationCase{6, {"blue", "red", "yellow", "green"}, true},
                                         OrientationCase{7, {"yellow", "green", "blue", "red"}, true},
                                         OrientationCase{8, {"green", "yellow", "red", "blue"}, true}),
                         [](const testing::TestParamInfo<OrientationCase>& info) {
                           // Ends each test's name with its orientation, so a failure names the
                           // value and not just an index.
                           return std::to_string(info.param.orientation);
                         });

TEST(PreviewDecode, ShrinksToTheBoundAndTheThumbnailStandsInOnlyWithThePicturesProportions) {
  TTempDir folder;
  // Fitting 400 × 300 into 160 × 160 scales by 0.4, hence the 160 × 120 expected below whenever
  // the picture itself is decoded.
  const std::string picture = QuartersJpeg(400, 300);
  struct Case {
    const char* what;
    std::string thumbnail;
    // The colour expected in the middle; "other" marks the cases where the main picture must be
    // shown, and these are checked by their quarters instead.
    std::string centre;
    TPixelSize size;
  };
  // The usable thumbnails are green all over, so the colour tells which of the two pictures was
  // decoded. The size tells it too: the accepted thumbnail stays at 80 × 60 and isn't stretched to
  // the bound.
  const Case cases[] = {
      {"no thumbnail", {}, "other", {160, 120}},  // the quarters meet at the centre
      {"4:3 thumbnail", QuartersJpeg(80, 60, true, kGreen), "green", {80, 60}},
      {"square thumbnail of a 4:3 picture", QuartersJpeg(60, 60, true, kGreen), "other", {160, 120}},
      {"a thumbnail that is no JPEG stream", std::string("\xFF\xD8\xFF\xE0 garbage", 12), "other", {160, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder.Path() / L"photo.jpg";
    WriteFile(file, testsupport::WithExif(picture, {.Orientation = 1, .Thumbnail = c.thumbnail}));
    const TPreviewPicture shown = DecodePreview(file.wstring(), {160, 160});
    ASSERT_FALSE(shown.Empty());
    EXPECT_EQ(shown.Size, c.size);
    if (c.centre != "other") EXPECT_EQ(ColourName(shown.At(shown.Size.Width / 2, shown.Size.Height / 2)), c.centre);
    else EXPECT_EQ(QuarterColours(shown), (std::vector<std::string>{"red", "green", "blue", "yellow"}));
  }
}

// A 24-megapixel progressive photo, made by the build.
const fs::path kHugeProgressive = fs::path(HUGE_PROGRESSIVE_JPEG);

TEST(PreviewDecode, RefusesWhatIsNoReadablePictureAndShrinksAHugeOne) {
  TTempDir folder;
  const std::string whole = QuartersJpeg(200, 100);
  // Keeps the first third of the bytes: the file starts as a proper JPEG and breaks off before its
  // end.
  WriteFile(folder.Path() / L"cut.jpg", whole.substr(0, whole.size() / 3));
  WriteFile(folder.Path() / L"header-only.jpg", whole.substr(0, 40));
  WriteFile(folder.Path() / L"text.jpg", "not a picture at all");
  WriteFile(folder.Path() / L"empty.jpg", "");
  // A folder with a picture's name exists on disk but can't be read as a file.
  fs::create_directory(folder.Path() / L"folder.jpg");
  struct Case {
    fs::path file;
    // True demands a picture of the exact size below; false accepts either nothing or a partial
    // picture within the bound.
    bool shown;
  };
  const Case cases[] = {
      {folder.Path() / L"cut.jpg", false},  // may show its top part, must not fail
      {folder.Path() / L"header-only.jpg", false},
      {folder.Path() / L"text.jpg", false},
      {folder.Path() / L"empty.jpg", false},
      {folder.Path() / L"folder.jpg", false},
      {folder.Path() / L"missing.jpg", false},
      {testsupport::TestData("extended-12bit-sof1.jpg"), false},
      {kHugeProgressive, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const TPreviewPicture picture = DecodePreview(c.file.wstring(), {300, 300});
    if (c.shown) {
      // The width reaches the bound first, and the photo's 3:2 sides then give a height of 200.
      EXPECT_EQ(picture.Size, (TPixelSize{300, 200}));
    } else if (!picture.Empty()) {
      // A decoder may show what it could read of a cut file; never more than the bound.
      EXPECT_LE(picture.Size.Width, 300);
      EXPECT_LE(picture.Size.Height, 300);
    }
  }
  // An abandoned decode shows nothing.
  EXPECT_TRUE(DecodePreview(kHugeProgressive.wstring(), {300, 300}, [] { return true; }).Empty());
}

// ---- The pane in the dialog.

// What the pane draws, read back: its client area drawn into a bitmap of our own.
struct TDrawnPane {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Masks off the top byte, which carries no colour in a 32-bit bitmap, so that the result
  // compares with TColour values.
  TColour At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

TDrawnPane DrawnPane(HWND paneWindow) {
  RECT client = {};
  GetClientRect(paneWindow, &client);
  TDrawnPane drawn;
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
  drawn.width = client.right;
  drawn.height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = drawn.width;
  // A negative height makes the bitmap top-down: row 0 is the top one, as At() expects. With 32
  // bits per pixel the rows need no padding either.
  info.bmiHeader.biHeight = -drawn.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  // Asks the pane to paint into the memory DC instead of copying from the screen, so windows lying
  // over the dialog can't spoil the result.
  SendMessageW(paneWindow, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  // GDI may batch its drawing; without the flush the pixels could be read before they are written.
  GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  // The bits belong to the bitmap, so they are copied out before it is deleted.
  drawn.pixels.assign(first, first + size_t(drawn.width) * size_t(drawn.height));
  // A bitmap can't be deleted while it is selected into a DC, so the previous one goes back first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return drawn;
}

// The colour names of the drawn picture's quarters, in reading order.
std::vector<std::string> DrawnQuarters(const TDrawnPane& drawn, const RECT& area) {
  // `area` is in the pane's client coordinates, the same as the drawn bitmap's, so its offset is
  // added to each sample. In a picture 160 wide the columns are sampled at 40 and 120.
  const int w = area.right - area.left, h = area.bottom - area.top;
  std::vector<std::string> names;
  for (int row : {1, 3})
    for (int column : {1, 3}) names.push_back(ColourName(drawn.At(area.left + column * w / 4, area.top + row * h / 4)));
  return names;
}

// Highlights the file view's entry `name` alone, as a click on it does; the
// preview follows once the selection's changes are over.
void Highlight(HWND dialog, const std::wstring& name) {
  ASSERT_TRUE(SelectInFileView(dialog, name, true)) << "not in the file view";
  // Lets the dialog handle the messages the selection has queued, so that the pane knows the new
  // file before the caller asks about it.
  RunWaitingMessages();
}

class PreviewPane : public testing::Test {
 protected:
  PreviewPane() {
    // The current folder belongs to the whole process, so it is remembered here and put back by
    // the destructor. That happens before the member `folder` is destroyed, which matters because
    // Windows won't remove a folder that is a process's current one.
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    SetCurrentDirectoryW(folder.Path().c_str());  // the dialog opens here
  }
  ~PreviewPane() override {
    // The worker is shared by the tests, so a decoder set by one is replaced before the next
    // starts.
    TPreviewWorker::Instance().SetDecoder(DecodePreview);
    SetCurrentDirectoryW(previousFolder);
  }
  // Opens the dialog, runs `step` in it, then cancels it.
  void InDialog(const std::function<void(HWND)>& step) {
    TDialogScript script;
    // The step has to be queued before Execute, which doesn't return until the dialog closes. A
    // failed ASSERT inside `step` leaves only that function, so the cancel below still runs and
    // the dialog doesn't stay open.
    script.Then([&](HWND dialog) {
      step(dialog);
      PressButton(dialog, IDCANCEL);
    });
    TOpenPictureDialog dialog;
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_TRUE(script.Finished());
  }

  TTempDir folder;
  wchar_t previousFolder[MAX_PATH] = {};
};

TEST_F(PreviewPane, DrawsTheHighlightedPictureTurnedAsItsPageAndClearsForWhatItCannotShow) {
  WriteFile(folder.Path() / L"a-upright.jpg", QuartersJpeg(160, 120));
  WriteFile(folder.Path() / L"b-turned.jpg", testsupport::WithExif(QuartersJpeg(160, 120), {.Orientation = 6}));
  // Thirty bytes end within the JPEG's headers, before any pixel data.
  WriteFile(folder.Path() / L"c-cut.jpg", QuartersJpeg(160, 120).substr(0, 30));
  InDialog([&](HWND dialog) {
    TPreviewPane* pane = PreviewPaneOf(dialog);
    ASSERT_NE(pane, nullptr);
    const HWND paneWindow = PreviewPaneWindowOf(dialog);
    ASSERT_TRUE(IsWindowVisible(paneWindow));

    struct Case {
      const wchar_t* name;
      std::vector<std::string> quarters;
      bool tall;
    };
    const Case cases[] = {{L"a-upright.jpg", {"red", "green", "blue", "yellow"}, false},
                          {L"b-turned.jpg", {"blue", "red", "yellow", "green"}, true}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
      Highlight(dialog, c.name);
      // Checked before the wait: the pane takes the file's name with the highlight, not with the
      // decoded picture.
      EXPECT_EQ(pane->File(), (folder.Path() / c.name).wstring());
      WaitForPreview(*pane);
      const RECT area = pane->PictureArea();
      const int w = area.right - area.left, h = area.bottom - area.top;
      // Sampling quarters and comparing sides mean something only for an area of real size, so the
      // test stops here if nothing was laid out.
      ASSERT_GT(w, 20);
      // Orientation 6 turns the stored 160 × 120 into 120 × 160, so the second picture must stand
      // taller than wide.
      EXPECT_EQ(h > w, c.tall);
      const TDrawnPane drawn = DrawnPane(paneWindow);
      EXPECT_EQ(DrawnQuarters(drawn, area), c.quarters);
      // Outside the picture the pane is empty.
      EXPECT_EQ(drawn.At(1, 1), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    }
    // Comes after a picture that was shown, so an empty pane here means that the old picture was
    // cleared.
    Highlight(dialog, L"c-cut.jpg");
    WaitForPreview(*pane);
    EXPECT_TRUE(pane->Picture().Empty());
  });
}

TEST_F(PreviewPane, TheDialogAnswersWhileADecodeIsHeldAndTheLatestHighlightWins) {
  WriteFile(folder.Path() / L"a.jpg", QuartersJpeg(64, 48, true, kRed));
  WriteFile(folder.Path() / L"b.jpg", QuartersJpeg(64, 48, true, kBlue));
  WriteFile(folder.Path() / L"c.jpg", QuartersJpeg(64, 48, true, kGreen));
  // The first decode waits at the gate; were it on the dialog's thread,
  // nothing below could happen meanwhile.
  TGate gate;
  // Only the first decode stops at the gate; the later ones run straight through.
  bool first = true;
  TPreviewWorker::Instance().SetDecoder(
      [&](const std::wstring& path, TPixelSize bound, const std::function<bool()>& abandoned) {
        if (first) {
          first = false;
          gate.Pass();
        }
        return DecodePreview(path, bound, abandoned);
      });
  InDialog([&](HWND dialog) {
    TPreviewPane* pane = PreviewPaneOf(dialog);
    ASSERT_NE(pane, nullptr);
    Highlight(dialog, L"a.jpg");
    // Makes sure the decode of a.jpg has really begun before the highlight moves on; otherwise the
    // request held at the gate might be another one.
    gate.WaitUntilReached();
    Highlight(dialog, L"b.jpg");
    Highlight(dialog, L"c.jpg");
    // The pane already names the latest file while the decode of the first is still held.
    EXPECT_EQ(pane->File(), (folder.Path() / L"c.jpg").wstring());
    EXPECT_TRUE(pane->Decoding());
    gate.Open();
    WaitForPreview(*pane);
    ASSERT_FALSE(pane->Picture().Empty());
    // (32, 24) is the centre of the 64 × 48 picture. Red here would mean that the held decode's
    // late result was shown, blue that the highlight in between won.
    EXPECT_EQ(ColourName(pane->Picture().At(32, 24)), "green");
  });
  // Repeated for the case where an ASSERT left the step before its own Open; a decode still held
  // at the gate would otherwise never end.
  gate.Open();
}

TEST_F(PreviewPane, ClosingTheDialogWhileAHugePhotoDecodesNeitherWaitsNorShowsItLater) {
  fs::copy_file(kHugeProgressive, folder.Path() / L"huge.jpg");
  WriteFile(folder.Path() / L"small.jpg", QuartersJpeg(64, 48, true, kBlue));
  TGate gate;
  TPreviewWorker::Instance().SetDecoder(
      [&](const std::wstring& path, TPixelSize bound, const std::function<bool()>& abandoned) {
        // Each decode through this decoder waits here until the gate opens, so the huge photo's
        // can't finish while the first dialog is open.
        gate.Pass();
        return DecodePreview(path, bound, abandoned);
      });
  InDialog([&](HWND dialog) {
    Highlight(dialog, L"huge.jpg");
    // InDialog cancels the dialog with the gate still shut. If closing waited for the decode,
    // Execute would never return and the Open below would never be reached.
    gate.WaitUntilReached();  // the decode has begun; the dialog closes now
  });
  // Lets the held decode go on now that its dialog is gone, so that any result it still delivers
  // comes too late for that dialog.
  gate.Open();
  // A later dialog shows its own picture, never the huge one.
  TPreviewWorker::Instance().SetDecoder(DecodePreview);
  InDialog([&](HWND dialog) {
    TPreviewPane* pane = PreviewPaneOf(dialog);
    ASSERT_NE(pane, nullptr);
    Highlight(dialog, L"small.jpg");
    WaitForPreview(*pane);
    // Both size and colour must be the small picture's: the huge photo has 3:2 sides, so it can't
    // come out as 64 × 48.
    EXPECT_EQ(pane->Picture().Size, (TPixelSize{64, 48}));
    EXPECT_EQ(ColourName(pane->Picture().At(32, 24)), "blue");
  });
}

}  // namespace

}  // namespace win32window
