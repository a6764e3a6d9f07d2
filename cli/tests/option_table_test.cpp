// SPDX-License-Identifier: MIT
// The help and the manual page list exactly the options the parser knows:
// each is made from, or held to, the one table of options.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "option_table.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

// "-o --output" or "--fit": how an entry of the help or the manual page names
// its option.
std::string EntryName(char letter, const std::string& name) {
  return letter != 0 ? std::string("-") + letter + " --" + name : "--" + name;
}

std::set<std::string> TableEntries() {
  std::set<std::string> entries;
  for (const cli::TOptionSpec& option : cli::Options()) entries.insert(EntryName(option.Short, option.Long));
  return entries;
}

// The option an entry line names: its first long option and a short one before it.
std::string EntryOf(const std::string& line) {
  static const std::regex kEntry(R"(^(?:-([a-zA-Z0-9]) *,? *)?--([a-z][a-z-]*))");
  std::smatch match;
  if (!std::regex_search(line, match, kEntry)) return {};
  return EntryName(match[1].matched ? match[1].str()[0] : 0, match[2]);
}

// The option entries of the manual page's OPTIONS section: the lines after
// .TP and .TQ, with roff's dashes and font changes taken out.
std::set<std::string> ManPageEntries(const std::string& page) {
  std::set<std::string> entries;
  std::istringstream lines(page);
  std::string line;
  bool inOptions = false, entryNext = false;
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (line == ".TP" || line == ".TQ") {
      entryNext = true;
      continue;
    }
    if (!entryNext) continue;
    entryNext = false;
    std::string plain = std::regex_replace(line, std::regex(R"(^\.BR? |\\f[BIRP]|")"), "");
    plain = std::regex_replace(plain, std::regex(R"(\\-)"), "-");
    if (std::string entry = EntryOf(plain); !entry.empty()) entries.insert(entry);
  }
  return entries;
}

// The option entries of --help: lines that begin with blanks and a dash.
std::set<std::string> HelpEntries(const std::string& help) {
  std::set<std::string> entries;
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(' ');
    if (start == 0 || start == std::string::npos || line[start] != '-') continue;
    if (std::string entry = EntryOf(line.substr(start)); !entry.empty()) entries.insert(entry);
  }
  return entries;
}

TEST(OptionTable, ManualPageListsExactlyTheTablesOptions) {
  const std::set<std::string> listed = ManPageEntries(testsupport::ReadFile(CLI_MAN_PAGE));
  EXPECT_EQ(listed, TableEntries());
}

TEST(OptionTable, HelpListsExactlyTheTablesOptions) {
  const TProgramRun run = RunProgram({.Args = {"--help"}});
  ASSERT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(HelpEntries(run.Stdout), TableEntries());
}

// Every option of the table is understood by the parser in its long form,
// and in its short form where it has one.
TEST(OptionTable, ParserTakesEveryOption) {
  for (const cli::TOptionSpec& option : cli::Options()) {
    const std::string value = option.ValueName == nullptr ? "" : "=x";
    const TProgramRun run = RunProgram({.Args = {std::string("--") + option.Long + value}});
    EXPECT_EQ(run.Stderr.find("unknown option"), std::string::npos) << option.Long << ": " << run.Stderr;
    if (option.Short != 0) {
      const std::string shortValue = option.ValueName == nullptr ? "" : "x";
      const TProgramRun shortRun = RunProgram({.Args = {std::string("-") + option.Short + shortValue}});
      EXPECT_EQ(shortRun.Stderr.find("unknown option"), std::string::npos) << option.Short << ": " << shortRun.Stderr;
    }
  }
}

}  // namespace
}  // namespace clitest
