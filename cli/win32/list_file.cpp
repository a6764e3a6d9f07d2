// SPDX-License-Identifier: MIT
// Reading a list file or standard input on Windows. Standard input that is a
// console is read as UTF-16 text and handed on in UTF-8, like a list file.
#include "list_file.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"
#include "platform/win32/utf16.h"

namespace cli {
namespace {

// A list file or a pipe; owned holds the handle when it is the program's own.
class TFileListReader final : public TListReader {
 public:
  TFileListReader(HANDLE file, platform::win32::TOwnedHandle owned) : file_(file), owned_(std::move(owned)) {}

  platform::TResult<size_t> Read(std::span<char> buffer) override {
    DWORD n = 0;
    const DWORD asked = static_cast<DWORD>(std::min<size_t>(buffer.size(), 1 << 20));
    if (!ReadFile(file_, buffer.data(), asked, &n, nullptr)) {
      // The writing end of a pipe has closed: that is the list's end.
      if (GetLastError() == ERROR_BROKEN_PIPE) return size_t{0};
      return platform::LastSystemFailure();
    }
    return static_cast<size_t>(n);
  }

 private:
  HANDLE file_;
  platform::win32::TOwnedHandle owned_;
};

// What a person types at the console, until Ctrl+Z; a name UTF-8 cannot hold
// (a lone surrogate) stays recognisably invalid, as an argument does.
class TConsoleListReader final : public TListReader {
 public:
  explicit TConsoleListReader(HANDLE console) : console_(console) {}

  platform::TResult<size_t> Read(std::span<char> buffer) override {
    while (pending_.empty() && !ended_) {
      if (platform::TResult<void> typed = ReadTyped(); !typed) return typed.Failure();
    }
    const size_t n = std::min(buffer.size(), pending_.size());
    std::memcpy(buffer.data(), pending_.data(), n);
    pending_.erase(0, n);
    return n;
  }

 private:
  // Reads what was typed next into pending_, or marks the end.
  platform::TResult<void> ReadTyped() {
    std::array<wchar_t, 4096> chunk;
    DWORD n = 0;
    if (!ReadConsoleW(console_, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr)) {
      return platform::LastSystemFailure();
    }
    std::wstring_view piece(chunk.data(), n);
    const size_t end = piece.find(L'\x1a');
    ended_ = n == 0 || end != std::wstring_view::npos;
    held_.append(piece.substr(0, end));
    // A pair of surrogates may be cut between two readings: the first waits
    // for the second.
    std::wstring text = std::move(held_);
    held_.clear();
    if (!ended_ && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
      held_.push_back(text.back());
      text.pop_back();
    }
    pending_ += platform::win32::Utf8KeepingLoneSurrogates(text);
    return {};
  }

  HANDLE console_;
  std::wstring held_;
  std::string pending_;
  bool ended_ = false;
};

// Why a list could not be opened; a folder is named so, in the library's words
// for an output that is a folder.
platform::TFailure OpenFailure(const std::wstring& name, DWORD error) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return platform::Failure(platform::TFailureKind::Refused, "a folder, not a file");
  }
  return platform::SystemFailure(static_cast<int>(error));
}

}  // namespace

platform::TResult<std::unique_ptr<TListReader>> OpenList(const std::string& listName) {
  if (listName == "-") {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) return std::unique_ptr<TListReader>(std::make_unique<TConsoleListReader>(input));
    return std::unique_ptr<TListReader>(std::make_unique<TFileListReader>(input, platform::win32::TOwnedHandle()));
  }
  const platform::TResult<platform::win32::TLongPath> where = platform::win32::LongPath(listName);
  if (!where) return where.Failure();
  const std::wstring& name = where->Path;
  platform::win32::TOwnedHandle list(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!list.IsOpen()) return OpenFailure(name, GetLastError());
  const HANDLE file = list.Get();
  return std::unique_ptr<TListReader>(std::make_unique<TFileListReader>(file, std::move(list)));
}

// No Windows name can hold a carriage return, so one before a newline is
// always the line end; Notepad and PowerShell start UTF-8 with a mark. A path
// in the long form has at most 32,767 UTF-16 code units.
TListConventions ListConventions() {
  return {.ByteOrderMark = true, .CrLfLineEnds = true, .LongestPath = 32767, .LengthInUtf16 = true};
}

}  // namespace cli
