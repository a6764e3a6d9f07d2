// SPDX-License-Identifier: MIT
// The open-picture dialog's preview: it follows the selection, decodes off the
// dialog's thread with the latest highlight winning, uses the EXIF thumbnail,
// shows each picture upright as its page will be, and says nothing on standard
// error whatever is highlighted.
#include <QAbstractItemView>
#include <QFileDialog>
#include <QImageWriter>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

#include "dialog_driver.h"
#include "fixtures.h"
#include "jpeg_fixture.h"
#include "modal_script.h"
#include "open_hook.h"
#include "open_picture_dialog.h"
#include "pdfassembly/jpeg_probe.h"
#include "picture_preview.h"
#include "preview_decoder.h"
#include "qt_printers.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/gate.h"
#include "testsupport/jpeg_bytes.h"

namespace qtwindow {

namespace {

using testsupport::TExifBlock;

constexpr int kDecodeLimitMs = 20000;

// Collects what Qt writes to standard error while it lives.
class TQtMessages {
 public:
  TQtMessages() {
    Messages().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { Messages().append(text); });
  }
  ~TQtMessages() { qInstallMessageHandler(previous_); }
  static QStringList& Messages() {
    static QStringList messages;
    return messages;
  }

 private:
  QtMessageHandler previous_;
};

class Preview : public ::testing::Test {
 protected:
  void Execute(const std::function<void(QFileDialog*, TPicturePreview*)>& act) {
    TModalScript()
        .Then<QFileDialog>("the open-picture dialog",
                           [&](QFileDialog* d) {
                             auto* pane = d->findChild<TPicturePreview*>("picturePreview");
                             ASSERT_NE(pane, nullptr);
                             ASSERT_TRUE(pane->isVisible());
                             act(d, pane);
                             if (d->isVisible()) PressCancel(d);
                           })
        .Run([&] { dialog.Execute(); });
  }

