// SPDX-License-Identifier: MIT
// Files that the window tests work on, made at test time in a folder of their own.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

class TFixtureFolder {
 public:
  TFixtureFolder();

  const QDir& Dir() const { return dir_; }
  QString Path(const QString& name) const { return dir_.absoluteFilePath(name); }

  // A JPEG file of one colour; Format_Grayscale8 gives a one-component (greyscale) JPEG.
  QString Jpeg(const QString& name, QSize size = {64, 48}, QImage::Format format = QImage::Format_RGB32,
               QColor colour = Qt::red) const;
  QString File(const QString& name, const QByteArray& contents) const;
  // A file whose name is the bytes `localName`, which need not be UTF-8; answers its full path's bytes.
  QByteArray LocalFile(const QByteArray& localName, const QByteArray& contents) const;
  QByteArray Contents(const QString& name) const;

 private:
  QTemporaryDir temp_;
  QDir dir_;
};

// How long a worker held at a gate waits for a test that failed before it
// opened the gate, before it goes on (testsupport::TGate::PassWithin).
constexpr std::chrono::seconds kGateLimit{20};

// The number of pages of a PDF file as a PDF reader (pdfinfo) sees it; -1 when
// it cannot read the file.
int PdfPageCount(const QString& path);
