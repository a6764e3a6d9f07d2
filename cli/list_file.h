// Reading a list of image paths whole, from a file or standard input, as each
// system does it.
#pragma once

#include <string>

namespace cli {

// Appends the bytes of the list named listName ("-" for standard input) to
// bytes; false with reason set, in the system's words, when it cannot be read.
bool ReadListBytes(const std::string& listName, std::string& bytes, std::string& reason);

}  // namespace cli
