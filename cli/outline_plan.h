// SPDX-License-Identifier: MIT
// The bookmarks --outline asks for: one per photo, under one per folder.
#pragma once

#include "image_paths.h"
#include "pdfassembly/outline.h"

namespace cli {

// One bookmark per page, titled with its photo's file name (without
// folders; "standard input" for '-'), in page order. Photos found in a
// folder named as an argument are held by a bookmark for that folder, and
// those in folders below it by one for each such folder, nested, each
// titled with the folder's name (FolderName: "." by the current folder's); a
// run of pages from one folder is held together (sorting may part a
// folder's photos into several runs).
pdfassembly::TOutline PlanOutline(const TGatheredImages& gathered);

}  // namespace cli
