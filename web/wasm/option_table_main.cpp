// SPDX-License-Identifier: MIT
// Prints the command line's option table and papers as a JavaScript module,
// engine-options.js, at build time, so that the page has its layout choices
// before the engine's WebAssembly is loaded (it loads with the first photo).
#include <cstdio>
#include <string>

#include "engine_answers.h"

int main() {
  const std::string table = engine::OptionTableJson();
  std::printf(
      "// SPDX-License-Identifier: MIT\n"
      "// The command line's option table and papers, written by the build (option_table_main.cpp).\n"
      "export const kOptionTable = %s;\n",
      table.c_str());
  return 0;
}
