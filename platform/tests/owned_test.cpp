// SPDX-License-Identifier: MIT
// The owner of the system's resources gives each back exactly once, on every
// path: when it goes, when it is closed, when another takes its place, and
// not at all once it has been handed over.
#include "platform/owned.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A resource that is only a number; what was given back, and whether giving
// back fails, is noted here.
std::vector<int> givenBack;
bool closeFails = false;

struct TFakeCloser {
  using TValue = int;
  static TValue None() { return 0; }
  static bool Valid(TValue value) { return value != 0; }
  static bool Close(TValue value) {
    givenBack.push_back(value);
    return !closeFails;
  }
};
using TFake = platform::TOwned<TFakeCloser>;

class Owned : public ::testing::Test {
 protected:
  void SetUp() override {
    givenBack.clear();
    closeFails = false;
  }
};

TEST_F(Owned, GivesBackOnceWhicheverWayItGoes) {
  {
    TFake owner(7);
    TFake taker(std::move(owner));
    EXPECT_FALSE(owner.IsOpen());
    EXPECT_EQ(taker.Get(), 7);
    TFake replaced(8);
    replaced = std::move(taker);  // 8 goes now, 7 when replaced goes
    EXPECT_EQ(givenBack, std::vector<int>{8});
  }
  EXPECT_EQ(givenBack, (std::vector<int>{8, 7}));
}

TEST_F(Owned, CloseSaysWhetherGivingBackFailedAndGivesBackOnce) {
  TFake good(1);
  EXPECT_TRUE(good.Close());
  EXPECT_FALSE(good.IsOpen());
  EXPECT_TRUE(good.Close()) << "nothing held: nothing to fail";

  closeFails = true;
  TFake bad(2);
  EXPECT_FALSE(bad.Close());
  EXPECT_FALSE(bad.IsOpen()) << "released even when giving back fails";
  EXPECT_EQ(givenBack, (std::vector<int>{1, 2}));
}

TEST_F(Owned, OutGivesBackWhatWasHeldBeforeACallPutsANewOne) {
  TFake owner(3);
  *owner.Out() = 4;
  EXPECT_EQ(givenBack, std::vector<int>{3});
  EXPECT_EQ(owner.Get(), 4);
}

}  // namespace
