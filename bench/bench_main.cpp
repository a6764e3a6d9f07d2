// SPDX-License-Identifier: MIT
// The conversion benchmark. For each workload it converts the images with
// ConvertJpegsToPdf (in a process of its own) and concatenates the same files
// with cat, alternating the two over several rounds, and prints the median
// ratio of their times and the conversion's peak resident memory. On the photos
// and the small images it also times the command-line program jpeg-to-pdf-cli
// against the library call, to show what the program as a user runs it adds,
// and the program placing the photos on A4 paper against its default document.
//
//   jpeg_to_pdf_bench [--folder DIR] [--rounds N] [--only photos,small,tiny,motion,big]
//                     [--baseline PROGRAM] [--convert PROGRAM] [--cli PROGRAM]
//                     [--results DIR]
// With --results, outputs go to another folder, such as one on another file
// system (cat's copy_file_range then falls back to reading and writing).
// With --baseline, the conversion is also timed against another build of the
// conversion program (jpeg_to_pdf_bench_convert), to measure a change.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "timed_process.h"
#include "workloads.h"

namespace {

namespace fs = std::filesystem;
using bench::TWorkload;

struct TOptions {
  std::string Folder = "bench/out";
  int Rounds = 11;
  std::string Only = "photos,small,tiny,motion,big";
  std::string Baseline;
  std::string Convert;  // default: jpeg_to_pdf_bench_convert beside this program
  std::string Cli = JPEG_TO_PDF_CLI_PROGRAM;
  std::string Results;  // default: FOLDER/results
};

// One side of a comparison: a command that writes a new file.
struct TSide {
  std::vector<std::string> Argv;
  std::string StdoutPath;
  std::string Output;  // removed before every run, so each run writes a new file
};

struct TSideFigures {
  std::vector<double> Seconds;
  std::vector<double> CpuSeconds;
  long PeakKiB = 0;  // for the conversion: the largest VmHWM it reported
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool RunSide(const TSide& side, TSideFigures* figures) {
  fs::remove(side.Output);  // standard output is emptied by the spawn itself
  bench::TProcessRun run = bench::RunTimed(side.Argv, side.StdoutPath);
  if (!run.Succeeded) {
    std::cerr << "failed: " << side.Argv[0] << "\n";
    return false;
  }
  if (figures) {
    figures->Seconds.push_back(run.Seconds);
    figures->CpuSeconds.push_back(run.CpuSeconds);
    if (side.StdoutPath != side.Output) {
      long kib = -1;
      std::ifstream(side.StdoutPath) >> kib;
      figures->PeakKiB = std::max(figures->PeakKiB, kib);
    }
  }
  return true;
}

// Runs a then b, b then a, and so on, after one untimed run of each that warms
// the page cache and the programs; answers false when any run fails.
// Both outputs are removed before every run, so that neither run shares the
// machine with the other's output still waiting to be written to the disk.
bool Alternate(const TSide& a, const TSide& b, int rounds, TSideFigures& fa, TSideFigures& fb) {
  auto run = [&](const TSide& side, TSideFigures* figures) {
    fs::remove(a.Output);
    fs::remove(b.Output);
    return RunSide(side, figures);
  };
  if (!run(a, nullptr) || !run(b, nullptr)) return false;
  for (int r = 0; r < rounds; ++r) {
    bool aFirst = r % 2 == 0;
    if (!run(aFirst ? a : b, aFirst ? &fa : &fb)) return false;
    if (!run(aFirst ? b : a, aFirst ? &fb : &fa)) return false;
  }
  return true;
}

// The ratio of each round's times, wall-clock or CPU.
std::vector<double> Ratios(const TSideFigures& num, const TSideFigures& den, bool cpu = false) {
  const std::vector<double>& a = cpu ? num.CpuSeconds : num.Seconds;
  const std::vector<double>& b = cpu ? den.CpuSeconds : den.Seconds;
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return ratios;
}

// "median (lowest to highest)"
std::string Spread(const std::vector<double>& values, const char* format) {
  if (values.empty()) return "-";
  char text[128];
  std::string f = std::string("**") + format + "** (" + format + " to " + format + ")";
  std::snprintf(text, sizeof text, f.c_str(), Median(values), *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

std::string ProgramFolder() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  self[n] = '\0';
  return fs::path(self).parent_path().string();
}

std::optional<TOptions> ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    if (arg == "--folder") options.Folder = argv[++i];
    else if (arg == "--rounds") options.Rounds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--only") options.Only = argv[++i];
    else if (arg == "--baseline") options.Baseline = argv[++i];
    else if (arg == "--convert") options.Convert = argv[++i];
    else if (arg == "--cli") options.Cli = argv[++i];
    else if (arg == "--results") options.Results = argv[++i];
    else return std::nullopt;
  }
  return options;
}

bool Wanted(const TOptions& options, const std::string& name) {
  return ("," + options.Only + ",").find("," + name + ",") != std::string::npos;
}

struct TReportLine {
  std::string Workload;
  std::string Figures;
};

// Which side's peak memory a row shows, if any.
enum class TMemoryColumn { First, Second, None };

// Runs first and second alternately for rounds rounds and adds one table row,
// "| what | first's time | second's time | first/second wall | first/second CPU
// | memory |", to report under key, printing it at once. False when a run failed.
bool CompareSides(const std::string& key, const std::string& what, const TSide& first, const TSide& second, int rounds,
                  const char* ratioFormat, TMemoryColumn memory, std::vector<TReportLine>& report) {
  TSideFigures a, b;
  std::cerr << key << ": " << rounds << " rounds\n";
  if (!Alternate(first, second, rounds, a, b)) return false;
  char peak[32] = "—";
  if (memory != TMemoryColumn::None) {
    const long kib = memory == TMemoryColumn::First ? a.PeakKiB : b.PeakKiB;
    std::snprintf(peak, sizeof peak, "%.1f MiB", static_cast<double>(kib) / 1024.0);
  }
  char line[512];
  std::snprintf(line, sizeof line, "| %s | %.3f s | %.3f s | %s | %s | %s |", what.c_str(), Median(a.Seconds),
                Median(b.Seconds), Spread(Ratios(a, b), ratioFormat).c_str(),
                Spread(Ratios(a, b, true), ratioFormat).c_str(), peak);
  report.push_back({key, line});
  std::cout << line << "\n" << std::flush;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<TOptions> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: " << argv[0]
              << " [--folder DIR] [--rounds N] [--only photos,small,tiny,motion,big] [--baseline PROGRAM]\n       "
                 "[--convert PROGRAM] [--cli PROGRAM] [--results DIR]\n";
    return 2;
  }
  const std::string convert =
      options->Convert.empty() ? ProgramFolder() + "/jpeg_to_pdf_bench_convert" : options->Convert;
  const std::string cat = bench::FindProgram("cat");
  const std::string cjpeg = bench::FindProgram("cjpeg");
  const std::string img2pdf = bench::FindProgram("img2pdf");
  if (cat.empty() || cjpeg.empty()) {
    std::cerr << "cat and cjpeg are needed (bash scripts/setup.sh installs cjpeg)\n";
    return 2;
  }
  const std::string inputs = options->Folder + "/inputs";
  const std::string results = options->Results.empty() ? options->Folder + "/results" : options->Results;
  fs::create_directories(results);

