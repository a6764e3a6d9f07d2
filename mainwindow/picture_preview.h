// The preview pane of the open-picture dialog: shows the highlighted JPEG file,
// shrunk to fit the pane with its proportions kept, or nothing when the file
// is not a picture the JPEG decoder can read.
#pragma once

#include <QFrame>
#include <QImage>

class TPicturePreview : public QFrame {
  Q_OBJECT

 public:
  explicit TPicturePreview(QWidget* parent = nullptr);

  // The decoded picture, null while the pane is empty.
  const QImage& Picture() const { return picture_; }
  // Where the picture is drawn inside the pane.
  QRect PictureArea() const;

  QSize sizeHint() const override { return {220, 220}; }

 public slots:
  void ShowPicture(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

// The size of a picture of `pictureSize` shrunk to fit inside `box` with its
// proportions kept; a picture that fits already keeps its size.
QSize FitInside(QSize pictureSize, QSize box);
