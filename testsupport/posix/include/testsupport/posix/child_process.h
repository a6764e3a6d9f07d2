// SPDX-License-Identifier: MIT
// Work run in a child process, which may first limit itself or drop its
// privileges: what a test must not do to its own process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

// Runs body in a child process and answers what it returned, or a value below
// -1000 when the child died. prepare runs in the child first (limits, user).
int RunInChild(const std::function<int()>& body, const std::function<bool()>& prepare = {});
// The same for a body that answers a text; "child died" when it died.
std::string RunInChildForText(const std::function<std::string()>& body, const std::function<bool()>& prepare = {});
// A child's preparation that fills its disk at byte limit: its writes past the
// file-size limit fail with EFBIG instead of raising SIGXFSZ.
std::function<bool()> DiskFullAt(uint64_t limit);
// Runs body in a child process whose disk fills up at byte limit so.
int RunWithDiskFullAt(uint64_t limit, const std::function<int()>& body);
// Drops to the unprivileged user 65534 in the calling process; false if that fails.
bool BecomeUnprivileged();

}  // namespace testsupport