  TFixtureFolder files;
  QWidget owner;
  TOpenPictureDialog dialog{&owner};
};

bool WaitForPicture(TPicturePreview* pane) {
  return QTest::qWaitFor([pane] { return !pane->Decoding(); }, kDecodeLimitMs);
}

QColor CentreColour(const QImage& picture) { return picture.pixelColor(picture.width() / 2, picture.height() / 2); }

// Names the colour a JPEG decoder gives back for one of the fixtures' plain colours.
QString ColourName(QColor c) {
  const auto high = [](int v) { return v > 160; };
  const auto low = [](int v) { return v < 90; };
  if (high(c.red()) && low(c.green()) && low(c.blue())) return "red";
  if (low(c.red()) && high(c.green()) && low(c.blue())) return "green";
  if (low(c.red()) && low(c.green()) && high(c.blue())) return "blue";
  if (high(c.red()) && high(c.green()) && low(c.blue())) return "yellow";
  return c.name();
}

// ---- Following the selection.

struct SelectionCase {
  const char* name;
  std::vector<std::pair<QString, Qt::KeyboardModifiers>> clicks;
  QString shownFile;  // empty: the pane is cleared
  bool hasPicture;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class PreviewOfSelection : public Preview, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PreviewOfSelection, FollowsItAndWarnsOfNothing) {
  const SelectionCase& c = GetParam();
  files.Jpeg("a.jpg", {64, 48}, QImage::Format_RGB32, Qt::red);
  files.Jpeg("b.jpg", {64, 48}, QImage::Format_RGB32, Qt::blue);
  QImage png(50, 50, QImage::Format_RGB32);
  png.fill(Qt::red);
  png.save(files.Path("png-named.jpg"), "PNG");
  files.File("empty.jpg", "");
  files.File("text.jpg", "just some words");
  files.File("broken-start.jpg", QByteArray("\xFF\xD8\xFF", 3));
  QDir(files.Dir()).mkdir("folder.jpg");

  TQtMessages messages;
  Execute([&](QFileDialog* d, TPicturePreview* pane) {
    OpenFolder(d, files.Dir());
    ASSERT_TRUE(WaitUntilSortedByName(
        d, {"folder.jpg", "a.jpg", "b.jpg", "png-named.jpg", "empty.jpg", "text.jpg", "broken-start.jpg"}));
    for (const auto& [name, modifiers] : c.clicks) ClickFile(d, name, modifiers);
    ASSERT_TRUE(WaitForPicture(pane));
    const QByteArray expected = c.shownFile.isEmpty() ? QByteArray() : QFile::encodeName(files.Path(c.shownFile));
    EXPECT_EQ(pane->File(), expected);
    EXPECT_EQ(!pane->Picture().isNull(), c.hasPicture);
  });
  EXPECT_EQ(messages.Messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, PreviewOfSelection,
    ::testing::Values(SelectionCase{"OneJpeg", {{"a.jpg", {}}}, "a.jpg", true},
                      SelectionCase{"AnotherJpeg", {{"a.jpg", {}}, {"b.jpg", {}}}, "b.jpg", true},
                      SelectionCase{"TwoFiles", {{"a.jpg", {}}, {"b.jpg", Qt::ControlModifier}}, "b.jpg", true},
                      SelectionCase{"BackToOne",
                                    {{"a.jpg", {}}, {"b.jpg", Qt::ControlModifier}, {"b.jpg", Qt::ControlModifier}},
                                    "a.jpg",
                                    true},
                      SelectionCase{"Deselected", {{"a.jpg", {}}, {"a.jpg", Qt::ControlModifier}}, "", false},
                      SelectionCase{"Folder", {{"a.jpg", {}}, {"folder.jpg", {}}}, "", false},
                      SelectionCase{"PngNamedJpg", {{"a.jpg", {}}, {"png-named.jpg", {}}}, "png-named.jpg", false},
                      SelectionCase{"EmptyFile", {{"empty.jpg", {}}}, "empty.jpg", false},
                      SelectionCase{"TextFile", {{"text.jpg", {}}}, "text.jpg", false},
                      SelectionCase{"OnlyAJpegStart", {{"broken-start.jpg", {}}}, "broken-start.jpg", false}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// Shift+End from the first of five photos selects them all; the pane shows
// the last, where the keyboard went, and Shift+Up moves it with the keyboard.
TEST_F(Preview, ShowsThePhotoTheKeyboardIsOnAmongSeveralSelected) {
  const std::vector<std::pair<QString, Qt::GlobalColor>> photos = {
      {"1.jpg", Qt::red}, {"2.jpg", Qt::blue}, {"3.jpg", Qt::red}, {"4.jpg", Qt::yellow}, {"5.jpg", Qt::green}};
  QStringList names;
  for (const auto& [name, colour] : photos) {
    files.Jpeg(name, {64, 48}, QImage::Format_RGB32, colour);
    names.append(name);
  }

  Execute([&](QFileDialog* d, TPicturePreview* pane) {
    OpenFolder(d, files.Dir());
    ASSERT_TRUE(WaitUntilSortedByName(d, names));
    ClickFile(d, "1.jpg");
    ASSERT_TRUE(WaitForPicture(pane));
    PressKeyInFileView(d, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(VisibleFileView(d)->selectionModel()->selectedRows().size(), 5);
    ASSERT_TRUE(WaitForPicture(pane));
    EXPECT_EQ(pane->File(), QFile::encodeName(files.Path("5.jpg")));
    ASSERT_FALSE(pane->Picture().isNull());
    EXPECT_EQ(ColourName(CentreColour(pane->Picture())), "green");

    PressKeyInFileView(d, Qt::Key_Up, Qt::ShiftModifier);  // 1 to 4 stay selected
    ASSERT_EQ(VisibleFileView(d)->selectionModel()->selectedRows().size(), 4);
    ASSERT_TRUE(WaitForPicture(pane));
    EXPECT_EQ(pane->File(), QFile::encodeName(files.Path("4.jpg")));
    EXPECT_EQ(ColourName(CentreColour(pane->Picture())), "yellow");
  });
}

TEST_F(Preview, ShowsTheFileTheDialogOpensAgainWith) {
  files.Jpeg("a.jpg", {64, 48}, QImage::Format_RGB32, Qt::red);
  files.Jpeg("b.jpg", {64, 48}, QImage::Format_RGB32, Qt::blue);
  TModalScript()
      .Then<QFileDialog>("the open-picture dialog", [&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {"b.jpg"}); })
      .Run([&] { dialog.Execute(); });

  Execute([&](QFileDialog*, TPicturePreview* pane) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->File().isEmpty() && !pane->Decoding(); }, kDecodeLimitMs));
    EXPECT_EQ(pane->File(), QFile::encodeName(files.Path("b.jpg")));
    EXPECT_EQ(ColourName(CentreColour(pane->Picture())), "blue");
  });
}

