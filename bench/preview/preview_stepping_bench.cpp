// SPDX-License-Identifier: MIT
// Steps through a folder of large progressive photos in the open-picture
// dialog, as a person holding the Down key does, and reports the longest time
// the dialog's thread was blocked, beside what one preview decode costs.
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "open_picture_dialog.h"
#include "picture_preview.h"
#include "preview_decoder.h"

namespace {

constexpr int kStepIntervalMs = 100;  // a held key repeats about this often
constexpr int kTickMs = 2;            // how finely the dialog's thread is watched

// Writes a width x height picture with fine detail (so the JPEG is not trivially
// small) as a binary PPM, and compresses it with cjpeg as a progressive JPEG.
bool MakeProgressivePhoto(const QString& path, int width, int height, const QString& scratch) {
  const QString ppm = scratch + QStringLiteral("/photo.ppm");
  {
    QFile out(ppm);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QStringLiteral("P6 %1 %2 255\n").arg(width).arg(height).toLatin1());
    QByteArray row(qsizetype(width) * 3, '\0');
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        row[3 * x] = char((x * 255) / width);
        row[3 * x + 1] = char((y * 255) / height);
        row[3 * x + 2] = char((x ^ y) * 7);
      }
      out.write(row);
    }
  }
  QProcess cjpeg;
  cjpeg.start(QStringLiteral("cjpeg"), {"-progressive", "-quality", "90", "-outfile", path, ppm});
  const bool made = cjpeg.waitForFinished(-1) && cjpeg.exitCode() == 0;
  QFile::remove(ppm);
  return made;
}

// The longest gap between ticks of a fine timer on the dialog's thread.
class TStallWatch : public QObject {
 public:
  TStallWatch() {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { longest_ = std::max(longest_, sinceTick_.restart() - kTickMs); });
  }
  void Start() {
    longest_ = 0;
    sinceTick_.start();
    timer_.start();
  }
  qint64 LongestMs() const { return longest_; }

 private:
  QTimer timer_;
  QElapsedTimer sinceTick_;
  qint64 longest_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int photos = argc > 1 ? atoi(argv[1]) : 8;
  const int width = argc > 2 ? atoi(argv[2]) : 6000;
  const int height = argc > 3 ? atoi(argv[3]) : 4000;

  QTemporaryDir folder;
  std::printf("making %d progressive photos of %d x %d pixels with cjpeg...\n", photos, width, height);
  const QString first = folder.filePath(QStringLiteral("photo_000.jpg"));
  if (!MakeProgressivePhoto(first, width, height, folder.path())) {
    std::fprintf(stderr, "cjpeg failed\n");
    return 1;
  }
  for (int i = 1; i < photos; ++i)
    QFile::copy(first, folder.filePath(QStringLiteral("photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
  std::printf("each photo: %.1f MB\n", QFile(first).size() / 1e6);

  QElapsedTimer decode;
  decode.start();
  const QImage picture = qtwindow::DecodePreview(QFile::encodeName(first), QSize(1024, 1024));
  std::printf(
      "one preview decode on its own: %lld ms (%dx%d); a decode on the dialog's thread would block it this long\n",
      decode.elapsed(), picture.width(), picture.height());

  TStallWatch watch;
  QWidget owner;
  qtwindow::TOpenPictureDialog dialog(&owner);
  qint64 lastShownAfterMs = -1;

  // Acts in the dialog once it shows: opens the folder, highlights the first
  // photo, then presses Down once per step interval.
  QTimer script;
  script.setInterval(20);
  int step = -1;
  QElapsedTimer sinceLastStep;
  QObject::connect(&script, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    auto* pane = d->findChild<qtwindow::TPicturePreview*>(QStringLiteral("picturePreview"));
    if (step == -1) {
      d->setDirectory(folder.path());
      step = 0;
      return;
    }
    if (step == 0) {
      if (view->model()->rowCount(view->rootIndex()) < photos) return;  // still reading the folder
      view->setFocus();
      view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
      watch.Start();
      sinceLastStep.start();
      step = 1;
      script.setInterval(kStepIntervalMs);
      return;
    }
    if (step < photos) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QApplication::sendEvent(view, &press);
      sinceLastStep.restart();
      ++step;
      return;
    }
    if (pane->Decoding()) return;
    lastShownAfterMs = sinceLastStep.elapsed();
    script.stop();
    d->reject();
  });
  script.start();
  dialog.Execute();

  std::printf("stepped through %d photos, one every %d ms\n", photos, kStepIntervalMs);
  std::printf("longest stall of the dialog's thread: %lld ms\n", watch.LongestMs());
  std::printf("last highlighted photo shown %lld ms after it was highlighted (checked every %d ms)\n", lastShownAfterMs,
              kStepIntervalMs);
  return 0;
}
