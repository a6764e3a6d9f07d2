// SPDX-License-Identifier: MIT
// A document checked by the real PDF readers: qpdf, pdfinfo, pdftoppm and MuPDF.
#pragma once

#include <string>

namespace testsupport {

// Checks a document with qpdf --check and pdfinfo: both must accept it, and
// pdfinfo must count pages pages and name the version.
void ExpectReadersAccept(const std::string& pdf, int pages, const std::string& version = "1.2");
// Draws the first page of pdf at dpi with pdftoppm (into folder/poppler-1.ppm)
// and with MuPDF (folder/mupdf.ppm); answers what either said about the
// document, empty when neither complained. MuPDF's own chatter (the page it
// draws, a build without colour management) is no complaint.
std::string DrawingComplaints(const std::string& pdf, const std::string& folder, int dpi);
// Whether a drawing (a binary PPM, as DrawingComplaints makes them) shows
// anything but white.
bool DrawnNonBlank(const std::string& ppm);

}  // namespace testsupport