TEST_F(Preview, ShowsTheHighlightedJpegShrunkToFitWithItsProportions) {
  files.Jpeg("wide.jpg", {1200, 600}, QImage::Format_RGB32, Qt::red);
  files.Jpeg("small.jpg", {40, 30}, QImage::Format_RGB32, Qt::blue);

  Execute([&](QFileDialog* d, TPicturePreview* pane) {
    OpenFolder(d, files.Dir());
    ClickFiles(d, {"wide.jpg"});
    ASSERT_TRUE(WaitForPicture(pane));
    ASSERT_FALSE(pane->Picture().isNull());
    const QRect area = pane->PictureArea();
    EXPECT_TRUE(pane->contentsRect().contains(area));
    EXPECT_LT(area.width(), 1200);
    EXPECT_NEAR(double(area.width()) / area.height(), 2.0, 0.05);
    EXPECT_EQ(ColourName(pane->grab().toImage().pixelColor(area.center())), "red");

    ClickFiles(d, {"small.jpg"});
    ASSERT_TRUE(WaitForPicture(pane));
    EXPECT_EQ(pane->PictureArea().size(), QSize(40, 30));  // small pictures are not blown up
  });
}

// The header, thumbnail and picture are all read through one opening of the
// highlighted file.
TEST_F(Preview, OpensTheHighlightedFileOnce) {
  QImage main(640, 480, QImage::Format_RGB32);
  main.fill(Qt::red);
  QImage small(160, 120, QImage::Format_RGB32);
  small.fill(Qt::green);
  for (const TExifBlock& exif :
       {TExifBlock{.Orientation = 6, .Thumbnail = JpegBytes(small)}, TExifBlock{.Orientation = 3}}) {
    files.File("camera.jpg", QByteArray::fromStdString(testsupport::WithExif(JpegBytes(main), exif)));
    std::atomic<int> decoderOpenings{0};
    TOpenHook watch(QFile::encodeName(files.Path("camera.jpg")), [&] {
      if (QThread::currentThread() != qApp->thread()) ++decoderOpenings;
    });
    Execute([&](QFileDialog* d, TPicturePreview* pane) {
      OpenFolder(d, files.Dir());
      ClickFiles(d, {"camera.jpg"});
      ASSERT_TRUE(WaitForPicture(pane));
      EXPECT_FALSE(pane->Picture().isNull());
    });
    EXPECT_EQ(decoderOpenings.load(), 1);
  }
}

// ---- Never blocking the dialog.

TEST_F(Preview, DialogAnswersWhileADecodeIsHeldAndTheLatestHighlightWins) {
  files.Jpeg("a.jpg", {64, 48}, QImage::Format_RGB32, Qt::red);
  files.Jpeg("b.jpg", {64, 48}, QImage::Format_RGB32, Qt::blue);
  files.Jpeg("c.jpg", {64, 48}, QImage::Format_RGB32, Qt::green);
  // The decode of a.jpg stops at its opening until the gate opens; were it on
  // the dialog's thread, nothing below could happen meanwhile. Openings on the
  // dialog's thread pass, so that the gate can only hold a decode.
  testsupport::TGate gate;
  TOpenHook hold(QFile::encodeName(files.Path("a.jpg")), [&] {
    if (QThread::currentThread() != qApp->thread()) gate.PassWithin(kGateLimit);
  });

  Execute([&](QFileDialog* d, TPicturePreview* pane) {
    OpenFolder(d, files.Dir());
    ASSERT_TRUE(WaitUntilSortedByName(d, {"a.jpg", "b.jpg", "c.jpg"}));
    ClickFiles(d, {"a.jpg"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }, kDecodeLimitMs));
    // The dialog still answers clicks and keys.
    ClickFiles(d, {"b.jpg"});
    PressKeyInFileView(d, Qt::Key_Down);
    EXPECT_EQ(pane->File(), QFile::encodeName(files.Path("c.jpg")));
    EXPECT_TRUE(pane->Decoding());
    gate.Open();
    ASSERT_TRUE(WaitForPicture(pane));
    EXPECT_EQ(ColourName(CentreColour(pane->Picture())), "green");
  });
  gate.Open();
}

