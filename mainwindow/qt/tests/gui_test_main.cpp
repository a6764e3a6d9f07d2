// SPDX-License-Identifier: MIT
// Runs the window tests inside one application object, as the program runs.
// Listing the tests needs no display, so it makes no application object; run
// without a display, every test is skipped with the reason, or fails with it
// where JPEG_TO_PDF_REQUIRE_DISPLAY is set (as the full test run sets it).
// The file dialogs keep their settings and recent places in the user's
// configuration; the tests give them a home of their own, made before the
// application starts and removed after it, so they never touch the real one.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void UseOwnHome(const QTemporaryDir& home) {
  const QDir dir(home.path());
  const std::pair<const char*, const char*> folders[] = {{"HOME", "."},
                                                         {"XDG_CONFIG_HOME", ".config"},
                                                         {"XDG_DATA_HOME", ".local/share"},
                                                         {"XDG_CACHE_HOME", ".cache"},
                                                         {"XDG_STATE_HOME", ".local/state"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
  for (const auto& [variable, folder] : folders) {
    dir.mkpath(folder);
    setenv(variable, dir.absoluteFilePath(folder).toLocal8Bit().constData(), 1);
  }
  QFile::setPermissions(dir.absoluteFilePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The file dialogs remember their view, sorting and columns; every test
// starts with none of that, as for a new user.
class TForgetDialogSettings : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.clear();
    settings.sync();
  }
};

// Why the application could not open a window here, or nothing when it can:
// Qt would end the program at once instead of running a single test.
std::string MissingDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (platform.startsWith("xcb") && !x) return "no X display: DISPLAY is not set";
  if (platform.startsWith("wayland") && !wayland) return "no Wayland display: WAYLAND_DISPLAY is not set";
  if (platform.isEmpty() && !x && !wayland)
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (start Xvfb, as scripts/test.sh does)";
  return {};
}

// Stands in for every window test where there is no display.
class TNoDisplay : public ::testing::Environment {
 public:
  explicit TNoDisplay(std::string reason) : reason_(std::move(reason)) {}
  void SetUp() override { GTEST_SKIP() << "the window tests need a display: " << reason_; }

 private:
  std::string reason_;
};

}  // namespace

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (const std::string missing = MissingDisplay(); !missing.empty()) {
    if (qEnvironmentVariableIsSet("JPEG_TO_PDF_REQUIRE_DISPLAY")) {
      std::fprintf(stderr, "the window tests cannot run: %s\n", missing.c_str());
      return 1;
    }
    ::testing::AddGlobalTestEnvironment(new TNoDisplay(missing));
    return RUN_ALL_TESTS();
  }
  const QTemporaryDir home;
  if (!home.isValid()) return 2;
  UseOwnHome(home);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TForgetDialogSettings);
  return RUN_ALL_TESTS();
}
