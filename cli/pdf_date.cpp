// SPDX-License-Identifier: MIT
// A document's creation time as a PDF date.
#include "pdf_date.h"

#include <chrono>
#include <cstdio>

namespace cli {

std::string PdfDate(int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds now{std::chrono::seconds{seconds}};
  // Civil date and time in UTC, without the C library's per-system gmtime variants.
  const sys_days day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{now - day};
  char text[80];  // room for any int the fields could hold
  std::snprintf(text, sizeof text, "D:%04d%02u%02u%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace cli
