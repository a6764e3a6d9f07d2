// SPDX-License-Identifier: MIT
// The preview pane of the open-picture dialog: shows the highlighted JPEG file
// upright as its page will be, shrunk to fit the pane with its proportions
// kept, or nothing when the file is not a picture the JPEG decoder can read.
// Pictures are decoded on the preview's own thread (windowlogic's
// TLatestRequestWorker), so the dialog answers at once whatever is
// highlighted; when the highlight moves on, the older decode is dropped and
// only the latest file is shown. That thread and its latest request are the
// program's, not each pane's: one pane at a time (the dialog is modal).
#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>

#include <cstdint>

namespace qtwindow {

class TPicturePreview : public QFrame {
  Q_OBJECT

 public:
  explicit TPicturePreview(QWidget* parent = nullptr);
  // A decode still running stops (the pane's, being the latest): nobody will
  // see its picture.
  ~TPicturePreview() override;

  // The decoded picture, null while the pane is empty.
  const QImage& Picture() const { return picture_; }
  // Where the picture is drawn inside the pane.
  QRect PictureArea() const;
  // The file the pane shows or is decoding; empty when it is cleared.
  const QByteArray& File() const { return file_; }
  // True while the latest file is still being decoded.
  bool Decoding() const { return decoding_; }

  // At most a fifth of the screen's width, so that on a small screen the file
  // list keeps room for its names beside the pane.
  QSize sizeHint() const override;

 public slots:
  // Shows the file whose name is the bytes `localPath`, once it is decoded.
  void ShowFile(const QByteArray& localPath);
  void Clear();

 signals:
  // The latest file is decoded and shown (or shown as empty).
  void Shown();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Show(uint64_t request, const QImage& picture);

  QImage picture_;
  QByteArray file_;
  bool decoding_ = false;
};

}  // namespace qtwindow
