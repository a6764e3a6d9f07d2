// SPDX-License-Identifier: MIT
// The command line's option table, as the page's engine answers it.
#include "engine_answers.h"

#include <optional>
#include <string_view>

#include "json_text.h"
#include "layout_values.h"
#include "option_table.h"

namespace engine {
namespace {

// The papers --page-size names, each as the command line reads it, unpinned.
std::string PapersJson() {
  std::string list = "[";
  const cli::TOptionSpec* pageSize = cli::FindLongOption("page-size");
  std::string_view words = pageSize->Words;
  while (!words.empty()) {
    const size_t blank = words.find(' ');
    const std::string word(words.substr(0, blank));
    // "A4 A5" gives "A4" and leaves "A5". The last word has no blank after it: npos + 1 would wrap
    // to 0 and read that word for ever, so the rest is emptied instead.
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    if (word.find('-') != std::string::npos) continue;
    const std::optional<cli::TPaper> paper = cli::ParsePaper(word);
    // A word that ParsePaper does not read as a paper is left out of the list.
    if (!paper) continue;
    if (list.size() > 1) list += ',';
    list += TJsonObject().Add("name", word).Add("width", paper->Width).Add("height", paper->Height).Text();
  }
  return list + "]";
}

}  // namespace

std::string OptionTableJson() {
  std::string list = "[";
  for (const cli::TOptionSpec& option : cli::Options()) {
    if (list.size() > 1) list += ',';
    TJsonObject entry;
    entry.Add("name", option.Long).Add("help", option.Help);
    // A null pointer is written as JSON null, so an entry has the same four members whatever its
    // option takes.
    if (option.ValueName) entry.Add("value", option.ValueName);
    else entry.AddNull("value");
    if (option.Words) entry.Add("words", option.Words);
    else entry.AddNull("words");
    list += entry.Text();
  }
  // Both lists are JSON already; Add would quote them as strings.
  return TJsonObject().AddRaw("options", list + "]").AddRaw("papers", PapersJson()).Text();
}

}  // namespace engine
