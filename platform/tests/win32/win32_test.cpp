// SPDX-License-Identifier: MIT
// What Windows adds: UTF-16 text that refuses what is not text, paths in the
// \\?\ form with devices told apart, devices refused by the opener, a held
// file kept from others, and the owners of Windows' own resources.
#include <windows.h>
#include <unknwn.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/open_file_snapshot.h"
#include "platform/path_facts.h"
#include "platform/regular_file.h"
#include "platform/standard_streams.h"
#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"
#include "platform/win32/utf16.h"
#include "changes_by_others.h"
#include "testsupport/files.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace platform::win32;

TEST(Utf16, ConvertsTextBothWaysAndRefusesWhatIsNotText) {
  const std::string text = "photo-\xD1\x84-\xE6\x97\xA5-\xF0\x9F\x93\xB7.jpg";  // Cyrillic, CJK, an emoji
  const std::wstring wide = L"photo-\u0444-\u65e5-\U0001F4F7.jpg";
  ASSERT_TRUE(ToUtf16(text));
  EXPECT_EQ(*ToUtf16(text), wide);
  ASSERT_TRUE(ToUtf8(wide));
  EXPECT_EQ(*ToUtf8(wide), text);
  EXPECT_EQ(*ToUtf16(""), L"");

  for (const std::string& invalid :
       {std::string("\xFF"), std::string("a\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("cut \xE6\x97")}) {
    const platform::TResult<std::wstring> refused = ToUtf16(invalid);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Failure().SystemCode, ERROR_NO_UNICODE_TRANSLATION);
  }
  EXPECT_FALSE(ToUtf8(std::wstring(L"lone \xD800 high")));
  EXPECT_FALSE(ToUtf8(std::wstring(L"lone \xDC00 low")));
}

TEST(Utf16, TheVariantsKeepWhatTheStrictOnesRefuse) {
  // A lone surrogate keeps its place, as bytes no UTF-8 reader takes.
  EXPECT_EQ(Utf8KeepingLoneSurrogates(std::wstring(L"a\xD800z")), "a\xED\xA0\x80z");
  EXPECT_EQ(Utf8KeepingLoneSurrogates(L"\U0001F4F7"), "\xF0\x9F\x93\xB7") << "a pair is one character";
  EXPECT_EQ(Utf16ReplacingInvalid("a\xFFz"), L"a\uFFFDz");
}

TEST(LongPath, MakesTheLongFormAndTellsDevicesApart) {
  const std::wstring here = std::filesystem::current_path().wstring();
  struct {
    std::string Path;
    std::wstring Long;
    bool Device;
  } cases[] = {
      {"photo.jpg", L"\\\\?\\" + here + L"\\photo.jpg", false},
      {"C:/photos/../a.jpg", L"\\\\?\\C:\\a.jpg", false},
      {"C:\\photos\\a.jpg. .", L"\\\\?\\C:\\photos\\a.jpg", false},
      {"\\\\server\\share\\a.jpg", L"\\\\?\\UNC\\server\\share\\a.jpg", false},
      {"\\\\?\\C:\\photos\\..\\a.jpg", L"\\\\?\\C:\\photos\\..\\a.jpg", false},
      {"\\\\.\\C:\\photos\\a.jpg", L"\\\\?\\C:\\photos\\a.jpg", false},
      {"\\\\.\\COM1", L"\\\\.\\COM1", true},
      {"\\\\.\\C:", L"\\\\.\\C:", true},
      {"NUL", L"\\\\.\\NUL", true},
  };
  for (const auto& c : cases) {
    const platform::TResult<TLongPath> where = LongPath(c.Path);
    ASSERT_TRUE(where) << c.Path << ": " << where.Failure().Reason;
    EXPECT_EQ(where->Path, c.Long) << c.Path;
    EXPECT_EQ(where->Device, c.Device) << c.Path;
  }
  EXPECT_EQ(LongPath("").Failure().SystemCode, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(LongPath("\xFF.jpg").Failure().SystemCode, ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(NativePath(L"\\\\?\\C:\\a.jpg"), L"\\??\\C:\\a.jpg");
}

TEST(Win32RegularFile, RefusesDevicesWithoutOpeningThem) {
  for (const char* device : {"NUL", "CON", "aux.jpg", "\\\\.\\COM1", "\\\\.\\C:"}) {
    const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(device);
    ASSERT_FALSE(file) << device;
    EXPECT_EQ(file.Failure().Kind, platform::TFailureKind::NotRegular) << device;
    EXPECT_EQ(file.Failure().Reason, "not a regular file (device)") << device;
  }
}

// A path's facts are not asked of a device by opening it: a pipe's server
// sees no client come.
TEST(Win32PathFacts, TellsADeviceWithoutOpeningIt) {
  const wchar_t* name = L"\\\\.\\pipe\\jpeg-to-pdf-path-facts-test";
  const TOwnedHandle server(
      CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr));
  ASSERT_TRUE(server.IsOpen()) << GetLastError();
  for (const char* device : {"\\\\.\\pipe\\jpeg-to-pdf-path-facts-test", "NUL", "\\\\.\\COM1"}) {
    const platform::TResult<platform::TPathFacts> facts = platform::ReadPathFacts(device);
    ASSERT_FALSE(facts) << device;
    EXPECT_EQ(facts.Failure().Reason, "not a regular file (device)") << device;
  }
  // A client that had come would be waiting: the server would be connected.
  const TOwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED waiting{};
  waiting.hEvent = event.Get();
  EXPECT_FALSE(ConnectNamedPipe(server.Get(), &waiting));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING)) << "a client came";
  CancelIo(server.Get());
}

