// SPDX-License-Identifier: MIT
#include "preview_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>

namespace qtwindow {

namespace {

// Opens only regular files: a folder, a device or a pipe is never read.
int OpenRegularFile(const QByteArray& localPath) {
  struct stat st {};
  if (localPath.isEmpty() || stat(localPath.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int fd = open(localPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The open file as the preview reads it, closed when it goes.
class TPreviewFile final : public pdfassembly::TByteSource {
 public:
  // Takes `file`, opened on a descriptor it closes.
  explicit TPreviewFile(std::unique_ptr<QFile> file)
      : file_(std::move(file)), size_(uint64_t(std::max<qint64>(file_->size(), 0))) {}
  bool ReadAt(uint64_t position, void* out, size_t count) const override {
    if (position > size_ || count > size_ - position || !file_->seek(qint64(position))) return false;
    return file_->read(static_cast<char*>(out), qint64(count)) == qint64(count);
  }
  uint64_t Size() const override { return size_; }

 private:
  std::unique_ptr<QFile> file_;
  uint64_t size_;
};

}  // namespace

std::unique_ptr<pdfassembly::TByteSource> OpenPreviewFile(const QByteArray& localPath) {
  const int fd = OpenRegularFile(localPath);
  if (fd < 0) return nullptr;
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<TPreviewFile>(std::move(file));
}

}  // namespace qtwindow
