// SPDX-License-Identifier: MIT
// A test's files written and read whole.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Replaces the file at path with exactly bytes; throws when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The whole file at path; throws when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testsupport