// A large progressive photo of noise, whose whole decode reads the file many times.
void WriteNoisePhoto(const QString& path) {
  QImage noise(1600, 1200, QImage::Format_RGB32);
  quint32 seed = 1;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, seed = seed * 1664525u + 1013904223u);
  QImageWriter writer(path, "jpeg");
  writer.setQuality(95);
  writer.setProgressiveScanWrite(true);
  ASSERT_TRUE(writer.write(noise));
}

TEST_F(Preview, ClosingTheDialogStopsTheDecodeItLeftRunning) {
  WriteNoisePhoto(files.Path("a.jpg"));
  files.Jpeg("b.jpg");
  // The decode of a.jpg stops at its opening until the gate opens, after the
  // dialog has closed; were it to go on, it would read the whole photo.
  testsupport::TGate gate;
  std::atomic<int> decoderOpenings{0};
  TOpenHook watch(QFile::encodeName(files.Path("a.jpg")), [&] {
    if (QThread::currentThread() != qApp->thread() && decoderOpenings++ == 0) gate.PassWithin(kGateLimit);
  });

  Execute([&](QFileDialog* d, TPicturePreview*) {
    OpenFolder(d, files.Dir());
    ASSERT_TRUE(WaitUntilSortedByName(d, {"a.jpg", "b.jpg"}));
    ClickFiles(d, {"a.jpg"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }, kDecodeLimitMs));
    PressCancel(d);
  });
  gate.Open();

  // Decodes run one after another: once a later one is shown, the one left running has ended.
  TPicturePreview later;
  QSignalSpy shown(&later, &TPicturePreview::Shown);
  later.ShowFile(QFile::encodeName(files.Path("b.jpg")));
  ASSERT_TRUE(shown.wait(kDecodeLimitMs));
  EXPECT_EQ(decoderOpenings.load(), 1);
  // A look at its first bytes at most; a whole decode reads it in hundreds of pieces.
  EXPECT_LE(TOpenHook::Reads(), 2) << "the decode went on after its dialog closed";
}

// A decode already running when the highlight moves on stops at once: the
// decoder is told the data ends, rather than reading and decoding the rest of a
// large photo nobody will see. Counted in the decoder's reads of the file.
TEST(PreviewDecode, StopsReadingTheFileOnceAbandoned) {
  TFixtureFolder files;
  WriteNoisePhoto(files.Path("big.jpg"));
  const QByteArray path = QFile::encodeName(files.Path("big.jpg"));

  struct Case {
    const char* name;
    int answersFalse;  // how many times `abandoned` answers false before it answers true
    bool shown;
  };
  for (const Case& c : {Case{"never abandoned", 1 << 30, true}, Case{"abandoned while reading", 4, false}}) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    const QImage picture = DecodePreview(path, {1024, 1024}, [&] { return ++asked > c.answersFalse; });
    EXPECT_EQ(!picture.isNull(), c.shown);
    // A whole read of the file asks once for every few kilobytes of it.
    if (c.shown) EXPECT_GT(asked, 100);
    else EXPECT_LE(asked, c.answersFalse + 10);
  }
}

// ---- The EXIF thumbnail.

struct ThumbnailCase {
  const char* name;
  QSize thumbnailSize;
  QString shownColour;
  QSize shownSize;
};

void PrintTo(const ThumbnailCase& c, std::ostream* out) { *out << c.name; }

class PreviewThumbnail : public Preview, public ::testing::WithParamInterface<ThumbnailCase> {};

TEST_P(PreviewThumbnail, StandsInForThePictureWhenItHasItsProportions) {
  const ThumbnailCase& c = GetParam();
  QImage main(640, 480, QImage::Format_RGB32);
  main.fill(Qt::red);
  QImage small(c.thumbnailSize, QImage::Format_RGB32);
  small.fill(Qt::green);
  files.File("camera.jpg",
             QByteArray::fromStdString(testsupport::WithExif(JpegBytes(main), {.Thumbnail = JpegBytes(small)})));

  Execute([&](QFileDialog* d, TPicturePreview* pane) {
    OpenFolder(d, files.Dir());
    ClickFiles(d, {"camera.jpg"});
    ASSERT_TRUE(WaitForPicture(pane));
    EXPECT_EQ(ColourName(CentreColour(pane->Picture())), c.shownColour);
    EXPECT_EQ(pane->Picture().size(), c.shownSize);
  });
}

