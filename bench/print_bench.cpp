// The cost of printing a full message listing on a print queue's pages (the page model and
// the PDF of its sheets) beside the cost of writing its raw bytes to a printer that is a file,
// measured side by side in one run; and the memory the PDF's writer holds over the pages of
// a 300 MB stream.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "pages/page_model.h"
#include "pages/page_settings.h"
#include "printsystem/pdf_pages.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int listing_lines = 900;

// 900 message lines as the message output writes them, each ended by CR LF.
std::string listing() {
  std::string bytes;
  for (int i = 1; i <= listing_lines; ++i) {
    std::string line = i % 2 ? "ERROR: THE HOURS (1.1) IN THE PRE-TRIAL HEARING COLUMN OF GRID LINE " + std::to_string(i)
                             : std::string(70, ' ');
    bytes += line + "\r\n";
  }
  return bytes;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ListingPdfVersusRawFile(benchmark::State& state) {
  TempDir folder;
  const std::string printer = folder.path() + "/printer.out";
  FileChannels files(LetterCase::exact, InputKinds::files, std::make_unique<DeviceOutputs>([&](const std::string& name) {
                       return name == "BXQ_LPT1" ? printer : std::string();
                     }));
  const std::string bytes = listing();
  PageSettings settings;
  PageLayout layout = lay_out_page(settings, fallback_paper.width_pt, fallback_paper.height_pt, 0);
  double raw_time = 0, pdf_time = 0;
  std::size_t pdf_size = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    files.open_output("LPT1", 1);
    std::string_view rest = bytes;
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
      files.write_bytes(1, rest.substr(0, end + 1));
    files.close(1);
    raw_time += seconds_since(start);

    start = std::chrono::steady_clock::now();
    PageModel model(layout.lines_per_sheet);
    model.feed(bytes);
    std::string pdf;
    draw_pdf(model.finish(), layout, [&](std::string_view part) { pdf += part; });
    pdf_time += seconds_since(start);
    pdf_size = pdf.size();

    state.PauseTiming();
    ::truncate(printer.c_str(), 0);  // the printer's paper, taken away
    state.ResumeTiming();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["raw_file_us"] = raw_time / n * 1e6;
  state.counters["pdf_us"] = pdf_time / n * 1e6;
  state.counters["pdf_per_raw"] = pdf_time / raw_time;
  state.counters["pdf_kb"] = static_cast<double>(pdf_size) / 1024;
}

// The largest the process has been, in megabytes.
double peak_megabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes
}

// The pages of a 300 MB stream of full lines (80 characters and CR LF, 63 lines a sheet),
// drawn one after another into a sink that keeps nothing: the writer's peak memory after the
// first page and after the last.
void BM_WriterMemoryOverA300MegabyteStream(benchmark::State& state) {
  constexpr double stream_bytes = 300e6;
  PageSettings settings;
  PageLayout layout = lay_out_page(settings, fallback_paper.width_pt, fallback_paper.height_pt, 0);
  std::string line;
  for (int c = 0; c < columns_per_line; ++c) line += static_cast<char>('A' + c % 26);
  Sheet sheet;
  sheet.lines.assign(static_cast<std::size_t>(layout.lines_per_sheet), PrintedLine{line, {}});
  auto pages = static_cast<long>(stream_bytes / ((columns_per_line + 2.0) * layout.lines_per_sheet));
  double first_peak = 0, last_peak = 0, written = 0;
  for (auto _ : state) {
    SheetPages pdf(layout, [&](std::string_view bytes) { written += static_cast<double>(bytes.size()); });
    pdf.draw(sheet);
    first_peak = peak_megabytes();
    for (long page = 1; page < pages; ++page) pdf.draw(sheet);
    pdf.finish();
    last_peak = peak_megabytes();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pdf_mb"] = written / static_cast<double>(state.iterations()) / 1e6;
  state.counters["peak_mb_first_page"] = first_peak;
  state.counters["peak_mb_last_page"] = last_peak;
}

}  // namespace

BENCHMARK(BM_ListingPdfVersusRawFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterMemoryOverA300MegabyteStream)->Unit(benchmark::kSecond)->Iterations(1);
