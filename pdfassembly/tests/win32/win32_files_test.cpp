// SPDX-License-Identifier: MIT
// Windows' own rows: files held by other programs, a run killed on its way,
// devices, read-only files, every spelling of an input as the output, long and
// Unicode names. (A full drive, a kill by the host and a document past 4 GiB
// need the host: scripts/windows_faults.sh.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "conversion_fixtures.h"
#include "pdfassembly/convert.h"
#include "platform/win32/utf16.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using pdfassemblytest::Outcome;
using namespace pdfassembly;

// The path of a test program built beside this one.
std::wstring SiblingProgram(const char* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return (fs::path(self).parent_path() / name).wstring();
}

// Another program, started with a pipe to its input and one from its output.
// The gate: the constructor returns once the program has said its first line
// (or ended without one); the program goes on when its input ends, which the
// destructor brings about, or is killed where it stands.
class TGatedProgram {
 public:
  TGatedProgram(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    if (!CreatePipe(&childIn, &toChild_, &inherit, 0) || !CreatePipe(&fromChild_, &childOut, &inherit, 0)) return;
    SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments) command += L" \"" + argument + L"\"";
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
      process_ = process.hProcess;
      CloseHandle(process.hThread);
    }
    CloseHandle(childIn);
    CloseHandle(childOut);
    char answer[64] = {};
    DWORD n = 0;
    if (process_ != nullptr && ReadFile(fromChild_, answer, sizeof answer - 1, &n, nullptr)) answer_ = answer;
    answer_ = answer_.substr(0, answer_.find_first_of("\r\n"));
  }
  ~TGatedProgram() {
    if (toChild_ != nullptr) CloseHandle(toChild_);  // the program's input ends: it goes on and ends
    Wait();
    CloseHandle(fromChild_);
  }
  TGatedProgram(const TGatedProgram&) = delete;
  TGatedProgram& operator=(const TGatedProgram&) = delete;

  // The program's first line, without its line end.
  const std::string& Answer() const { return answer_; }
  // Lets the program go on from the gate and waits until it ends; answers its
  // exit code.
  DWORD LetGo() {
    CloseHandle(std::exchange(toChild_, nullptr));
    DWORD code = 0;
    if (process_ != nullptr) {
      WaitForSingleObject(process_, INFINITE);
      GetExitCodeProcess(process_, &code);
    }
    Wait();
    return code;
  }
  // Ends the program where it stands, as the system ends a program that is
  // killed, and waits until it is gone: its handles are closed by then.
  void Kill() {
    if (process_ == nullptr) return;
    TerminateProcess(process_, 9);
    Wait();
  }

 private:
  void Wait() {
    if (process_ == nullptr) return;
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
    process_ = nullptr;
  }
  HANDLE toChild_ = nullptr;
  HANDLE fromChild_ = nullptr;
  HANDLE process_ = nullptr;
  std::string answer_;
};

// Another program holding a file open, as the holder program does it: it is
// open once the constructor returns, until the object goes away.
class THeldFile {
 public:
  THeldFile(const std::string& path, const std::string& access, const std::string& sharing)
      : holder_(SiblingProgram(HOLDER_EXE), {fs::path(path).wstring(), fs::path(access).wstring(),
                                             fs::path(sharing.empty() ? "-" : sharing).wstring()}) {}
  bool Held() const { return holder_.Answer().rfind("held", 0) == 0; }
  const std::string& Answer() const { return holder_.Answer(); }

 private:
  TGatedProgram holder_;
};

// The UTF-8 of a UTF-16 text, and back: the library takes UTF-8 paths.
std::string Utf8(const std::wstring& wide) { return *platform::win32::ToUtf8(wide); }
std::wstring Wide(const std::string& utf8) { return *platform::win32::ToUtf16(utf8); }

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    photo = dir / "photo.jpg";
    WriteFile(photo, JpegFile(64, 48, 3, 700));
    output = dir / "out.pdf";
  }
  // Runs the conversion of paths into out; the result and reason as one text.
  static std::string Run(const std::vector<std::string>& paths, const std::string& out) {
    return Outcome(ConvertJpegsToPdfReporting(paths, out));
  }

  // The document the library writes for paths, made in a folder of its own.
  static std::string Document(const std::vector<std::string>& paths) {
    TTempDir elsewhere;
    const std::string document = elsewhere / "expected.pdf";
    return ConvertJpegsToPdf(paths, document) == crSuccess ? ReadFile(document) : "";
  }

  TTempDir dir;
  std::string photo, output;
};

