// The real bxq-check --watch: what ten idle seconds cost it beside one check of the same form
// by a run without a watch, and the time from the close of a save to its report beside the
// check itself, in this process, and beside a whole run of bxq-check over the saved form.
// Each pair is measured side by side in one run; read the ratios, not the times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_run.h"
#include "batch/json_report.h"
#include "batch/watch_run.h"
#include "files/file_channels.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string source_file(const std::string& path) {
  std::ifstream in(std::string(BXQ_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string checker_binary = std::string(BXQ_BINARY_DIR) + "/bxq-check";

// A bxq-check of its own, its standard output on a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string pending;

  explicit Child(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), checker_binary);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, checker_binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    out = ends[0];
  }
  ~Child() {
    if (out >= 0) ::close(out);
  }

  // The next line of its output; false when none came within five seconds.
  bool read_line() {
    for (;;) {
      if (std::size_t nl = pending.find('\n'); nl != std::string::npos) {
        pending.erase(0, nl + 1);
        return true;
      }
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return false;
      char buf[65536];
      ssize_t got = ::read(out, buf, sizeof buf);
      if (got <= 0) return false;
      pending.append(buf, static_cast<std::size_t>(got));
    }
  }
  // Reads its output to the end, waits for it, and gives what it used.
  rusage finish() {
    char buf[65536];
    while (::read(out, buf, sizeof buf) > 0) {
    }
    rusage used{};
    int status = 0;
    ::wait4(pid, &status, 0, &used);
    return used;
  }
};

double cpu_seconds(const rusage& used) {
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(used.ru_utime) + seconds(used.ru_stime);
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void save(const std::string& path, const std::string& form) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  [[maybe_unused]] ssize_t put = ::write(fd, form.data(), form.size());
  ::close(fd);
}

// The watch over ten idle seconds beside a run that checks the same form once, without a
// watch, before and after it: the CPU time and the voluntary context switches (the wake-ups)
// of each. The watch makes the same one check; what it uses beyond it is the idle cost.
void BM_WatchIdleTenSeconds(benchmark::State& state) {
  TempDir dir;
  save("PX.SAV", source_file("examples/faulty.SAV"));
  std::vector<std::string> once{"--format", "json", "--today", "12-22-2026", "PX.SAV"};
  std::vector<std::string> watching = once;
  watching.insert(watching.begin(), "--watch");
  for (auto _ : state) {
    rusage before = Child(once).finish();
    Child watch(watching);
    if (!watch.read_line()) {
      state.SkipWithError("the watch gave no first report");
      return;
    }
    std::this_thread::sleep_for(10s);
    ::kill(watch.pid, SIGTERM);
    rusage watched = watch.finish();
    rusage after = Child(once).finish();
    double one_check = (cpu_seconds(before) + cpu_seconds(after)) / 2;
    double one_check_switches = static_cast<double>(before.ru_nvcsw + after.ru_nvcsw) / 2;
    state.counters["one_check_cpu_ms"] = one_check * 1e3;
    state.counters["watch_cpu_ms"] = cpu_seconds(watched) * 1e3;
    state.counters["watch_cpu_per_one_check"] = cpu_seconds(watched) / one_check;
    state.counters["idle_wakeups"] = static_cast<double>(watched.ru_nvcsw) - one_check_switches;
  }
}

// Saves of the form in place, faulty and correct in turn, each timed from its close to its
// report on the watch's pipe; beside each, the check of the same file in this process (load,
// rules, JSON report) and a whole run of bxq-check over it.
void BM_WatchSaveToReport(benchmark::State& state) {
  TempDir dir;
  const std::string forms[] = {source_file("examples/PX.SAV"), source_file("examples/faulty.SAV")};
  save("PX.SAV", forms[1]);
  Child watch({"--watch", "--format", "json", "--today", "12-22-2026", "PX.SAV"});
  if (!watch.read_line()) {
    state.SkipWithError("the watch gave no first report");
    return;
  }
  BatchOptions options;
  options.today = "12-22-2026";
  FileChecker checker(options);
  FileChannels files = watch_file_channels();
  std::vector<std::string> once{"--format", "json", "--today", "12-22-2026", "PX.SAV"};
  double report_time = 0, check_time = 0, run_time = 0;
  std::size_t turn = 0;
  for (auto _ : state) {
    save("PX.SAV", forms[turn++ % 2]);
    auto start = Clock::now();
    if (!watch.read_line()) {
      state.SkipWithError("a save gave no report");
      return;
    }
    report_time += seconds_since(start);

    start = Clock::now();
    std::string report;
    append_json_file_report(report, checker.check(files, "PX.SAV"), options.warning_level);
    benchmark::DoNotOptimize(report);
    check_time += seconds_since(start);

    start = Clock::now();
    Child(once).finish();
    run_time += seconds_since(start);
  }
  ::kill(watch.pid, SIGTERM);
  watch.finish();
  double n = static_cast<double>(state.iterations());
  state.counters["save_to_report_us"] = report_time / n * 1e6;
  state.counters["check_us"] = check_time / n * 1e6;
  state.counters["run_us"] = run_time / n * 1e6;
  state.counters["report_per_check"] = report_time / check_time;
  state.counters["report_per_run"] = report_time / run_time;
}

}  // namespace

BENCHMARK(BM_WatchIdleTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchSaveToReport)->Unit(benchmark::kMicrosecond);
