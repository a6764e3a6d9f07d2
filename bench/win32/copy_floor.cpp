// SPDX-License-Identifier: MIT
// Windows' own floor for a conversion: the listed files concatenated into one
// output with nothing but ReadFile and WriteFile and a 1 MiB buffer. With
// --held, each file is first opened the way the conversion library must open
// an input (read sharing only, its size and identity asked with
// GetFileInformationByHandleEx) and held open until its copy, as the library
// holds every checked input.
//   jpeg_to_pdf_copy_floor [--held] OUTPUT LIST   (LIST: UTF-8 paths, one a line)
//   jpeg_to_pdf_copy_floor OUTPUT LIST --empty    (the start alone: LIST is empty)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBufferBytes = 1 << 20;

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

// The list's paths, in their order.
std::vector<std::wstring> ReadList(const char* list) {
  std::vector<std::wstring> paths;
  std::ifstream in(list, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(Wide(line));
  }
  return paths;
}

HANDLE OpenInput(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                     nullptr);
}

// Opened as the library opens an input: its size and identity asked, then held.
HANDLE OpenAndLookAt(const std::wstring& path) {
  const HANDLE file = OpenInput(path);
  if (file == INVALID_HANDLE_VALUE) return file;
  FILE_STANDARD_INFO standard{};
  FILE_ID_INFO id{};
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
      !GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Appends the whole of `input` to `output`; false on any failure.
bool CopyAll(HANDLE input, HANDLE output, std::vector<char>& buffer) {
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(input, buffer.data(), kBufferBytes, &read, nullptr)) return false;
    if (read == 0) return true;
    DWORD written = 0;
    if (!WriteFile(output, buffer.data(), read, &written, nullptr) || written != read) return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool held = argc == 4 && std::string(argv[1]) == "--held";
  const bool empty = argc == 4 && std::string(argv[3]) == "--empty";
  if (argc != 3 + int(held || empty)) {
    std::fprintf(stderr, "usage: jpeg_to_pdf_copy_floor [--held] OUTPUT LIST\n");
    return 2;
  }
  const std::vector<std::wstring> paths = ReadList(argv[2 + int(held)]);
  // A list that could not be read would time nothing but the start.
  if (paths.empty() != empty) {
    std::fprintf(stderr, "jpeg_to_pdf_copy_floor: %s: %s\n", argv[2 + int(held)],
                 empty ? "not empty" : "no paths read");
    return 2;
  }
  std::vector<HANDLE> inputs;
  if (held) {
    inputs.reserve(paths.size());
    for (const std::wstring& path : paths) {
      inputs.push_back(OpenAndLookAt(path));
      if (inputs.back() == INVALID_HANDLE_VALUE) return 1;
    }
  }
  const HANDLE output = CreateFileW(Wide(argv[1 + int(held)]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return 3;
  std::vector<char> buffer(kBufferBytes);
  for (size_t i = 0; i < paths.size(); ++i) {
    const HANDLE input = held ? inputs[i] : OpenInput(paths[i]);
    const bool copied = input != INVALID_HANDLE_VALUE && CopyAll(input, output, buffer);
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (!copied) return 1;
  }
  return CloseHandle(output) ? 0 : 3;
}