TEST_F(Win32Files, ConvertsAndLeavesOnlyTheDocument) {
  EXPECT_EQ(Run({photo, photo}, output), "-2 ");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.pdf", "photo.jpg"}));
  EXPECT_EQ(ReadFile(output).rfind("%PDF-1.2", 0), 0u);
  // The document is not left hidden, as its temporary file was.
  EXPECT_EQ(GetFileAttributesW(fs::path(output).wstring().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// The most common failure on Windows: the old document is open in a viewer
// that does not share deletion. The run fails at its end, the old document
// stays whole and no temporary file is left; once let go, the next run works.
TEST_F(Win32Files, DestinationHeldWithoutDeleteSharingAnswersMinusThree) {
  WriteFile(output, "old document");
  {
    THeldFile viewer(output, "read", "r");
    ASSERT_TRUE(viewer.Held()) << viewer.Answer();
    EXPECT_EQ(Run({photo}, output), "-3 the file is open in another program");
    EXPECT_EQ(ReadFile(output), "old document");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.pdf", "photo.jpg"}));
  }
  EXPECT_EQ(Run({photo}, output), "-2 ");
}

// A run killed at any step of its writing leaves the destination as it was
// (absent, or the old document whole) and no temporary file: the temporary
// file is created to be deleted on close, and the system closes a killed
// program's handles. Killed once the document has its name, it leaves the
// document in place and only that. The writer stops at the step (a gate) and
// is killed there; a run let go at the same gate ends as any other.
TEST_F(Win32Files, RunKilledAtAnyStepLeavesTheDestinationAsItWas) {
  const std::string second = dir / "second.jpg";
  WriteFile(second, JpegFile(64, 48, 3, 900));
  struct {
    const char* Step;
    bool OldDocument;
    bool Killed;
  } cases[] = {
      {"created", false, true}, {"created", true, true},  {"copying", false, true}, {"copying", true, true},
      {"flushed", true, true},  {"flushed", true, false}, {"linked", false, true},  {"linked", true, true},
  };
  for (const auto& c : cases) {
    const std::string name =
        std::string(c.Step) + (c.OldDocument ? " over an old document" : "") + (c.Killed ? ", killed" : ", let go");
    std::vector<std::string> before = {"photo.jpg", "second.jpg"};
    if (c.OldDocument) {
      WriteFile(output, "old document");
      before.insert(before.begin(), "out.pdf");
    } else {
      fs::remove(output);
    }
    {
      TGatedProgram writer(SiblingProgram(GATED_WRITER_EXE),
                           {Wide(c.Step), Wide(output), Wide(photo), Wide(second), Wide(photo)});
      ASSERT_EQ(writer.Answer(), std::string("at ") + c.Step) << name;
      // The temporary file is there beside the destination at the step (and
      // once linked, the document too).
      const bool linked = std::string(c.Step) == "linked";
      EXPECT_EQ(dir.Names().size(), before.size() + 1 + (linked && !c.OldDocument ? 1 : 0)) << name;
      if (c.Killed) writer.Kill();
    }
    if (c.Killed && std::string(c.Step) == "linked") {
      EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.pdf", "photo.jpg", "second.jpg"})) << name;
      EXPECT_EQ(ReadFile(output), Document({photo, second, photo})) << name;
    } else if (c.Killed) {
      EXPECT_EQ(dir.Names(), before) << name;
      if (c.OldDocument) {
        EXPECT_EQ(ReadFile(output), "old document") << name;
      }
    } else {
      EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.pdf", "photo.jpg", "second.jpg"})) << name;
      EXPECT_EQ(ReadFile(output).rfind("%PDF-1.2", 0), 0u) << name;
    }
  }
}

// Where only documents may be replaced (the command line without --force),
// the old document is held from its check until it is replaced: meanwhile no
// other program may write it, move another file over it or delete it, and the
// run replaces it as checked. A file another program makes where none stood
// is kept: the run answers -1, "changed while the document was written; not
// replaced", and nothing is left beside it; so is a folder made there.
TEST_F(Win32Files, GuardedOutputIsNotRacedByOtherPrograms) {
  const std::string second = dir / "second.jpg";
  WriteFile(second, JpegFile(64, 48, 3, 900));
  const std::string photoBytes = ReadFile(photo);
  const std::vector<std::wstring> run = {L"--only-documents", L"copying", Wide(output), Wide(photo), Wide(second)};
  {
    WriteFile(output, "%PDF-1.4 old document");
    const std::string other = dir / "other.jpg";
    WriteFile(other, photoBytes);
    TGatedProgram writer(SiblingProgram(GATED_WRITER_EXE), run);
    ASSERT_EQ(writer.Answer(), "at copying");
    const std::wstring target = Wide(output);
    HANDLE write = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(write, INVALID_HANDLE_VALUE) << "written in place";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (write != INVALID_HANDLE_VALUE) CloseHandle(write);
    EXPECT_FALSE(MoveFileExW(Wide(other).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) << "moved over";
    EXPECT_FALSE(DeleteFileW(target.c_str())) << "deleted";
    EXPECT_EQ(writer.LetGo(), 0u);
    EXPECT_EQ(ReadFile(output), Document({photo, second}));
    EXPECT_EQ(ReadFile(other), photoBytes);
    fs::remove(other);
  }
  {
    fs::remove(output);
    TGatedProgram writer(SiblingProgram(GATED_WRITER_EXE), run);
    ASSERT_EQ(writer.Answer(), "at copying");
    WriteFile(output, photoBytes);
    EXPECT_EQ(writer.LetGo(), 1u);
    EXPECT_EQ(ReadFile(output), photoBytes);
  }
  {
    fs::remove(output);
    TGatedProgram writer(SiblingProgram(GATED_WRITER_EXE), run);
    ASSERT_EQ(writer.Answer(), "at copying");
    fs::create_directory(output);
    WriteFile(output + "/photo.jpg", photoBytes);
    EXPECT_EQ(writer.LetGo(), 1u);
    EXPECT_TRUE(fs::is_directory(output));
    EXPECT_EQ(ReadFile(output + "/photo.jpg"), photoBytes);
    EXPECT_EQ(NamesIn(output), std::vector<std::string>{"photo.jpg"});
    fs::remove_all(output);
    WriteFile(output, photoBytes);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.pdf", "photo.jpg", "second.jpg"}));
}

// A program writing an input keeps the run from holding it still: that input
// is unusable, with the system's reason, and nothing is written.
TEST_F(Win32Files, InputHeldByAWriterIsUnusable) {
  THeldFile writer(photo, "write", "rw");
  ASSERT_TRUE(writer.Held()) << writer.Answer();
  TConvertReport report = ConvertJpegsToPdfReporting({photo}, output);
  EXPECT_EQ(report.Result, 0);
  ASSERT_EQ(report.UnusableImages.size(), 1u);
  EXPECT_EQ(report.UnusableImages[0].Reason, "the file is open in another program");
  EXPECT_FALSE(fs::exists(output));
}

// While the run holds its inputs, nobody may change them (the sharing mode
// lets others read only): a writer cannot open a checked photo.
TEST_F(Win32Files, InputsAreHeldSharingReadOnly) {
  TConvertOptions options;
  std::string writerAnswer;
  options.OnProgress = [&](const TConvertProgress&) {
    if (!writerAnswer.empty()) return;
    THeldFile writer(photo, "write", "rwd");
    writerAnswer = writer.Answer();
  };
  EXPECT_EQ(Outcome(ConvertJpegsToPdfReporting({photo, photo}, output, options)), "-2 ");
  EXPECT_EQ(writerAnswer.rfind("error 32", 0), 0u) << writerAnswer;
}

TEST_F(Win32Files, ReadOnlyDestinationIsRefusedAndUnchanged) {
  WriteFile(output, "old document");
  ASSERT_TRUE(SetFileAttributesW(fs::path(output).wstring().c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string outcome = Run({photo}, output);
  EXPECT_EQ(outcome.rfind("-1 ", 0), 0u) << outcome;
  EXPECT_NE(outcome.find("read-only"), std::string::npos) << outcome;
  EXPECT_EQ(ReadFile(output), "old document");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"out.pdf", "photo.jpg"}));
  SetFileAttributesW(fs::path(output).wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Any spelling of an input as the output is refused before anything is
// written, and the photo stays whole.
TEST_F(Win32Files, OutputNamingAnInputIsRefusedInEverySpelling) {
  const std::string long_ = dir / "photograph-of-a-tree.jpg";
  WriteFile(long_, JpegFile(64, 48, 3, 700));
  const std::string photoBytes = ReadFile(long_);
  ASSERT_TRUE(
      CreateHardLinkW(fs::path(dir / "hard-link.jpg").wstring().c_str(), fs::path(long_).wstring().c_str(), nullptr));
  wchar_t shortName[MAX_PATH] = {};
  GetShortPathNameW(fs::path(long_).wstring().c_str(), shortName, MAX_PATH);
  ASSERT_NE(fs::path(shortName).filename(), fs::path(long_).filename()) << "no 8.3 short name here";
  std::string upper = long_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string slashes = long_;
  for (char& c : slashes) c = c == '\\' ? '/' : c;

  struct {
    const char* Name;
    std::string Output;
  } cases[] = {
      {"as listed", long_},
      {"upper case", upper},
      {"forward slashes", slashes},
      {"long form", Utf8(L"\\\\?\\") + fs::absolute(long_).string()},
      {"device form", Utf8(L"\\\\.\\") + fs::absolute(long_).string()},
      {"trailing dot", long_ + "."},
      {"trailing blank", long_ + " "},
      {"hard link", dir / "hard-link.jpg"},
      {"short name", Utf8(shortName)},
      {"a stream of it", long_ + ":x"},
  };
  for (const auto& c : cases) {
    const std::string outcome = Run({long_}, c.Output);
    EXPECT_EQ(outcome.rfind("-1 ", 0), 0u) << c.Name << ": " << c.Output << ": " << outcome;
    EXPECT_EQ(ReadFile(long_), photoBytes) << c.Name;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"hard-link.jpg", "photo.jpg", "photograph-of-a-tree.jpg"}))
        << c.Name;
  }
}

// Devices, folders and anything not on a disk are never read as photos, nor
// written as the document.
TEST_F(Win32Files, DevicesAndFoldersAreUnusable) {
  fs::create_directory(dir / "folder.jpg");
  struct {
    std::string Path;
    std::string Reason;
  } cases[] = {
      {"CON", "not a regular file (device)"},
      {"NUL", "not a regular file (device)"},
      {"COM1", "not a regular file (device)"},
      {dir / "aux.jpg", "not a regular file (device)"},
      {"\\\\.\\PhysicalDrive0", "not a regular file (device)"},
      {"\\\\.\\COM1", "not a regular file (device)"},
      {"\\\\.\\pipe\\photo.jpg", "not a regular file (device)"},
      {"\\\\.\\C:", "not a regular file (device)"},
      {"\\\\.\\c:", "not a regular file (device)"},
      {dir / "folder.jpg", "not a regular file (folder)"},
  };
  for (const auto& c : cases) {
    TConvertReport report = ConvertJpegsToPdfReporting({photo, c.Path}, output);
    EXPECT_EQ(report.Result, 1) << c.Path;
    ASSERT_EQ(report.UnusableImages.size(), 1u) << c.Path;
    EXPECT_EQ(report.UnusableImages[0].Reason, c.Reason) << c.Path;
  }
  for (const std::string& device : {std::string("NUL"), std::string("CON"), std::string("\\\\.\\C:"),
                                    std::string("\\\\.\\COM1"), dir / "folder.jpg"}) {
    const std::string outcome = Run({photo}, device);
    EXPECT_EQ(outcome.rfind("-1 ", 0), 0u) << device << ": " << outcome;
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.jpg", "photo.jpg"}));
}

// A \\.\ path that goes on into a drive's folders names an ordinary file,
// as the same path in \\?\ form does: it is read as a photo and written as
// the document, by its plain spelling, with . and .. resolved.
TEST_F(Win32Files, DevicePrefixedDrivePathsAreFiles) {
  fs::create_directory(dir / "folder");
  const std::string absolute = fs::absolute(dir.Path()).string();
  const std::string prefixed = Utf8(L"\\\\.\\") + absolute;
  const std::string slashes = "//./" + absolute;
  struct {
    const char* Name;
    std::string Input;
    std::string Output;
  } cases[] = {
      {"as input", prefixed + "\\photo.jpg", output},
      {"as output", photo, prefixed + "\\out.pdf"},
      {"both, through a folder and back", prefixed + "\\folder\\..\\photo.jpg", prefixed + "\\folder\\..\\out.pdf"},
      {"forward slashes", slashes + "/photo.jpg", slashes + "/out.pdf"},
  };
  ASSERT_EQ(Run({photo}, output), "-2 ");
  const std::string expected = ReadFile(output);
  for (const auto& c : cases) {
    fs::remove(output);
    EXPECT_EQ(Run({c.Input}, c.Output), "-2 ") << c.Name;
    EXPECT_TRUE(ReadFile(output) == expected) << c.Name;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "out.pdf", "photo.jpg"})) << c.Name;
  }
  // The root folder of a drive is a folder, not the volume.
  const std::string root = Utf8(L"\\\\.\\") + absolute.substr(0, 3);
  TConvertReport report = ConvertJpegsToPdfReporting({root}, output);
  ASSERT_EQ(report.UnusableImages.size(), 1u) << root;
  EXPECT_EQ(report.UnusableImages[0].Reason, "not a regular file (folder)") << root;
}

// Every checked photo stays open until its copy: more photos than a POSIX
// process may usually hold open at once are no trouble. Under Wine each open
// file takes one of the host's descriptors in the program and one in Wine's
// server, so the host's limit of open files bounds the count there: the test
// script asks for 20,000 photos (PDFASSEMBLY_HELD_PHOTOS) where that limit
// leaves room for them, else 2,000 are held.
TEST_F(Win32Files, ThousandsOfPhotosAreHeldAndCopied) {
  const char* asked = std::getenv("PDFASSEMBLY_HELD_PHOTOS");
  const int kCount = asked != nullptr ? std::atoi(asked) : 2'000;
  ASSERT_GT(kCount, 0);
  const std::string bytes = JpegFile(8, 8, 3, 64);
  std::vector<std::string> photos;
  for (int i = 0; i < kCount; ++i) {
    std::string name = std::to_string(i);
    name += ".jpg";
    photos.push_back(dir / name);
    WriteFile(photos.back(), bytes);
  }
  EXPECT_EQ(Run(photos, output), "-2 ");
  const std::string document = ReadFile(output);
  size_t pages = 0;
  for (size_t at = document.find("/Type /Page\n"); at != std::string::npos;
       at = document.find("/Type /Page\n", at + 1)) {
    ++pages;
  }
  EXPECT_EQ(pages, static_cast<size_t>(kCount));
}

// Names outside any code page, and paths far past 260 characters.
TEST_F(Win32Files, UnicodeNamesAndLongPathsWork) {
  const std::string unicodePhoto =
      Utf8(fs::path(photo).parent_path().wstring() + L"\\\u0444\u043e\u0442\u043e-\u65e5\u672c-\U0001F4F7.jpg");
  ASSERT_TRUE(CopyFileW(fs::path(photo).wstring().c_str(), Wide(unicodePhoto).c_str(), TRUE));
  const std::string unicodeOutput = Utf8(fs::path(photo).parent_path().wstring() + L"\\\u0434\u043e\u043a.pdf");
  EXPECT_EQ(Run({unicodePhoto}, unicodeOutput), "-2 ");
  EXPECT_NE(GetFileAttributesW(Wide(unicodeOutput).c_str()), INVALID_FILE_ATTRIBUTES);

  std::wstring deep = L"\\\\?\\" + fs::absolute(dir.Path()).wstring();
  for (int level = 0; level < 6; ++level) {
    deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + level));
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  const std::wstring deepPhoto = deep + L"\\photo.jpg";
  ASSERT_TRUE(CopyFileW(fs::path(photo).wstring().c_str(), deepPhoto.c_str(), TRUE));
  // Given in the ordinary form, longer than 260 characters.
  const std::string plainDeep = Utf8(deep.substr(4));
  ASSERT_GT(plainDeep.size(), 300u);
  EXPECT_EQ(Run({plainDeep + "\\photo.jpg"}, plainDeep + "\\out.pdf"), "-2 ");
  EXPECT_NE(GetFileAttributesW((deep + L"\\out.pdf").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
