// SPDX-License-Identifier: MIT
// Making the files the window tests work on, in a folder of their own.
#include "fixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

// Makes the files the tests need and reads results back. Names are resolved against one temporary
// directory, which QTemporaryDir deletes with its contents when the fixture folder is destroyed;
// temp_ has to be declared before dir_, which is built from its path. A failed write is reported
// through EXPECT_ and the path is still returned. PdfPageCount stands apart and asks the external
// program pdfinfo.
TFixtureFolder::TFixtureFolder() : dir_(temp_.path()) { EXPECT_TRUE(temp_.isValid()); }

QString TFixtureFolder::Jpeg(const QString& name, QSize size, QImage::Format format, QColor colour) const {
  QImage image(size, format);
  image.fill(colour);
  const QString path = Path(name);
  EXPECT_TRUE(image.save(path, "JPEG", 90)) << path.toStdString();
  return path;
}

QString TFixtureFolder::File(const QString& name, const QByteArray& contents) const {
  const QString path = Path(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()) << path.toStdString();
  return path;
}

QByteArray TFixtureFolder::LocalFile(const QByteArray& localName, const QByteArray& contents) const {
  // The name stays raw bytes and goes straight to the POSIX call, since a QString could not carry
  // bytes that are not valid text.
  const QByteArray path = QFile::encodeName(dir_.absolutePath()) + "/" + localName;
  const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  EXPECT_GE(fd, 0) << path.toStdString();
  if (fd < 0) return path;
  EXPECT_EQ(write(fd, contents.constData(), size_t(contents.size())), contents.size());
  close(fd);
  return path;
}

QByteArray TFixtureFolder::Contents(const QString& name) const {
  QFile file(Path(name));
  // A file that cannot be opened gives the same empty answer as an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PdfPageCount(const QString& path) {
  QProcess pdfinfo;
  pdfinfo.start(QStringLiteral("pdfinfo"), {path});
  if (!pdfinfo.waitForFinished() || pdfinfo.exitCode() != 0) return -1;
  // Multiline mode lets the anchors match at any line of the report, so "Pages:   2" among other
  // lines gives 2.
  const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                         .match(QString::fromLocal8Bit(pdfinfo.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}
