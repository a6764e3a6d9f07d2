// SPDX-License-Identifier: MIT
// The form's table of places, captions, fonts and dialog options, as both windows read it.
#include "windowlogic/form_layout.h"

#ifndef JPEG_TO_PDF_VERSION
#error "JPEG_TO_PDF_VERSION must be defined by the build"
#endif

namespace windowlogic {

std::string Label1Caption() { return "v" JPEG_TO_PDF_VERSION; }

}  // namespace windowlogic
