// SPDX-License-Identifier: MIT
// A document's creation time as a PDF date, the one form every document of ours has.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// "D:YYYYMMDDHHmmSSZ" for seconds since 1970 in UTC.
std::string PdfDate(int64_t seconds);

}  // namespace cli
