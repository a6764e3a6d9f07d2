// SPDX-License-Identifier: MIT
// The resources of jpeg-to-pdf-cli.exe, shared by the resource script and the code that loads them.
#pragma once

#define kManualResource 101
