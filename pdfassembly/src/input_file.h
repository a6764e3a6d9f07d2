// Opening image files for reading: only regular files, never anything that could block.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pdfassembly {

// Which file a path names, whatever its spelling: hard and symbolic links to one
// file share it.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// An open regular file, closed when the object goes away.
class TInputFile {
 public:
  // Opens path for reading when it names a regular file (symbolic links
  // followed); folders, FIFOs, sockets and devices answer nothing, and so does
  // anything that cannot be opened.
  static std::optional<TInputFile> Open(const std::string& path);
  // Opens again a path that Open accepted a moment ago, with one system call
  // fewer: the look before opening is left out (see the definition for why
  // that is safe). Answers nothing unless the file is still a regular file.
  static std::optional<TInputFile> Reopen(const std::string& path);

  TInputFile(TInputFile&& other) noexcept;
  TInputFile& operator=(TInputFile&& other) noexcept;
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  ~TInputFile();

  int Descriptor() const { return fd_; }
  uint64_t Size() const { return size_; }
  TFileIdentity Identity() const { return identity_; }

 private:
  // Wraps an open descriptor; answers nothing, closing it, unless it holds a
  // regular file (and, when expected is given, that very file).
  static std::optional<TInputFile> Adopt(int fd, const TFileIdentity* expected);

  TInputFile(int fd, uint64_t size, TFileIdentity identity)
      : fd_(fd), size_(size), identity_(identity) {}

  int fd_ = -1;
  uint64_t size_ = 0;
  TFileIdentity identity_;
};

// Reads up to size bytes at offset; answers how many were read, or -1 on error.
// Reads less than size only at the end of the file.
ssize_t ReadFully(int fd, void* buffer, size_t size, uint64_t offset);

}  // namespace pdfassembly
