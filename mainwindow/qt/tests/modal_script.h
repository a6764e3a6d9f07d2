// SPDX-License-Identifier: MIT
// Drives the modal windows that a command opens, one step per window: each step
// waits for the next modal window of its kind and then acts on it, as a person
// would. A window that does not come, or one that nobody expected, fails the
// test and is closed, so a faulty command never leaves the test hanging.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class TModalScript {
 public:
  template <class Window>
  TModalScript& Then(std::string what, std::function<void(Window*)> act) {
    steps_.push_back({std::move(what), [](QWidget* w) { return qobject_cast<Window*>(w) != nullptr; },
                      [act](QWidget* w) { act(qobject_cast<Window*>(w)); }});
    return *this;
  }

  // Runs `command`, which is expected to open the modal windows of the steps in
  // order, and checks afterwards that every step has been taken.
  void Run(const std::function<void()>& command);

 private:
  struct Step {
    std::string what;
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> act;
  };
  std::vector<Step> steps_;
};
