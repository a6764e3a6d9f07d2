// Reading the options and operands of the command line.
#include "command_line.h"

#include <string_view>

namespace cli {
namespace {

TParsedCommandLine Refused(std::string error) { return {std::nullopt, std::move(error)}; }

// Walks the arguments once, filling the command line; stops at the first error.
class TParser {
 public:
  explicit TParser(const std::vector<std::string>& args) : args_(args) {}

  TParsedCommandLine Run() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < args_.size() && error_.empty() && line_.Action == TAction::Convert;) {
      const std::string& arg = args_[next_++];
      if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
        line_.Sources.push_back({false, arg});
      } else if (arg == "--") {
        optionsEnded = true;
      } else if (arg.starts_with("--")) {
        LongOption(std::string_view(arg).substr(2));
      } else {
        ShortOptions(std::string_view(arg).substr(1));
      }
    }
    if (!error_.empty()) return Refused(error_);
    if (line_.Action != TAction::Convert) return {line_, {}};
    if (outputCount_ == 0) return Refused("no output file named (-o OUTPUT.pdf)");
    if (outputCount_ > 1) return Refused("the output file is named more than once");
    if (line_.Output.empty()) return Refused("the output file name is empty");
    // The document is put in place whole or not at all, which a stream cannot do.
    if (line_.Output == "-") return Refused("the document is written to a named file, not to standard output");
    if (line_.Sources.empty()) return Refused("no images named");
    return {line_, {}};
  }

 private:
  void LongOption(std::string_view text) {
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    std::optional<std::string> attached;
    if (equals != std::string_view::npos) attached = std::string(text.substr(equals + 1));
    const std::string shown = "--" + std::string(name);

    if (name == "output" || name == "files-from") {
      std::optional<std::string> value = attached ? attached : TakeValue(shown);
      if (!value) return;
      if (name == "output") SetOutput(*value);
      else line_.Sources.push_back({true, *value});
    } else if (name == "null" || name == "force" || name == "help" || name == "version") {
      if (attached) {
        error_ = "option '" + shown + "' takes no value";
      } else if (name == "null") {
        line_.NullSeparated = true;
      } else if (name == "force") {
        line_.Force = true;
      } else {
        Finish(name == "help" ? TAction::Help : TAction::Version);
      }
    } else {
      error_ = "unknown option '" + shown + "'";
    }
  }

  void ShortOptions(std::string_view letters) {
    for (size_t i = 0; i < letters.size(); ++i) {
      if (letters[i] == '0') {
        line_.NullSeparated = true;
      } else if (letters[i] == 'o') {
        // The rest of the argument is the file name ("-oout.pdf"), else the next argument.
        std::optional<std::string> value =
            i + 1 < letters.size() ? std::string(letters.substr(i + 1)) : TakeValue("-o");
        if (value) SetOutput(*value);
        return;
      } else {
        error_ = "unknown option '-" + std::string(1, letters[i]) + "'";
        return;
      }
    }
  }

  std::optional<std::string> TakeValue(const std::string& option) {
    if (next_ < args_.size()) return args_[next_++];
    error_ = "option '" + option + "' needs a value";
    return std::nullopt;
  }

  void SetOutput(const std::string& path) {
    line_.Output = path;
    ++outputCount_;
  }

  // --help and --version answer at once, whatever else the line holds.
  void Finish(TAction action) {
    line_.Action = action;
  }

  const std::vector<std::string>& args_;
  size_t next_ = 0;
  TCommandLine line_;
  int outputCount_ = 0;
  std::string error_;
};

}  // namespace

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  return TParser(args).Run();
}

}  // namespace cli
