// SPDX-License-Identifier: MIT
// The engine's answers that need no photo: the command line's option table.
#pragma once

#include <string>

namespace engine {

// The command line's options, each with its name, value name, help and the
// words it takes, and the papers --page-size names with their sizes in
// points, as one JSON object: {"options": [...], "papers": [...]}.
std::string OptionTableJson();

}  // namespace engine
