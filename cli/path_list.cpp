// SPDX-License-Identifier: MIT
// Reading a list of image paths from a file or from standard input.
#include "path_list.h"

#include <array>
#include <string>
#include <utility>

namespace cli {
namespace {

// Byte-order marks: UTF-8's is dropped; a UTF-16 text (PowerShell's ">" writes
// one) is refused rather than read as bytes no name matches.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// Every JPEG file begins with a start-of-image marker and the next marker's
// first byte.
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";
// As many bytes as the checks of a list's start look at.
constexpr size_t kStartLength = 3;

// How a list is named in messages: its path, or "standard input".
std::string ListDisplayName(const std::string& listName) { return listName == "-" ? "standard input" : listName; }

// The length of a path as the system counts it: its bytes, or its UTF-16
// code units (one for each byte that begins a UTF-8 sequence or stands
// alone, two for a sequence of four bytes).
size_t PathLength(std::string_view path, bool inUtf16) {
  if (!inUtf16) return path.size();
  size_t units = 0;
  for (const char c : path) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

// At most this many bytes hold a path no longer than the longest one (in
// UTF-8 a code unit takes up to three bytes), with one more for the carriage
// return of a CR LF line end.
size_t MostBytesOfAPath(const TListConventions& conventions) {
  return conventions.LongestPath * (conventions.LengthInUtf16 ? 3 : 1) + 1;
}

}  // namespace

TPathListSplitter::TPathListSplitter(char separator, const TListConventions& conventions)
    : separator_(separator), conventions_(conventions) {}

platform::TResult<void> TPathListSplitter::Take(std::string_view piece, std::vector<std::string>& paths) {
  while (!piece.empty()) {
    const size_t end = piece.find(separator_);
    const std::string_view part = piece.substr(0, end);
    // A NUL byte would silently cut the path short when the file is opened.
    if (separator_ != '\0' && part.find('\0') != std::string_view::npos) {
      return Refusal("holds a NUL byte; with -0 it is read as a NUL-separated list");
    }
    entry_ += part;
    if (end == std::string_view::npos) {
      // A name that can no longer become a path the system opens (a stream
      // without a separator) is refused while it is still short.
      if (entry_.size() <= MostBytesOfAPath(conventions_)) return {};
      return TooLong();
    }
    if (platform::TResult<void> completed = Complete(paths); !completed) return completed;
    ++number_;
    piece.remove_prefix(end + 1);
  }
  return {};
}

platform::TResult<void> TPathListSplitter::Finish(std::vector<std::string>& paths) { return Complete(paths); }

platform::TResult<void> TPathListSplitter::Complete(std::vector<std::string>& paths) {
  std::string_view path = entry_;
  if (conventions_.CrLfLineEnds && separator_ == '\n' && path.ends_with('\r')) path.remove_suffix(1);
  if (PathLength(path, conventions_.LengthInUtf16) > conventions_.LongestPath) return TooLong();
  if (!path.empty()) paths.emplace_back(path);
  entry_.clear();
  return {};
}

platform::TFailure TPathListSplitter::TooLong() const {
  return Refusal("a name longer than the " + std::to_string(conventions_.LongestPath) +
                 (conventions_.LengthInUtf16 ? " characters" : " bytes") + " a path may have");
}

platform::TFailure TPathListSplitter::Refusal(std::string_view reason) const {
  return platform::Failure(platform::TFailureKind::Refused, (separator_ == '\n' ? "line " : "entry ") +
                                                                std::to_string(number_) + ": " + std::string(reason));
}

std::vector<std::string> SplitPathList(std::string_view bytes, char separator, bool crLfLineEnds) {
  TListConventions conventions{.CrLfLineEnds = crLfLineEnds};
  conventions.LongestPath = std::numeric_limits<size_t>::max() / 4;
  TPathListSplitter splitter(separator, conventions);
  std::vector<std::string> paths;
  // Without a limit on a path's length, only a NUL byte in a list of lines
  // is refused: the paths before it are those of the list.
  if (splitter.Take(bytes, paths)) (void)splitter.Finish(paths);
  return paths;
}

platform::TResult<void> ReadPathList(const std::string& listName, bool nullSeparated, std::vector<std::string>& paths) {
  const std::string shown = ListDisplayName(listName);
  // The failure, its reason said of the list.
  const auto fail = [&](platform::TFailure failure) {
    failure.Reason = shown + ": " + failure.Reason;
    return failure;
  };
  const auto refuse = [&](std::string reason) {
    return fail(platform::Failure(platform::TFailureKind::Refused, std::move(reason)));
  };
  platform::TResult<std::unique_ptr<TListReader>> list = OpenList(listName);
  if (!list) return fail(list.Failure());
  std::array<char, 64 * 1024> chunk;
  // The list's start, once as much of it as the checks look at has come (or
  // the whole list, when it is shorter).
  std::string start;
  bool ended = false;
  while (start.size() < kStartLength && !ended) {
    const platform::TResult<size_t> read = (*list)->Read(chunk);
    if (!read) return fail(read.Failure());
    ended = *read == 0;
    start.append(chunk.data(), *read);
  }
  // A photo named where its list belongs ("--files-from photo.jpg"): its
  // bytes are no names, whichever separator is asked for.
  if (start.starts_with(kJpegStart)) return refuse("is a JPEG file, not a list of names");
  const TListConventions conventions = ListConventions();
  std::string_view text = start;
  if (conventions.ByteOrderMark) {
    if (text.starts_with(kUtf16LittleEndianMark) || text.starts_with(kUtf16BigEndianMark)) {
      return refuse("is UTF-16 text; lists are read as UTF-8");
    }
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  }
  TPathListSplitter splitter(nullSeparated ? '\0' : '\n', conventions);
  if (platform::TResult<void> taken = splitter.Take(text, paths); !taken) return fail(taken.Failure());
  while (!ended) {
    const platform::TResult<size_t> read = (*list)->Read(chunk);
    if (!read) return fail(read.Failure());
    ended = *read == 0;
    platform::TResult<void> taken = splitter.Take(std::string_view(chunk.data(), *read), paths);
    if (!taken) return fail(taken.Failure());
  }
  if (platform::TResult<void> finished = splitter.Finish(paths); !finished) return fail(finished.Failure());
  return {};
}

}  // namespace cli
