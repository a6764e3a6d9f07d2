// SPDX-License-Identifier: MIT
// The browser's side of the web backend: the page's files and the document
// sinks, kept by web_files.js, which these calls reach.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_identity.h"

namespace platform::web {

// The backend's own error codes (SystemReason says them in words); the calls
// below answer them negated where they answer no handle or count.
enum TWebCode : int {
  kNoSuchFile = 1,   // a path the page gave no file for
  kChanged = 2,      // the file cannot be read as it was when it was picked
  kNotReadable = 3,  // the handle is not open for reading
  kSinkFailed = 4,   // the browser could not keep what was written
  kNotWritable = 5,  // the handle is not a document's sink
};

// What a look at an open handle tells.
struct TWebLook {
  double Size = 0;
  double Modified = 0;  // the File's lastModified, in milliseconds
  double Id = 0;        // which File it is, 1 and up; 0 for a sink
};

// The snapshot for what a look tells.
TFileSnapshot SnapshotOf(const TWebLook& look);

}  // namespace platform::web

extern "C" {
// Opens the page's file at path: a handle of 3 and up, or a negated code.
int WebOpenFile(const char* path, platform::web::TWebLook* look);
// Looks at an open handle again: 0, or a negated code; a sink answers Id 0.
int WebLook(int handle, platform::web::TWebLook* look);
// Reads up to size bytes at offset: the number read, or a negated code.
double WebRead(int handle, double offset, void* buffer, double size);
// Appends size bytes to a sink: 0 or a negated code.
int WebWrite(int handle, const void* data, double size);
// Appends count bytes of an open file, from offset, to a sink, as a slice of
// the File (never a copy): 0 or a negated code.
int WebAppendSlice(int sink, int file, double offset, double count);
// Opens a new sink for the document named path: a handle, or a negated code.
int WebCreateSink(const char* path);
// Marks the sink complete, its Blob the document's: 0 or a negated code.
int WebFinishSink(int sink);
// Takes back the document a sink finished: 0 or a negated code.
int WebDiscardDocument(int sink);
int WebClose(int handle);
// Writes UTF-8 text to the console (1: output, 2: error).
void WebPrint(int stream, const char* text, double size);
}
