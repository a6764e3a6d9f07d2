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

// Offers the names that begin with the word being typed, each name whole
// (compgen writes one a line, so that a name holding a newline would come as
// two names, neither of which exists).
constexpr std::string_view kBashNames =
    R"bash(# The names beginning with the word typed, whole whatever they hold: every
# file for "any", else folders and JPEG files. The word is read as the shell
# reads it: after an opening quote as it stands, else with its backslashes
# taken away and a leading ~ or ~user expanded for the search (and kept in
# the names offered).
_jpeg_to_pdf_cli_names() {
  local word='' rest=$cur tilde='' home='' tilded='^~[A-Za-z0-9._-]*(/|$)' name restore
  case $cur in
    \'* | \"*) word=${cur:1} rest='' ;;
  esac
  while [[ $rest == *\\* ]]; do
    word+=${rest%%\\*} rest=${rest#*\\}
    word+=${rest:0:1} rest=${rest:1}
  done
  word+=$rest
  if [[ $cur =~ $tilded ]]; then
    tilde=${word%%/*}
    eval "home=$tilde"  # safe: only letters, digits, '.', '_' and '-' follow the ~
    word=$home${word#"$tilde"}
  fi
  restore=$(shopt -p nullglob dotglob failglob nocaseglob)
  shopt -s nullglob dotglob
  shopt -u failglob nocaseglob
  COMPREPLY=()
  for name in "$word"*; do
    if [[ $1 == any || -d $name || $name == *.[jJ][pP][gG] || $name == *.[jJ][pP][eE][gG] ]]; then
      if [[ -n $tilde ]]; then name=$tilde${name#"$home"}; fi
      COMPREPLY+=("$name")
    fi
  done
  eval "$restore"
}
)bash";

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
  return "# bash completion for jpeg-to-pdf-cli, made from its table of options.\n" + std::string(kBashNames) +
         "_jpeg_to_pdf_cli() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
         "  # --option=value comes as three words: the option, '=' and the value.\n"
         "  if [[ $cur == = ]]; then cur=''; elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
         "    prev=\"${COMP_WORDS[COMP_CWORD-2]}\"\n"
         "  fi\n"
         "  case \"$prev\" in\n" +
         valueCases + "    " + fileOptions +
         ") compopt -o filenames 2>/dev/null; _jpeg_to_pdf_cli_names any; return ;;\n"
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
         "  _jpeg_to_pdf_cli_names images\n"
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
      // Folders (with a slash) and JPEG files beginning with the word being
      // typed, read as fish reads it (its quotes and backslashes taken away,
      // a leading ~ expanded for the search and kept in the names offered),
      // parted by NUL bytes rather than lines: a name holding a newline
      // stays one name.
      R"fish(function __jpeg_to_pdf_cli_images
    set -l typed (commandline -ct)
    set -l word (string unescape -- "$typed"; or printf '%s' "$typed")
    set -l home
    if string match -q -r '^~(/|$)' -- "$word"
        set home $HOME
        set word "$HOME"(string sub -s 2 -- "$word")
    end
    for name in "$word"*
        set -l shown "$name"
        if set -q home[1]
            set shown "~"(string sub -s (math (string length -- "$home") + 1) -- "$name")
        end
        if test -d "$name"
            printf '%s/\0' "$shown"
        else if string match -q -r -i -- '\.jpe?g$' "$name"
            printf '%s\0' "$shown"
        end
    end
end
complete -c jpeg-to-pdf-cli -a '(__jpeg_to_pdf_cli_images | string split0)'
)fish";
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
