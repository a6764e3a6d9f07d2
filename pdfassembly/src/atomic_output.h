// The output file, written beside its destination and put in place whole.
#pragma once

#include <optional>
#include <string>

#include "input_file.h"

namespace pdfassembly {

// A new, still invisible file in the destination's folder. Commit puts it at the
// destination in one step (replacing any file there); until then, and forever
// when Commit is not reached, the destination keeps what it held and nothing is
// left beside it.
class TAtomicOutput {
 public:
  // Prepares to write the document for outputPath. A symbolic link at the path
  // is followed, so the document replaces the file it points to. Answers nothing
  // when the destination cannot take the document: a folder or other file that
  // is not a regular file, an existing file the user may not write, a missing
  // or unwritable folder.
  static std::optional<TAtomicOutput> Create(const std::string& outputPath);

  TAtomicOutput(TAtomicOutput&& other) noexcept;
  TAtomicOutput& operator=(TAtomicOutput&&) = delete;
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;
  ~TAtomicOutput();

  // Descriptor to write the document to.
  int Descriptor() const { return fd_; }
  // The file that Commit would replace, if one exists.
  std::optional<TFileIdentity> ReplacedFile() const { return replaced_; }
  // Closes the document and puts it at the destination; false, with the
  // destination unchanged and nothing left beside it, when any step fails.
  bool Commit();

 private:
  TAtomicOutput(int dirFd, std::string name) : dirFd_(dirFd), name_(std::move(name)) {}
  bool OpenTemporary();
  bool GiveTemporaryName();

  int dirFd_ = -1;         // the destination's folder
  std::string name_;       // the destination's name in that folder
  int fd_ = -1;            // the document being written
  std::string tempName_;   // the document's name in the folder, once it has one
  bool unnamed_ = false;   // opened with O_TMPFILE: no name until Commit
  std::optional<TFileIdentity> replaced_;
  mode_t replacedMode_ = 0;
  uid_t replacedOwner_ = 0;
  gid_t replacedGroup_ = 0;
};

}  // namespace pdfassembly
