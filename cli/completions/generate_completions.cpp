// SPDX-License-Identifier: MIT
// Writes the shell completions of jpeg-to-pdf-cli for bash, zsh or fish from
// the one table of options, when the program is built:
//   generate_completions bash|zsh|fish OUTPUT
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "option_table.h"

namespace {

using cli::TOptionSpec;

// The help on one line: shells show one line per option.
std::string OneLine(const TOptionSpec& option) {
  std::string help = option.Help;
  for (char& c : help) c = c == '\n' ? ' ' : c;
  return help;
}

// Whether the option's value is a file name.
bool TakesFile(const TOptionSpec& option) {
  return option.ValueName != nullptr &&
         (std::string_view(option.ValueName) == "FILE" || std::string_view(option.ValueName) == "LIST");
}

// text with each of the characters in special preceded by a backslash.
std::string Escaped(std::string_view text, std::string_view special) {
  std::string out;
  for (const char c : text) {
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// text for inside single quotes of a shell, each quote ended, escaped and begun again.
std::string InQuotes(std::string_view text) {
  std::string out;
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

// Appended rather than added to: GCC 12 warns (-Wrestrict, wrongly) on a
// literal added to a temporary string.
std::string SingleQuoted(std::string_view text) { return std::string("'").append(InQuotes(text)).append("'"); }

std::string Bash() {
  std::string names, fileOptions, valueCases, noValue;
  for (const TOptionSpec& option : cli::Options()) {
    names += std::string(names.empty() ? "" : " ") + "--" + option.Long;
    if (option.Short != 0) names += std::string(" -") + option.Short;
    if (option.ValueName == nullptr) continue;
    std::string spelled = std::string("--") + option.Long;
    if (option.Short != 0) spelled += std::string("|-") + option.Short;
    if (option.Words != nullptr) {
      valueCases += "    " + spelled + ") mapfile -t COMPREPLY < <(compgen -W " + SingleQuoted(option.Words) +
                    " -- \"$cur\"); return ;;\n";
    } else if (TakesFile(option)) {
      fileOptions += (fileOptions.empty() ? "" : "|") + spelled;
    } else {
      noValue += (noValue.empty() ? "" : "|") + spelled;
    }
  }
  return "# bash completion for jpeg-to-pdf-cli, made from its table of options.\n"
         "_jpeg_to_pdf_cli() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
         "  # --option=value comes as three words: the option, '=' and the value.\n"
         "  if [[ $cur == = ]]; then cur=''; elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
         "    prev=\"${COMP_WORDS[COMP_CWORD-2]}\"\n"
         "  fi\n"
         "  case \"$prev\" in\n" +
         valueCases + "    " + fileOptions +
         ") compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- \"$cur\"); return ;;\n"
         "    " +
         noValue +
         ") COMPREPLY=(); return ;;\n"
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W " +
         SingleQuoted(names) +
         " -- \"$cur\")\n"
         "    return\n"
         "  fi\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  # One name a line, so that a name with blanks stays one name.\n"
         "  mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"; compgen -f -X '!*.[jJ][pP][gG]' -- \"$cur\"\n"
         "                           compgen -f -X '!*.[jJ][pP][eE][gG]' -- \"$cur\")\n"
         "}\n"
         "complete -F _jpeg_to_pdf_cli jpeg-to-pdf-cli\n";
}

std::string Zsh() {
  // One _arguments line per option: its names, help, and what its value completes to.
  std::string arguments;
  for (const TOptionSpec& option : cli::Options()) {
    const std::string help = std::string("[").append(InQuotes(Escaped(OneLine(option), "[]:\\"))).append("]");
    const std::string suffix = option.ValueName == nullptr ? "" : "=";
    std::string names = std::string("--") + option.Long + suffix;
    std::string argument;
    if (option.Short != 0) {
      const std::string shortName = std::string("-") + option.Short + (option.ValueName == nullptr ? "" : "+");
      argument =
          "'(-" + std::string(1, option.Short) + " --" + option.Long + ")'{" + shortName + "," + names + "}'" + help;
    } else {
      argument = "'" + names + help;
    }
    if (option.ValueName != nullptr) {
      argument.append(":").append(Escaped(option.ValueName, ":\\")).append(":");
      if (option.Words != nullptr) argument.append("(").append(option.Words).append(")");
      else if (TakesFile(option)) argument += "_files";
      else argument += " ";
    }
    arguments += "  " + argument + "' \\\n";
  }
  return "#compdef jpeg-to-pdf-cli\n"
         "# zsh completion for jpeg-to-pdf-cli, made from its table of options.\n"
         "_arguments -s -S \\\n" +
         arguments + "  '*:image or folder:_files -g \"*.(#i)(jpg|jpeg)(-.)\"'\n";
}

std::string Fish() {
  std::string lines =
      "# fish completion for jpeg-to-pdf-cli, made from its table of options.\n"
      "complete -c jpeg-to-pdf-cli -f\n"
      // Paths as fish completes them, kept when they end in .jpg, .jpeg or a slash.
      R"fish(complete -c jpeg-to-pdf-cli -a '(string match -r --entire -i -- \'(?:\.jpe?g|/)(?:\t|$)\' (__fish_complete_path (commandline -ct)))')fish"
      "\n";
  for (const TOptionSpec& option : cli::Options()) {
    std::string line = "complete -c jpeg-to-pdf-cli";
    if (option.Short != 0) line += std::string(" -s ") + option.Short;
    line += std::string(" -l ") + option.Long;
    if (option.Words != nullptr) line += " -x -a " + SingleQuoted(option.Words);
    else if (TakesFile(option)) line += " -r -F";
    else if (option.ValueName != nullptr) line += " -x";
    lines += line + " -d " + SingleQuoted(OneLine(option)) + "\n";
  }
  return lines;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: generate_completions bash|zsh|fish OUTPUT\n");
    return 2;
  }
  const std::string_view shell = argv[1];
  const std::string text = shell == "bash" ? Bash() : shell == "zsh" ? Zsh() : shell == "fish" ? Fish() : "";
  if (text.empty()) return 2;
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  return out.flush() ? 0 : 1;
}
