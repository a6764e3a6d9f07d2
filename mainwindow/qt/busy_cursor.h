// SPDX-License-Identifier: MIT
// Shows the busy cursor over the whole program while an object of this type lives.
#pragma once

namespace qtwindow {

class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace qtwindow
