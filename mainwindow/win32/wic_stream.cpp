// SPDX-License-Identifier: MIT
// The COM stream over a preview's JPEG stream that Windows Imaging Component decodes from.
#include "wic_stream.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace win32window {

namespace {

// Adapts a TJpegStream to IStream, so that a decoder pulls bytes through Read and Seek at its own
// pace. Both work on position_, which Read advances by what it got and Seek replaces; nothing is
// buffered here. The object keeps only a reference to the JPEG stream and lives until the last
// Release deletes it. Calls that would change, copy or lock the stream are refused, while Commit
// and Revert succeed, as there is nothing to save or undo.
class TWicStream final : public IStream {
 public:
  explicit TWicStream(const windowlogic::TJpegStream& stream) : stream_(stream) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (id == IID_IUnknown || id == IID_ISequentialStream || id == IID_IStream) {
      *out = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Keeps the decrement's own result: once the count has dropped, another thread may release the
    // last reference and delete the object, so references_ must not be read again.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // Fewer bytes than asked (S_FALSE) at the end, where the file cannot be
  // read, and once the decode is abandoned.
  HRESULT STDMETHODCALLTYPE Read(void* out, ULONG count, ULONG* done) override {
    size_t total = 0;
    // A short read does not end the loop: with count 100 and a first read of 60, the next asks for
    // 40 at out + 60. Only a read of 0 stops it early.
    while (total < count) {
      const size_t read = stream_.Read(position_, static_cast<char*>(out) + total, count - total);
      if (read == 0) break;
      position_ += read;
      total += read;
    }
    if (done) *done = ULONG(total);
    return total == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* reached) override {
    int64_t from = 0;
    switch (origin) {
      case STREAM_SEEK_SET: from = 0; break;
      case STREAM_SEEK_CUR: from = int64_t(position_); break;
      case STREAM_SEEK_END: from = int64_t(stream_.Size()); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    // From position 100, a move of -100 lands on 0 and one of -101 is refused, leaving position_
    // as it was.
    if (move.QuadPart < -from) return STG_E_INVALIDFUNCTION;  // before the start
    position_ = uint64_t(from + move.QuadPart);
    if (reached) reached->QuadPart = position_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* facts, DWORD) override {
    if (!facts) return STG_E_INVALIDPOINTER;
    std::memset(facts, 0, sizeof *facts);  // no name, whatever is asked
    facts->type = STGTY_STREAM;
    facts->cbSize.QuadPart = stream_.Size();
    facts->grfMode = STGM_READ;
    return S_OK;
  }

  // Nothing is written, and the stream is never shared.
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  ~TWicStream() = default;  // only Release deletes it

  const windowlogic::TJpegStream& stream_;
  uint64_t position_ = 0;
  // Starts at 1 for the pointer NewWicStream returns, which therefore calls no AddRef.
  std::atomic<ULONG> references_{1};
};

}  // namespace

platform::win32::TComPtr<IStream> NewWicStream(const windowlogic::TJpegStream& stream) {
  return platform::win32::TComPtr<IStream>(new TWicStream(stream));
}

}  // namespace win32window