// A stream handed over may be a file, a pipe or a device: only a file has a snapshot.
TEST(Win32OpenFile, OnlyAFileOnADiskHasASnapshot) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "platform-open-file.jpg";
  {
    TOwnedHandle made(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(made.IsOpen());
  }
  {
    const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path.string());
    ASSERT_TRUE(file);
    const platform::TResult<std::optional<platform::TFileSnapshot>> snapshot =
        platform::RegularFileSnapshot(file->Handle());
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(*snapshot);
    // The opening's look asks the index alone; this one the exact identity too.
    EXPECT_TRUE(platform::SameFile(*file, **snapshot));
    EXPECT_EQ((*snapshot)->Identity.Index, file->Snapshot().Identity.Index);
    EXPECT_TRUE((*snapshot)->Identity.Exact);
    EXPECT_EQ((*snapshot)->Size, file->Size());
  }
  std::filesystem::remove(path);

  HANDLE reading = nullptr, writing = nullptr;
  ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
  const TOwnedHandle readEnd(reading), writeEnd(writing);
  const TOwnedHandle device(
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(device.IsOpen());
  for (const HANDLE handle : {writeEnd.Get(), device.Get()}) {
    const platform::TResult<std::optional<platform::TFileSnapshot>> other =
        platform::RegularFileSnapshot(FileHandleOf(handle));
    ASSERT_TRUE(other);
    EXPECT_FALSE(*other);
  }
}

// A program may be started without standard output, or with
// INVALID_HANDLE_VALUE for it, which in the shared handle type reads as
// kNoFile: neither is handed out as a file to write a document into.
TEST(Win32StandardStreams, NoOrAnInvalidStandardOutputIsNoFile) {
  const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
  for (const HANDLE missing : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
    ASSERT_TRUE(SetStdHandle(STD_OUTPUT_HANDLE, missing));
    const platform::TResult<platform::TFileHandle> output = platform::StandardOutputFile();
    SetStdHandle(STD_OUTPUT_HANDLE, given);
    ASSERT_FALSE(output) << (missing == nullptr ? "no handle" : "INVALID_HANDLE_VALUE");
    EXPECT_EQ(output.Failure().Reason, "not open (the program was started without it)");
  }
}

// Held (the photos of a conversion), a file stays as it was checked: nobody
// else may write, rename or delete it until it is closed.
TEST(Win32RegularFile, AHeldFileKeepsOthersFromChangingItUntilItIsClosed) {
  const testsupport::TTempDir folder;
  const std::string path = folder / "a.jpg";
  testsupport::WriteFile(path, "before");
  {
    const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
    ASSERT_TRUE(file) << file.Failure().Reason;
    const platformtest::TChangesByOthers done = platformtest::ChangeAsAnotherProgram(path);
    EXPECT_FALSE(done.Wrote);
    EXPECT_FALSE(done.Renamed);
    EXPECT_FALSE(done.Deleted);
  }
  const platformtest::TChangesByOthers afterwards = platformtest::ChangeAsAnotherProgram(path);
  EXPECT_TRUE(afterwards.Wrote);
  EXPECT_TRUE(afterwards.Renamed);
  EXPECT_TRUE(afterwards.Deleted);
}

// A COM object that counts its references.
class TCountedObject final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  ULONG references = 1;
};

TEST(Win32Owned, AComReferenceIsReleasedOnceAndHandedOverByAMove) {
  TCountedObject object;
  {
    TComPtr<IUnknown> first(&object);
    TComPtr<IUnknown> second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second->AddRef(), 2u);
    second->Release();
    EXPECT_EQ(object.references, 1u);
  }
  EXPECT_EQ(object.references, 0u);
  TCountedObject handedOut;
  {
    TComPtr<IUnknown> pointer;
    // As a call that hands out a new reference through a pointer does.
    *pointer.Out() = &handedOut;
  }
  EXPECT_EQ(handedOut.references, 0u);
}

TEST(Win32Owned, HandlesSearchesAndMemoryAreGivenBack) {
  HANDLE event = nullptr;
  {
    const TOwnedHandle owner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(owner.IsOpen());
    event = owner.Get();
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(event, &flags));
  }
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(event, &flags)) << "the event's handle is still open";
  EXPECT_FALSE(TOwnedHandle(nullptr).IsOpen());
  EXPECT_FALSE(TOwnedHandle(INVALID_HANDLE_VALUE).IsOpen());

  WIN32_FIND_DATAW found{};
  TOwnedFindHandle search(FindFirstFileW(L"C:\\*", &found));
  ASSERT_TRUE(search.IsOpen());
  EXPECT_TRUE(search.Close());

  TLocalMemory<wchar_t> text;
  ASSERT_NE(FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<wchar_t*>(text.Out()), 0, nullptr),
            0u);
  EXPECT_TRUE(text.IsOpen());
  EXPECT_TRUE(text.Close());
}

}  // namespace
