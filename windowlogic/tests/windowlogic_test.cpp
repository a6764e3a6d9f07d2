// The logic both windows share: the buttons' states and the outcome messages.
#include <gtest/gtest.h>

#include "windowlogic/button_states.h"
#include "windowlogic/outcome_message.h"

namespace {

using windowlogic::TOutcomeKind;

TEST(ButtonStates, DeleteAndConvertNeedAnEntryAddingIsAlwaysPossible) {
  struct Case {
    size_t entries;
    bool button2;
    bool button3;
  };
  // The step from 0 to 1 entry is where both buttons change; 2 and 100000 check that more entries
  // do not switch them off again.
  const Case cases[] = {{0, false, false}, {1, true, true}, {2, true, true}, {100000, true, true}};
  for (const Case& c : cases) {
    // Names the row's entry count in a failure, since all rows share the same expectations.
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
  // The named codes have fixed texts, and crWriteFailed and crBadOutput share one. The bare
  // numbers stand for results without a text of their own: the number is put before the final full
  // stop, so 2 ends in "yarandi2." The largest 32-bit signed value checks that a long number is
  // written in full.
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

}  // namespace