INSTANTIATE_TEST_SUITE_P(Thumbnails, PreviewThumbnail,
                         ::testing::Values(ThumbnailCase{"SameProportions", {160, 120}, "green", {160, 120}},
                                           ThumbnailCase{"OtherProportions", {160, 160}, "red", {640, 480}}),
                         [](const ::testing::TestParamInfo<ThumbnailCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Orientation: the preview shows the picture as its page will show it.

struct OrientationCase {
  const char* name;
  std::string exif;        // APP1 data, or empty for none
  QStringList corners;     // top left, top right, bottom left, bottom right, as shown
  bool onItsSide = false;  // shown taller than wide: turned a quarter
  bool thumbnail = false;
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.name; }

class PreviewOrientation : public Preview, public ::testing::WithParamInterface<OrientationCase> {};

// The colours of the stored picture's quarters, from the top left in reading order.
const QStringList kUpright{"red", "green", "blue", "yellow"};

TEST_P(PreviewOrientation, AgreesWithThePage) {
  const OrientationCase& c = GetParam();
  const QImage stored = Quarters({128, 64});
  std::string exif = c.exif;
  if (c.thumbnail) {
    // The thumbnail is stored the same way as the picture, and turned the same way.
    exif = testsupport::ExifBlockData({.Orientation = 6, .Thumbnail = JpegBytes(Quarters({64, 32}))});
  }
  const std::string jpeg = JpegBytes(stored);
  files.File("turned.jpg",
             QByteArray::fromStdString(
                 exif.empty() ? jpeg : testsupport::AfterStartOfImage(jpeg, testsupport::Segment(0xFFE1, exif))));

  Execute([&](QFileDialog* d, TPicturePreview* pane) {
    OpenFolder(d, files.Dir());
    ClickFiles(d, {"turned.jpg"});
    ASSERT_TRUE(WaitForPicture(pane));
    const QImage shown = pane->Picture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width() < shown.height(), c.onItsSide) << shown.width() << "x" << shown.height();
    const int w = shown.width(), h = shown.height();
    const QStringList corners{
        ColourName(shown.pixelColor(w / 4, h / 4)), ColourName(shown.pixelColor(3 * w / 4, h / 4)),
        ColourName(shown.pixelColor(w / 4, 3 * h / 4)), ColourName(shown.pixelColor(3 * w / 4, 3 * h / 4))};
    EXPECT_EQ(corners, c.corners);
  });
}

std::string Exif(uint16_t orientation, bool bigEndian = false) {
  return testsupport::ExifBlockData({.BigEndian = bigEndian, .Orientation = orientation});
}

INSTANTIATE_TEST_SUITE_P(
    Values, PreviewOrientation,
    ::testing::Values(OrientationCase{"NoExif", {}, kUpright}, OrientationCase{"Upright", Exif(1), kUpright},
                      OrientationCase{"Mirrored", Exif(2), {"green", "red", "yellow", "blue"}},
                      OrientationCase{"HalfTurn", Exif(3), {"yellow", "blue", "green", "red"}},
                      OrientationCase{"Flipped", Exif(4), {"blue", "yellow", "red", "green"}},
                      OrientationCase{"Transposed", Exif(5), {"red", "blue", "green", "yellow"}, true},
                      OrientationCase{"QuarterTurnClockwise", Exif(6), {"blue", "red", "yellow", "green"}, true},
                      OrientationCase{"Transversed", Exif(7), {"yellow", "green", "blue", "red"}, true},
                      OrientationCase{"QuarterTurnAnticlockwise", Exif(8), {"green", "yellow", "red", "blue"}, true},
                      OrientationCase{"BigEndianQuarterTurn", Exif(6, true), {"blue", "red", "yellow", "green"}, true},
                      OrientationCase{"ThumbnailTurnedToo", {}, {"blue", "red", "yellow", "green"}, true, true},
                      // Values the page does not turn for: the preview leaves them upright too.
                      OrientationCase{"Zero", Exif(0), kUpright}, OrientationCase{"Nine", Exif(9), kUpright},
                      OrientationCase{"OnlyInIfd1", testsupport::ExifBlockData({.Ifd1Orientation = 6}), kUpright},
                      OrientationCase{"NotExif", std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 34), kUpright}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace qtwindow
