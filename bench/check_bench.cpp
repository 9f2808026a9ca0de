// The cost of checking a saved form, its load included, beside the floor: what reading the
// same file costs at the least (open, one read, close and a scan for the carriage returns),
// measured side by side in one run; and the cost per file of a batch run of many files beside
// a run of one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_run.h"
#include "batch/text_report.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "formdata/builtin_tables.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"
#include "tests/support/saved_form.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int channel = 2;

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A grid line of correct hours: 0.25 in every column, TOTAL A and TOTAL B their sums.
void fill_grid_line(std::map<int, std::string>& fields, int first, int day) {
  fields[first] = "11";
  fields[first + 1] = two_digits(day);
  fields[first + 2] = "2026";
  for (int column = 1; column <= 15; ++column) fields[first + 2 + column] = ".25";
  fields[first + 2 + 7] = "1.5";    // TOTAL A: six columns
  fields[first + 2 + 15] = "1.75";  // TOTAL B: seven columns
}

// A main form of 344 lines with every one of its 16 grid lines filled.
std::string full_main_form() {
  std::map<int, std::string> f{{1, "SMITH, JANE A."}, {3, "10"}, {4, "27"}, {5, "2026"}, {11, "484"},
                               {12, " "}, {17, "X"}, {311, "24.00"}, {312, "28.00"}, {320, "12.50"},
                               {321, "24.00"}, {322, "35"}, {324, "28.00"}, {325, "25"}, {328, "1552.50"},
                               {331, "X"}, {334, "X"}, {343, "12-22-2026"}};
  for (int line = 1; line <= 16; ++line) fill_grid_line(f, 23 + 18 * (line - 1), line);
  return saved_form(344, f);
}

// A continuation form of 900 lines with every one of its 44 grid lines filled.
std::string full_continuation_form() {
  std::map<int, std::string> f{{3, "10"}, {4, "27"}, {5, "2026"}, {803, "66.00"}, {804, "77.00"}};
  for (int line = 1; line <= 44; ++line) fill_grid_line(f, 11 + 18 * (line - 1), (line - 1) % 28 + 1);
  return saved_form(900, f);
}

// A scratch folder with the two forms, removed at the end of the run.
struct Forms {
  TempDir folder;
  std::string main_form = folder.path() + "/main.sav";
  std::string continuation_form = folder.path() + "/continuation.sav";
  Forms() {
    folder.write("main.sav", full_main_form());
    folder.write("continuation.sav", full_continuation_form());
  }
};

const Forms& forms() {
  static Forms f;
  return f;
}

struct Checker {
  FileChannels files = batch_file_channels();
  BuiltinTables tables;
  FormData form;
  MessageList messages;
  Checker() { fill_builtin_tables(tables); }

  // What bxq-check does with a file: load it, then run the rules of its form kind.
  int check(const std::string& name) {
    int lines = 0;
    load_form_data(files, form, name, channel, lines);
    files.close(channel);
    start_message_list(messages);
    CheckContext ctx{.form = form, .messages = messages, .tables = tables, .form_kind = form_kind_for(lines)};
    ctx.today = "12-22-2026";
    run_rules(ctx);
    return messages.next_line;
  }
};

// The floor: open the file, read it with one call into a buffer that holds it, close it and
// count its carriage returns. Nothing that reads a form can cost less.
std::size_t read_floor(const std::string& name, std::vector<char>& buffer) {
  int fd = ::open(name.c_str(), O_RDONLY);
  ssize_t n = ::read(fd, buffer.data(), buffer.size());
  ::close(fd);
  std::size_t returns = 0;
  const char* p = buffer.data();
  const char* end = p + (n > 0 ? n : 0);
  while ((p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) != nullptr) {
    ++returns;
    ++p;
  }
  return returns;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor and the check of the same file, alternately, timed each on its own.
void check_versus_floor(benchmark::State& state, const std::string& name) {
  auto checker = std::make_unique<Checker>();
  std::vector<char> buffer(1 << 20);
  double floor_time = 0, check_time = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_floor(name, buffer));
    floor_time += seconds_since(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(checker->check(name));
    check_time += seconds_since(start);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floor_time / n * 1e6;
  state.counters["check_us"] = check_time / n * 1e6;
  state.counters["check_per_floor"] = check_time / floor_time;
  state.counters["messages"] = checker->messages.next_line - 1;
}

void BM_MainFormCheckVersusFloor(benchmark::State& state) { check_versus_floor(state, forms().main_form); }
void BM_ContinuationFormCheckVersusFloor(benchmark::State& state) {
  check_versus_floor(state, forms().continuation_form);
}

// Whole batch runs over one copy and over 64 copies of the main form, alternately, their
// reports written to /dev/null: the cost per file of each.
void BM_BatchRunPerFile(benchmark::State& state) {
  constexpr int many = 64;
  int null_fd = ::open("/dev/null", O_WRONLY);
  FileChannels files = batch_file_channels();
  StandardStreams out(null_fd, null_fd);
  BatchOptions one;
  one.format = &text_report_format;
  one.today = "12-22-2026";
  one.files = {forms().main_form};
  BatchOptions several = one;
  several.files.assign(many, forms().main_form);
  double one_time = 0, several_time = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run_batch_check(files, out, one));
    one_time += seconds_since(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run_batch_check(files, out, several));
    several_time += seconds_since(start);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["one_file_us"] = one_time / n * 1e6;
  state.counters["per_file_of_64_us"] = several_time / n / many * 1e6;
  state.counters["per_file_ratio"] = (several_time / many) / one_time;
  ::close(null_fd);
}

}  // namespace

BENCHMARK(BM_MainFormCheckVersusFloor);
BENCHMARK(BM_ContinuationFormCheckVersusFloor);
BENCHMARK(BM_BatchRunPerFile);