  using TPrepare = std::optional<TWorkload> (*)(const std::string&, const std::string&);
  const std::pair<const char*, TPrepare> all[] = {{"photos", bench::PreparePhotos},
                                                  {"small", bench::PrepareSmallImages},
                                                  {"tiny", bench::PrepareTinyImages},
                                                  {"motion", bench::PrepareMotionPhotos},
                                                  {"big", bench::PrepareBigDocument}};
  std::vector<TReportLine> report;
  for (const auto& [name, prepare] : all) {
    if (!Wanted(*options, name)) continue;
    std::optional<TWorkload> workload = prepare(inputs, cjpeg);
    if (!workload) return 1;
    // The big document writes gigabytes per run; five rounds say enough.
    const int rounds = workload->Name == "big" ? std::min(options->Rounds, 5) : options->Rounds;

    TSide conversion{{convert, results + "/converted.pdf"}, results + "/peak-kib.txt", results + "/converted.pdf"};
    TSide concatenation{{cat}, results + "/concatenated", results + "/concatenated"};
    for (const std::string& image : workload->Images) {
      conversion.Argv.push_back(image);
      concatenation.Argv.push_back(image);
    }
    char size[32];
    std::snprintf(size, sizeof size, " (%.0f MB)", static_cast<double>(workload->Bytes) / 1e6);
    if (!CompareSides(workload->Name, workload->Description + size, conversion, concatenation, rounds, "%.3f",
                      TMemoryColumn::First, report)) {
      return 1;
    }
    if (!options->Baseline.empty()) {
      TSide baseline = conversion;
      baseline.Argv[0] = options->Baseline;
      if (!CompareSides("baseline", workload->Description + ": this build / baseline build", conversion, baseline,
                        rounds, "%.3f", TMemoryColumn::Second, report)) {
        return 1;
      }
    }
    if (workload->Name != "big") {
      TSide program{{options->Cli, "-o", results + "/cli.pdf"}, results + "/cli-says.txt", results + "/cli.pdf"};
      program.Argv.insert(program.Argv.end(), workload->Images.begin(), workload->Images.end());
      if (!CompareSides("cli", workload->Description + ": command line / library call", program, conversion, rounds,
                        "%.3f", TMemoryColumn::None, report)) {
        return 1;
      }
      // Placing every photo on A4 paper changes only a few numbers per page.
      TSide onPaper = program;
      onPaper.Argv.insert(onPaper.Argv.begin() + 1, {"--page-size", "A4", "--fit", "into"});
      if (!CompareSides("cli-a4", workload->Description + ": command line --page-size A4 --fit into / default", onPaper,
                        program, rounds, "%.3f", TMemoryColumn::None, report)) {
        return 1;
      }
    }
    if (workload->Name == "photos" && !img2pdf.empty()) {
      TSide other{{img2pdf, "-o", results + "/img2pdf.pdf"}, results + "/img2pdf-says.txt", results + "/img2pdf.pdf"};
      other.Argv.insert(other.Argv.end(), workload->Images.begin(), workload->Images.end());
      if (!CompareSides("img2pdf", workload->Description + ": img2pdf / this conversion", other, conversion, 3, "%.1f",
                        TMemoryColumn::None, report)) {
        return 1;
      }
    }
    fs::remove(results + "/converted.pdf");
    fs::remove(results + "/concatenated");
    fs::remove(results + "/img2pdf.pdf");
    fs::remove(results + "/cli.pdf");
    fs::remove(results + "/cli-says.txt");
    fs::remove(results + "/img2pdf-says.txt");
    fs::remove(results + "/peak-kib.txt");
  }

  std::cout << "\n| workload | conversion | cat | wall-clock ratio: median (range) | CPU-time ratio: median (range) "
               "| conversion's peak memory |\n|---|---|---|---|---|---|\n";
  for (const TReportLine& r : report) std::cout << r.Figures << "\n";
  return 0;
}
