// SPDX-License-Identifier: MIT
// The open-picture dialog over a folder of fixture files, run with the test
// acting as the person in front of it.
#pragma once

#include <QFileDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "modal_script.h"
#include "open_picture_dialog.h"

namespace qtwindow {

class TOpenPictureDialogFixture : public ::testing::Test {
 protected:
  // Runs the dialog with `act` as the person in front of it; answers Execute's result.
  bool Execute(const std::function<void(QFileDialog*)>& act) {
    bool confirmed = false;
    TModalScript().Then<QFileDialog>("the open-picture dialog", act).Run([&] { confirmed = dialog.Execute(); });
    return confirmed;
  }

  TFixtureFolder files;
  QWidget owner;
  TOpenPictureDialog dialog{&owner};
};

}  // namespace qtwindow
