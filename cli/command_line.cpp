// SPDX-License-Identifier: MIT
// Reading the options and operands of the command line.
#include "command_line.h"

#include <string_view>

#include "layout_values.h"
#include "option_table.h"
#include "utf8_text.h"

namespace cli {
namespace {

using pdfassembly::TFit;
using pdfassembly::TPagePlacement;
using pdfassembly::TResolution;

// Turns the argument list into a TCommandLine, or into a Refused failure that carries the first
// usage error. TParser's Run sorts each argument into operand, long option or short bundle; the
// option's table entry then leads Apply to the setter that checks and stores its value. Setters
// return nothing: they report an error by filling reason_, which ends the loop. Rules that span
// several options are checked only after the loop, since options may come in any order. Placement
// settings gather in placement_ and reach the result only if one of them was given.
platform::TFailure Refused(std::string reason) {
  return platform::Failure(platform::TFailureKind::Refused, std::move(reason));
}

// Messages about a bad value use the long spelling even when the short one was typed.
std::string Shown(const TOptionSpec& option) { return std::string("--") + option.Long; }

// Walks the arguments once, filling the command line; stops at the first error.
class TParser {
 public:
  explicit TParser(const std::vector<std::string>& args) : args_(args) {}

  platform::TResult<TCommandLine> Run() {
    bool optionsEnded = false;
    // There is no increment here because next_ also moves in TakeValue, when an option consumes
    // the following argument. Setting Action to Help or Version ends the walk too, so arguments
    // after that one are not read.
    for (next_ = 0; next_ < args_.size() && reason_.empty() && line_.Action == TAction::Convert;) {
      const std::string& arg = args_[next_++];
      // A lone "-" is an operand, standing for standard input, and so is an empty argument. After
      // "--" even "-x" or a second "--" is taken as a path.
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
    // An error found during the walk comes first, then help or version, which need neither an
    // output nor images. The checks below therefore apply to conversions only.
    if (!reason_.empty()) return Refused(reason_);
    if (line_.Action != TAction::Convert) return line_;
    if (outputCount_ == 0) return Refused("no output file named (-o OUTPUT.pdf)");
    if (outputCount_ > 1) return Refused("the output file is named more than once");
    if (line_.Output.empty()) return Refused("the output file name is empty");
    if (line_.Sources.empty()) return Refused("no images named");
    if (platform::TResult<void> input = CheckStandardInput(); !input) return input.Failure();
    // A dry run is exempt because it writes no document, which leaves standard output to the
    // report.
    if (line_.Json && line_.Output == "-" && !line_.DryRun) {
      return Refused("--json and the document cannot both go to standard output");
    }
    if (platform::TResult<void> placement = FinishPlacement(); !placement) return placement.Failure();
    return line_;
  }

 private:
  void LongOption(std::string_view text) {
    // The split is at the first '=', so later ones belong to the value. Without any, equals is
    // npos and substr takes the whole text as the name.
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const TOptionSpec* option = FindLongOption(name);
    if (option == nullptr) {
      reason_ = "unknown option '--" + std::string(name) + "'";
      if (const TOptionSpec* nearest = NearestLongOption(name)) reason_ += "; did you mean '" + Shown(*nearest) + "'?";
      return;
    }
    if (equals != std::string_view::npos) {
      if (option->ValueName == nullptr) {
        reason_ = "option '" + Shown(*option) + "' takes no value";
      } else {
        // An empty value after '=' is still a value: "--margin=" hands "" to the setter instead of
        // taking the next argument.
        Apply(*option, std::string(text.substr(equals + 1)));
      }
      return;
    }
    if (option->ValueName == nullptr) {
      Apply(*option, {});
    } else if (std::optional<std::string> value = TakeValue(Shown(*option))) {
      Apply(*option, *value);
    }
  }

  // Reads a bundle from left to right: flags are applied one by one, and the first option that
  // takes a value ends the bundle. In "-0o out.pdf" the 0 is applied as a flag, then o is the last
  // letter, so TakeValue fetches "out.pdf".
  void ShortOptions(std::string_view letters) {
    for (size_t i = 0; i < letters.size() && reason_.empty(); ++i) {
      const TOptionSpec* option = FindShortOption(letters[i]);
      if (option == nullptr) {
        reason_ = "unknown option '-" + std::string(1, letters[i]) + "'";
        return;
      }
      if (option->ValueName == nullptr) {
        Apply(*option, {});
        continue;
      }
      // The rest of the argument is the value ("-oout.pdf"), else the next argument.
      std::optional<std::string> value =
          i + 1 < letters.size() ? std::string(letters.substr(i + 1)) : TakeValue(std::string("-") + option->Short);
      if (value) Apply(*option, *value);
      return;
    }
  }

  // Does what the option asks; value is empty for a flag.
  void Apply(const TOptionSpec& option, const std::string& value) {
    switch (option.Id) {
      case TOptionId::Output:
        line_.Output = value;
        // Counted rather than overwritten in silence, so that Run can refuse a second output name,
        // even an identical one. For the other options with a single value, the last one given
        // wins.
        ++outputCount_;
        break;
      // Lists and images share one vector, which keeps them in the order they were typed.
      case TOptionId::FilesFrom: line_.Sources.push_back({true, value}); break;
      case TOptionId::Null: line_.NullSeparated = true; break;
      case TOptionId::Force: line_.Force = true; break;
      case TOptionId::Recursive: line_.Recursive = true; break;
      case TOptionId::Sort: SetSort(option, value); break;
      case TOptionId::PageSize: SetPaper(option, value); break;
      case TOptionId::Fit: SetFit(option, value); break;
      case TOptionId::Margin: SetMargin(option, value); break;
      case TOptionId::Dpi: SetDpi(option, value); break;
      case TOptionId::Rotate: SetRotate(option, value); break;
      case TOptionId::IgnoreOrientation:
        placement_.IgnoreOrientation = true;
        placementAsked_ = true;
        break;
      case TOptionId::Outline: line_.Outline = true; break;
      case TOptionId::Json: line_.Json = true; break;
      case TOptionId::Title: SetText(option, value, line_.Info.Title); break;
      case TOptionId::Author: SetText(option, value, line_.Info.Author); break;
      case TOptionId::Subject: SetText(option, value, line_.Info.Subject); break;
      case TOptionId::Keywords: SetText(option, value, line_.Info.Keywords); break;
      case TOptionId::DryRun: line_.DryRun = true; break;
      case TOptionId::Verbose: line_.Verbose = true; break;
      // --help and --version answer at once, whatever else the line holds.
      case TOptionId::Help: line_.Action = TAction::Help; break;
      case TOptionId::Version: line_.Action = TAction::Version; break;
    }
  }

  // A document text must be UTF-8: other bytes could only be guessed at.
  void SetText(const TOptionSpec& option, const std::string& value, std::string& text) {
    if (!IsUtf8(value)) {
      reason_ = "invalid " + Shown(option) + ": the text is not valid UTF-8";
      return;
    }
    text = value;
  }

  void SetSort(const TOptionSpec& option, const std::string& value) {
    if (value == "none") line_.Sort = TSortOrder::None;
    else if (value == "name") line_.Sort = TSortOrder::Name;
    else if (value == "date") line_.Sort = TSortOrder::Date;
    else Bad(option, value, "name, date or none");
  }

  void SetPaper(const TOptionSpec& option, const std::string& value) {
    const std::optional<TPaper> paper = ParsePaper(value);
    if (!paper) {
      return Bad(option, value,
                 "A0 to A6, B0 to B6, Letter, Legal, Tabloid, Ledger, or WxH with mm, cm, in or pt"
                 " up to 200in, e.g. 210x297mm; -portrait or -landscape may follow");
    }
    // Checked before anything is stored, so placement_ never holds a paper size that was refused.
    if (!PaperSidesInRange(*paper)) return Bad(option, value, "each side from 1pt to 200in (14400pt)");
    placement_.PaperWidth = paper->Width;
    placement_.PaperHeight = paper->Height;
    placement_.Turn = paper->Turn;
    placementAsked_ = true;
  }

  void SetFit(const TOptionSpec& option, const std::string& value) {
    if (value == "into") placement_.Fit = TFit::Into;
    else if (value == "fill") placement_.Fit = TFit::Fill;
    else if (value == "exact") placement_.Fit = TFit::Exact;
    else if (value == "shrink") placement_.Fit = TFit::Shrink;
    else if (value == "enlarge") placement_.Fit = TFit::Enlarge;
    else return Bad(option, value, "into, fill, exact, shrink or enlarge");
    // The Fit value alone cannot show whether the user chose it, and FinishPlacement must know
    // that to refuse a fit without paper.
    fitGiven_ = true;
    placementAsked_ = true;
  }

  void SetMargin(const TOptionSpec& option, const std::string& value) {
    const std::optional<pdfassembly::TMargins> margin = ParseMargins(value);
    if (!margin) {
      return Bad(option, value,
                 "a length of 0 or more with mm, cm, in or pt, e.g. 10mm; or two (top and bottom, left and"
                 " right) or four (top, right, bottom, left) with commas, e.g. 10mm,20mm");
    }
    placement_.Margin = *margin;
    placementAsked_ = true;
  }

  void SetDpi(const TOptionSpec& option, const std::string& value) {
    if (value == "auto") {
      // DotsPerInch keeps any earlier number here; Resolution is what records the choice of the
      // file's own value.
      placement_.Resolution = TResolution::FromFile;
    } else {
      const std::optional<double> dpi = ParsePositiveNumber(value);
      if (!dpi || *dpi < kLeastDpi || *dpi > kMostDpi) return Bad(option, value, "auto or a number from 1 to 65535");
      placement_.Resolution = TResolution::Given;
      placement_.DotsPerInch = *dpi;
    }
    // Set for "auto" as well as for a number, so that FinishPlacement leaves either choice as it
    // is.
    dpiGiven_ = true;
    placementAsked_ = true;
  }

  // Compares text, not numbers, so "090" and "-90" are refused. A repeated option replaces the
  // angle rather than adding to it.
  void SetRotate(const TOptionSpec& option, const std::string& value) {
    if (value == "0") placement_.Rotate = 0;
    else if (value == "90") placement_.Rotate = 90;
    else if (value == "180") placement_.Rotate = 180;
    else if (value == "270") placement_.Rotate = 270;
    else return Bad(option, value, "0, 90, 180 or 270");
    placementAsked_ = true;
  }

  // Standard input can give one thing only: a list or one image.
  platform::TResult<void> CheckStandardInput() const {
    size_t readers = 0;
    // Both kinds of source use the name "-", so an image "-" together with --files-from - counts
    // as two readers.
    for (const TPathSource& source : line_.Sources) readers += source.Name == "-" ? 1 : 0;
    if (readers <= 1) return {};
    return Refused("standard input is named more than once (as an image '-' or by --files-from -)");
  }

  // Only records the message; the caller must return without storing the value. For "--rotate 45"
  // it reads: invalid --rotate '45' (expected 0, 90, 180 or 270).
  void Bad(const TOptionSpec& option, const std::string& value, const std::string& expected) {
    reason_ = "invalid " + Shown(option) + " '" + value + "' (expected " + expected + ")";
  }

  // Settles the placement once every option is read; fails when the options
  // do not go together.
  platform::TResult<void> FinishPlacement() {
    // Placement then stays empty in the result, which tells callers that no placement option was
    // given.
    if (!placementAsked_) return {};
    if (fitGiven_ && !placement_.HasPaper()) return Refused("--fit needs a --page-size");
    // The photo's own size needs its resolution: from the file unless given.
    const bool ownSize =
        placement_.Fit == TFit::Exact || placement_.Fit == TFit::Shrink || placement_.Fit == TFit::Enlarge;
    // Only these three fits on paper switch the resolution to the file's; a --dpi of 300 with
    // "exact" stays 300.
    if (placement_.HasPaper() && ownSize && !dpiGiven_) {
      placement_.Resolution = TResolution::FromFile;
    }
    if (!pdfassembly::MarginsLeaveRoom(placement_)) {
      return Refused("the margin leaves no room for the photos on the page");
    }
    // Without paper the margins come around the photo, on a page of at most 200in.
    if (!placement_.HasPaper() &&
        (placement_.Margin.Across() >= kLargestLength || placement_.Margin.Down() >= kLargestLength)) {
      return Refused(
          "--margin: the left and right margins, and the top and bottom ones, must come to less than 200in "
          "(14400pt) without --page-size: pages are at most 200in (14400pt) a side");
    }
    line_.Placement = placement_;
    return {};
  }

  // Takes the next argument whatever it looks like, so "--margin -o" makes "-o" the margin's
  // value. At the end of the line it sets reason_ and answers nothing, and callers then skip
  // Apply.
  std::optional<std::string> TakeValue(const std::string& option) {
    if (next_ < args_.size()) return args_[next_++];
    reason_ = "option '" + option + "' needs a value";
    return std::nullopt;
  }

  // Held by reference, so the caller's vector must outlive the parser.
  const std::vector<std::string>& args_;
  // Index of the first argument not yet consumed, shared by Run and TakeValue.
  size_t next_ = 0;
  TCommandLine line_;
  int outputCount_ = 0;
  TPagePlacement placement_;
  // Set by each setter that changes placement_; a new placement option must set it too, or its
  // value never reaches the result.
  bool placementAsked_ = false;
  bool fitGiven_ = false;
  bool dpiGiven_ = false;
  std::string reason_;  // the first usage error's, once one is found
};

}  // namespace

// Each call gets a fresh parser, because Run does not reset the counters, flags and results it
// gathers.
platform::TResult<TCommandLine> ParseCommandLine(const std::vector<std::string>& args) { return TParser(args).Run(); }

}  // namespace cli
