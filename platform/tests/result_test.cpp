// SPDX-License-Identifier: MIT
// A result hands over a value that cannot be copied, and a failure keeps its
// kind, the system's code and the words a person reads.
#include "platform/result.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/system_reason.h"

namespace {

using platform::TFailureKind;
using platform::TResult;

TResult<std::unique_ptr<int>> Made(bool succeed) {
  if (!succeed) return platform::Failure(TFailureKind::Refused, "not made");
  return std::make_unique<int>(5);
}

TEST(Result, HandsOverAValueThatCannotBeCopied) {
  TResult<std::unique_ptr<int>> made = Made(true);
  ASSERT_TRUE(made);
  std::unique_ptr<int> value = std::move(*made);
  EXPECT_EQ(*value, 5);

  const TResult<std::unique_ptr<int>> refused = Made(false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Failure().Kind, TFailureKind::Refused);
  EXPECT_EQ(refused.Failure().SystemCode, 0);
  EXPECT_EQ(refused.Failure().Reason, "not made");
}

TEST(Result, ASystemFailureSaysTheSystemsWordsAndTheDetailAfterThem) {
  // 2 is ENOENT on POSIX systems and ERROR_FILE_NOT_FOUND on Windows.
  const platform::TFailure plain = platform::SystemFailure(2);
  EXPECT_EQ(plain.Kind, TFailureKind::System);
  EXPECT_EQ(plain.SystemCode, 2);
  EXPECT_EQ(plain.Reason, platform::SystemReason(2));
  EXPECT_FALSE(plain.Reason.empty());
  EXPECT_NE(plain.Reason.back(), '.') << "the reason goes inside a sentence";
  EXPECT_EQ(platform::SystemFailure(2, "a detail").Reason, platform::SystemReason(2) + " (a detail)");
}

TEST(Result, ValueOrStandsInForTheValueOfAFailure) {
  const TResult<int> failed = platform::Failure(TFailureKind::Changed, "changed");
  EXPECT_EQ(failed.ValueOr(-1), -1);
  EXPECT_EQ(TResult<int>(3).ValueOr(-1), 3);
  const TResult<void> done;
  EXPECT_TRUE(done);
  const TResult<void> stopped = platform::Failure(TFailureKind::Stopped, "interrupted");
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.Failure().Kind, TFailureKind::Stopped);
}

}  // namespace
