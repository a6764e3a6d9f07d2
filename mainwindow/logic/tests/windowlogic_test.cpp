// SPDX-License-Identifier: MIT
// The logic both windows share: the buttons' states, the outcome messages,
// the preview's sizes and the order of picked files.
#include <gtest/gtest.h>

#include "windowlogic/button_states.h"
#include "windowlogic/outcome_message.h"
#include "windowlogic/picked_order.h"
#include "windowlogic/preview_geometry.h"
#include "windowlogic/progress_text.h"

namespace {

using windowlogic::TOutcomeKind;

TEST(ButtonStates, DeleteAndConvertNeedAnEntryAddingIsAlwaysPossible) {
  struct Case {
    size_t entries;
    bool button2;
    bool button3;
  };
  // Zero against one entry is the edge that matters. The counts 2 and 100000 catch a condition
  // that holds for exactly one entry or that has an upper limit.
  const Case cases[] = {{0, false, false}, {1, true, true}, {2, true, true}, {100000, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    const windowlogic::TButtonStates states = windowlogic::ButtonStatesFor(c.entries);
    EXPECT_TRUE(states.Button1Enabled);
    EXPECT_EQ(states.Button2Enabled, c.button2);
    EXPECT_EQ(states.Button3Enabled, c.button3);
  }
}

TEST(OutcomeMessage, EveryResultHasItsKindCaptionAndText) {
  struct Case {
    pdfassembly::TConvertResult result;
    TOutcomeKind kind;
    const char* caption;
    const char* text;
  };
  // A result without wording of its own has its number put between the fixed text and the full
  // stop, so 2 ends in "yarandi2.". Zero takes that path too: it is an error here, not success.
  // 2147483647 is the largest signed 32-bit value and must be printed whole.
  const Case cases[] = {
      {pdfassembly::crWriteFailed, TOutcomeKind::Error, "Error", "\rMumkun deyil !"},
      {pdfassembly::crSuccess, TOutcomeKind::Information, "Information", "\rUgurla cevrildi !"},
      {pdfassembly::crBadOutput, TOutcomeKind::Error, "Error", "\rMumkun deyil !"},
      {0, TOutcomeKind::Error, "Error", "\rSekil seciminde problem yarandi0."},
      {2, TOutcomeKind::Error, "Error", "\rSekil seciminde problem yarandi2."},
      {2147483647, TOutcomeKind::Error, "Error", "\rSekil seciminde problem yarandi2147483647."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const windowlogic::TOutcomeMessage message = windowlogic::OutcomeMessageFor(c.result);
    EXPECT_EQ(message.Kind, c.kind);
    EXPECT_EQ(message.Caption, c.caption);
    EXPECT_EQ(message.Text, c.text);
  }
}

TEST(PreviewGeometry, FitInsideShrinksWhatIsTooLargeKeepingProportionsAndLeavesTheRest) {
  using windowlogic::TPixelSize;
  struct Case {
    TPixelSize picture, box, fitted;
  };
  // The side that needs the stronger shrinking sets the scale, and the other side is rounded down:
  // 6000x4000 in 512x512 gives 4000 * 512 / 6000 = 341.3, so 341. Rounding down may leave a side
  // of 0, so callers must expect a fitted size without pixels even from a picture that has some.
  // 65535 * 2147483647 is about 1.4e14, far more than 32 bits hold.
  const Case cases[] = {
      {{100, 50}, {200, 200}, {100, 50}},         // fits: kept
      {{200, 200}, {200, 200}, {200, 200}},       // exactly the box
      {{400, 200}, {200, 200}, {200, 100}},       // wide: the width decides
      {{200, 400}, {200, 200}, {100, 200}},       // tall: the height decides
      {{6000, 4000}, {512, 512}, {512, 341}},     // rounded down
      {{65535, 1}, {512, 512}, {512, 0}},         // a line shrinks to nothing
      {{65535, 65535}, {2147483647, 1}, {1, 1}},  // no product overflows
      {{0, 10}, {200, 200}, {0, 0}},              // empty picture
      {{10, 10}, {0, 200}, {0, 0}},               // empty box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.picture.Width) + "x" + std::to_string(c.picture.Height));
    const TPixelSize fitted = windowlogic::FitInside(c.picture, c.box);
    EXPECT_EQ(fitted.Width, c.fitted.Width);
    EXPECT_EQ(fitted.Height, c.fitted.Height);
  }
}

TEST(PreviewGeometry, AThumbnailStandsInOnlyWithThePicturesProportions) {
  struct Case {
    windowlogic::TPixelSize thumbnail, picture;
    bool standsIn;
  };
  // 4032:3000 is 1.344 against 1.333 for 4:3, under one percent apart, while 16:9 is 1.778. The
  // empty sizes need a rule of their own: compared by cross products, a 0x0 thumbnail would match
  // every picture, since 0 * 3000 equals 0 * 4000.
  const Case cases[] = {
      {{160, 120}, {4000, 3000}, true},   // 4:3 both
      {{160, 120}, {4032, 3000}, true},   // within 2 %
      {{160, 120}, {1920, 1080}, false},  // 4:3 of a 16:9 photo: cut
      {{120, 160}, {4000, 3000}, false},  // turned the other way
      {{0, 0}, {4000, 3000}, false},     {{160, 120}, {0, 3000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.picture.Width) + "x" + std::to_string(c.picture.Height));
    EXPECT_EQ(windowlogic::ThumbnailStandsIn(c.thumbnail, c.picture), c.standsIn);
  }
}

TEST(PickedOrder, FollowsTheViewWhereEveryNameIsFoundAndElseKeepsThePickedOrder) {
  struct Case {
    const char* what;
    std::vector<std::wstring> picked, shown;
    // Indices into `picked`, in the order the files are to be taken: {1, 2, 0} means a.jpg, b.jpg,
    // then c.jpg.
    std::vector<size_t> order;
  };
  // One name that is missing or ambiguous keeps the whole picked order, not just that file's
  // place. With two entries "a" in the view, a.jpg cannot be tied to either, so {0, 1} stays.
  // Equal names keep their picked order among themselves, hence 0 before 2 for the two b.jpg.
  const Case cases[] = {
      {"the last clicked handed over first",
       {L"c.jpg", L"a.jpg", L"b.jpg"},
       {L"a.jpg", L"b.jpg", L"c.jpg", L"d.jpg"},
       {1, 2, 0}},
      {"a view sorted the other way", {L"a.jpg", L"c.jpg"}, {L"d.jpg", L"c.jpg", L"b.jpg", L"a.jpg"}, {1, 0}},
      {"extensions hidden", {L"b.jpeg", L"a.jpg"}, {L"sub", L"a", L"b"}, {1, 0}},
      {"a name the view lacks (typed)", {L"c.jpg", L"x.jpg", L"a.jpg"}, {L"a.jpg", L"c.jpg"}, {0, 1, 2}},
      {"a hidden extension that two files share", {L"b.jpg", L"a.jpg"}, {L"a", L"a", L"b"}, {0, 1}},
      {"the same name twice", {L"b.jpg", L"a.jpg", L"b.jpg"}, {L"a.jpg", L"b.jpg"}, {1, 0, 2}},
      {"nothing picked", {}, {L"a.jpg"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(windowlogic::ShownOrder(c.picked, c.shown), c.order);
  }
}

TEST(ProgressText, PagesAlwaysBytesOnceTheDocumentsSizeIsKnown) {
  struct Case {
    pdfassembly::TConvertProgress progress;
    const char* text;
    int permille;
  };
  // The permille follows the bytes, not the pages: 999 of 4000 is 249.75, cut to 249, where one
  // page of three would give 333. A total of 0 bytes leaves the sizes out of the text and must not
  // be divided by. Units step by 1000, so 999 stays in bytes and 4000 becomes 4.0 kB. The terabyte
  // case needs 64-bit arithmetic.
  const Case cases[] = {
      {{0, 3, 0, 0}, "0 / 3 sehife", 0},
      {{1, 3, 999, 4000}, "1 / 3 sehife, 999 bytes / 4.0 kB", 249},
      {{37, 100, 112'400'000, 301'200'000}, "37 / 100 sehife, 112.4 MB / 301.2 MB", 373},
      {{3, 3, 1'500'000'000'000, 1'500'000'000'000}, "3 / 3 sehife, 1.5 TB / 1.5 TB", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(windowlogic::ProgressText(c.progress), c.text);
    EXPECT_EQ(windowlogic::ProgressPermille(c.progress), c.permille);
  }
}

}  // namespace
