// SPDX-License-Identifier: MIT
// On Windows the manual page, rendered to plain text when the program is
// built, is a resource of the program itself (jpeg-to-pdf-cli.rc).
#include "manual.h"

#include <windows.h>

#include "resource_ids.h"

namespace cli {

std::string BuiltInManual() {
  const HMODULE program = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(kManualResource), MAKEINTRESOURCEW(10));
  const HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
  const void* text = loaded ? LockResource(loaded) : nullptr;
  if (!text) return {};
  return std::string(static_cast<const char*>(text), SizeofResource(program, found));
}

}  // namespace cli
