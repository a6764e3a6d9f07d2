// Runs the window tests inside one application object, as the program runs.
// The file dialogs keep their settings and recent places in the user's
// configuration; the tests give them a home of their own, made before the
// application starts and removed after it, so they never touch the real one.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void UseOwnHome(const QTemporaryDir& home) {
  const QDir dir(home.path());
  const std::pair<const char*, const char*> folders[] = {
      {"HOME", "."},           {"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
      {"XDG_CACHE_HOME", ".cache"}, {"XDG_STATE_HOME", ".local/state"}, {"XDG_RUNTIME_DIR", "runtime"}};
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

}  // namespace

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  const QTemporaryDir home;
  if (!home.isValid()) return 2;
  UseOwnHome(home);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TForgetDialogSettings);
  return RUN_ALL_TESTS();
}
