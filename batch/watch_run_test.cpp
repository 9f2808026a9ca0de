#include "batch/watch_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "batch/batch_run.h"
#include "batch/json_report.h"
#include "batch/text_report.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "platform/termination.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string source_file(const std::string& path) {
  std::ifstream in(std::string(BXQ_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two saved forms whose reports differ, and from each of which any part gives a report of its own.
const std::string faulty_form = source_file("examples/faulty.SAV");
const std::string clean_form = source_file("examples/PX.SAV");
const std::string watched = "forms/PX.SAV";

void write_file(const std::string& path, std::string_view bytes, int flags = O_WRONLY | O_CREAT | O_TRUNC) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// The channels of a watch with a writer that adds to the form while it is read: once armed,
// the next read of a form appends the rest to the file just after the read took its bytes.
class GrowingChannels : public FileChannels {
 public:
  // As watch_file_channels makes them.
  GrowingChannels() : FileChannels(LetterCase::exact, InputKinds::files) {}
  void grow_at_next_read(std::string path, std::string rest) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    rest_ = std::move(rest);
  }
  void read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) override {
    FileChannels::read_lines(channel, text, lines, stored);
    std::string path, rest;
    {
      std::lock_guard lock(mutex_);
      path.swap(path_);
      rest.swap(rest_);
    }
    if (!path.empty()) write_file(path, rest, O_WRONLY | O_APPEND);
  }

 private:
  std::mutex mutex_;
  std::string path_, rest_;
};

// Lines as they come on a descriptor, read until a time is up.
class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(int fd) : fd_(fd) {}
  void attach(int fd) { fd_ = fd; }
  // Reads what comes for `wait` at most, and until `count` lines are in when it is given.
  void read_for(Clock::duration wait, std::size_t count = SIZE_MAX) {
    Clock::time_point end = Clock::now() + wait;
    while (lines.size() < count) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[65536];
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got <= 0) return;
      pending_.append(buf, static_cast<std::size_t>(got));
      for (std::size_t nl; (nl = pending_.find('\n')) != std::string::npos; pending_.erase(0, nl + 1))
        lines.push_back(pending_.substr(0, nl));
    }
  }
  std::vector<std::string> lines;

 private:
  int fd_ = -1;
  std::string pending_;
};

// A watch in this process over the files named, its JSON reports on a pipe, ended as a signal
// would end it.
class WatchSession {
 public:
  WatchSession(std::vector<std::string> names, WatchMethod method, NumberedChannels& files,
               const ReportFormat& format = json_report_format)
      : names_(std::move(names)) {
    if (::pipe2(out_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    reports.attach(out_[0]);
    err_ = ::open("watch.err", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    options_.format = &format;
    options_.today = "12-22-2026";
    for (const std::string& name : names_) options_.files.push_back(name);
    streams_ = std::make_unique<StandardStreams>(out_[1], err_);
    thread_ = std::thread([this, method, &files] { status_ = run_watch(files, *streams_, options_, method); });
  }
  ~WatchSession() {
    if (thread_.joinable()) stop();
    ::close(out_[0]);
    ::close(out_[1]);
    ::close(err_);
  }
  // Ends the watch as an ending signal does; its exit status.
  int stop() {
    request_termination(SIGTERM);
    thread_.join();
    request_termination(0);
    return status_;
  }
  LineReader reports;
  std::string errors() const {
    std::ifstream in("watch.err");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::vector<std::string> names_;
  BatchOptions options_;
  int out_[2] = {-1, -1};
  int err_ = -1;
  std::unique_ptr<StandardStreams> streams_;
  std::thread thread_;
  int status_ = -1;
};

// A JSON report without its file and the time of its check: what the form gave.
std::string report_body(const std::string& line) {
  static const std::regex head(R"(^\{"file":"(?:[^"\\]|\\.)*",(?:"checked_at":"[^"]*",)?)");
  return std::regex_replace(line, head, "{", std::regex_constants::format_first_only);
}

// The report of the bytes of a form, or of a missing one, as a check without a watch gives it.
std::string expected_body(const std::string* form) {
  ::mkdir("expected", 0755);
  std::string path = form ? "expected/PX.SAV" : "expected/none.SAV";
  if (form) write_file(path, *form);
  BatchOptions options;
  options.today = "12-22-2026";
  FileChecker checker(options);
  FileChannels files = watch_file_channels();
  std::string line;
  append_json_file_report(line, checker.check(files, path), options.warning_level);
  line.pop_back();  // its line feed
  return report_body(line);
}

// What each report was of: "faulty", "clean", "missing", or the start of something else.
std::vector<std::string> report_names(const std::vector<std::string>& lines) {
  std::string faulty = expected_body(&faulty_form), clean = expected_body(&clean_form), missing = expected_body(nullptr);
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    std::string body = report_body(line);
    names.push_back(body == faulty ? "faulty" : body == clean ? "clean" : body == missing ? "missing" : "other: " + body.substr(0, 160));
  }
  return names;
}

struct Scene {
  GrowingChannels& files;
  WatchSession& watch;
};

// What a writer does to the form or its folder.
using Act = std::function<void(Scene&)>;

// Saves the form in place: emptied, then written in `parts` writes `pause` apart, then closed.
Act save_in_place(const std::string& form, int parts = 1, std::chrono::milliseconds pause = 0ms) {
  return [=](Scene&) {
    int fd = ::open(watched.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::size_t part = form.size() / static_cast<std::size_t>(parts) + 1;
    for (std::size_t at = 0; at < form.size(); at += part) {
      if (at > 0) std::this_thread::sleep_for(pause);
      std::string_view bytes = std::string_view(form).substr(at, part);
      ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ::close(fd);
  };
}

// A writer that keeps the form open: written in two halves 300 ms apart, then open for
// 2.5 seconds more, in which `reports` in all must have come, then closed.
Act save_kept_open(const std::string& form, std::size_t reports) {
  return [=](Scene& scene) {
    int fd = ::open(watched.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::size_t half = form.size() / 2;
    ASSERT_EQ(::write(fd, form.data(), half), static_cast<ssize_t>(half));
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::write(fd, form.data() + half, form.size() - half), static_cast<ssize_t>(form.size() - half));
    scene.watch.reports.read_for(2500ms);
    EXPECT_EQ(scene.watch.reports.lines.size(), reports) << "before the writer closed the form";
    ::close(fd);
  };
}

Act save_by_rename(const std::string& form) {
  return [=](Scene&) {
    write_file("forms/PX.TMP", form);
    ASSERT_EQ(::rename("forms/PX.TMP", watched.c_str()), 0);
  };
}

Act remove_form() {
  return [](Scene&) { ASSERT_EQ(::unlink(watched.c_str()), 0); };
}

Act rename_folder(const char* from, const char* to) {
  return [=](Scene&) { ASSERT_EQ(::rename(from, to), 0); };
}

Act new_folder_with(const std::string& form) {
  return [=](Scene&) {
    ASSERT_EQ(::mkdir("forms", 0755), 0);
    write_file(watched, form);
  };
}

// Saves the first half of the form whole (closed); the rest is added while the watch reads it.
Act save_half_that_grows_while_read(const std::string& form) {
  return [=](Scene& scene) {
    std::size_t half = form.size() / 2;
    scene.files.grow_at_next_read(watched, form.substr(half));
    write_file(watched, std::string_view(form).substr(0, half));
  };
}

// Reads the form, and writes another file in its folder.
Act read_form_and_write_beside() {
  return [](Scene&) {
    std::ifstream(watched).get();
    int fd = ::open(watched.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    write_file("forms/PX.BAK", clean_form);
  };
}

struct Step {
  Act act;
  std::chrono::milliseconds pause;  // after the act
};

struct WatchCase {
  const char* name;
  WatchMethod method;
  const std::string* initial;  // the form before the watch starts; none for no file
  std::vector<Step> steps;
  std::vector<std::string> reports;  // what each report is of, the first one's included
};

std::vector<WatchCase> watch_cases() {
  const std::string* faulty = &faulty_form;
  const std::string& clean = clean_form;
  auto notified = WatchMethod::notified;
  auto looked = WatchMethod::looked;
  return {
      {"SaveInPlaceInOneWrite", notified, faulty, {{save_in_place(clean), 0ms}}, {"faulty", "clean"}},
      {"SaveInPlaceInSeveralWritesWithPauses", notified, faulty, {{save_in_place(clean, 3, 300ms), 0ms}},
       {"faulty", "clean"}},
      {"WriterThatKeepsTheFormOpen", notified, faulty, {{save_kept_open(clean, 2), 0ms}}, {"faulty", "clean"}},
      {"SaveByRename", notified, faulty, {{save_by_rename(clean), 0ms}}, {"faulty", "clean"}},
      {"SaveThatRemovesTheFormFirst", notified, faulty, {{remove_form(), 50ms}, {save_in_place(clean), 0ms}},
       {"faulty", "clean"}},
      {"RemovalAndReturn", notified, faulty, {{remove_form(), 2000ms}, {save_in_place(clean), 0ms}},
       {"faulty", "missing", "clean"}},
      {"FolderRenamedAwayAndBack", notified, faulty,
       {{rename_folder("forms", "gone"), 2000ms}, {rename_folder("gone", "forms"), 0ms}},
       {"faulty", "missing", "faulty"}},
      {"FolderRenamedAwayAndAnotherInItsPlace", notified, faulty,
       {{rename_folder("forms", "gone"), 2000ms}, {new_folder_with(clean), 0ms}}, {"faulty", "missing", "clean"}},
      {"NameThatDoesNotExistYet", notified, nullptr, {{save_in_place(clean), 0ms}}, {"missing", "clean"}},
      {"FileThatGrowsWhileItIsRead", notified, faulty, {{save_half_that_grows_while_read(clean), 0ms}},
       {"faulty", "clean"}},
      {"NothingWhenTheFormIsReadOrAnotherFileWritten", notified, faulty, {{read_form_and_write_beside(), 0ms}},
       {"faulty"}},
      {"LookedAtSaveInPlaceInSeveralWritesWithPauses", looked, faulty, {{save_in_place(clean, 3, 300ms), 0ms}},
       {"faulty", "clean"}},
      {"LookedAtSaveByRename", looked, faulty, {{save_by_rename(clean), 0ms}}, {"faulty", "clean"}},
      {"LookedAtRemovalAndReturn", looked, faulty, {{remove_form(), 3000ms}, {save_in_place(clean), 0ms}},
       {"faulty", "missing", "clean"}},
  };
}

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class WatchSaves : public testing::TestWithParam<WatchCase> {};

// Each way of saving gives exactly its reports, none of a form half saved; the watch ends
// with 0 when asked to.
TEST_P(WatchSaves, GiveExactlyTheirReports) {
  const WatchCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(::mkdir("forms", 0755), 0);
  if (c.initial) write_file(watched, *c.initial);
  GrowingChannels files;
  WatchSession watch({watched}, c.method, files);
  watch.reports.read_for(5s, 1);
  Scene scene{files, watch};
  for (const Step& step : c.steps) {
    step.act(scene);
    std::this_thread::sleep_for(step.pause);
  }
  watch.reports.read_for(8s, c.reports.size());
  // Long enough for a report that should not come: a quiet time, or two looks, and more.
  watch.reports.read_for(c.method == WatchMethod::notified ? 1500ms : 2500ms);
  EXPECT_EQ(report_names(watch.reports.lines), c.reports);
  EXPECT_EQ(watch.stop(), 0);
  // The problems go to standard error as without a watch: a line for each report of a form gone.
  std::string errors;
  for (const std::string& report : c.reports)
    if (report == "missing") errors += "bxq-check: forms/PX.SAV: No such file or directory\n";
  EXPECT_EQ(watch.errors(), errors);
}

INSTANTIATE_TEST_SUITE_P(Watch, WatchSaves, testing::ValuesIn(watch_cases()),
                         [](const testing::TestParamInfo<WatchCase>& row) { return std::string(row.param.name); });

// Every JSON report of a watch has the time of its check; in the text format every list is
// headed by its file and that time, one list after another.
TEST(Watch, EachReportHasTheTimeOfItsCheck) {
  TempDir dir;
  ASSERT_EQ(::mkdir("forms", 0755), 0);
  write_file(watched, faulty_form);
  GrowingChannels files;
  {
    WatchSession watch({watched}, WatchMethod::notified, files);
    watch.reports.read_for(5s, 1);
    Scene scene{files, watch};
    save_in_place(clean_form)(scene);
    watch.reports.read_for(5s, 2);
    ASSERT_EQ(watch.reports.lines.size(), 2u);
    std::regex stamped(R"(^\{"file":"forms/PX.SAV","checked_at":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d","form":"main",)");
    for (const std::string& line : watch.reports.lines) EXPECT_TRUE(std::regex_search(line, stamped)) << line;
    EXPECT_EQ(watch.stop(), 0);
  }

  write_file(watched, faulty_form);
  WatchSession watch({watched}, WatchMethod::notified, files, text_report_format);
  std::size_t faulty_lines = 100, clean_lines = 13;
  watch.reports.read_for(5s, 1 + faulty_lines);
  Scene scene{files, watch};
  save_in_place(clean_form)(scene);
  watch.reports.read_for(5s, 1 + faulty_lines + 2 + clean_lines);
  watch.reports.read_for(300ms);
  const std::vector<std::string>& lines = watch.reports.lines;
  ASSERT_EQ(lines.size(), 1 + faulty_lines + 2 + clean_lines);
  std::regex heading(R"(^==> forms/PX.SAV <== \d\d-\d\d-\d{4} \d\d:\d\d:\d\d$)");
  EXPECT_TRUE(std::regex_match(lines[0], heading)) << lines[0];
  EXPECT_EQ(lines[1], "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW");
  EXPECT_EQ(lines[1 + faulty_lines], "");
  EXPECT_TRUE(std::regex_match(lines[2 + faulty_lines], heading)) << lines[2 + faulty_lines];
  EXPECT_EQ(lines.back(), "         DATE, PLEASE ENTER IT MANUALLY IN THE SUBMISSION DATE FIELD");
  EXPECT_EQ(watch.stop(), 0);
}

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a script through bash in the current directory, with $CHECK the real bxq-check and
// $SOURCE the source folder, for ten seconds at most.
Ran run_shell(const std::string& script) {
  std::ofstream("script.sh") << script << "\n";
  std::string line = "CHECK='" + std::string(BXQ_BINARY_DIR) + "/bxq-check' SOURCE='" + BXQ_SOURCE_DIR +
                     "' timeout 10 bash script.sh > shell.out 2> shell.err";
  int wstatus = std::system(line.c_str());
  return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp("shell.out"), slurp("shell.err")};
}

// What cannot be watched ends the watch before it starts, with status 2 and the reason.
TEST(Watch, WhatCannotBeWatchedEndsItWithTheReason) {
  TempDir dir;
  ASSERT_EQ(::mkdir("forms", 0755), 0);
  write_file(watched, clean_form);
  ASSERT_EQ(::mkfifo("forms/fifo", 0644), 0);
  struct Case {
    const char* command;
    const char* error;
  } cases[] = {
      {"$CHECK --watch - < forms/PX.SAV",
       "bxq-check: -: cannot be watched: standard input is read once and cannot be watched; name the saved form's "
       "file\n"},
      {"$CHECK --watch forms", "bxq-check: forms: cannot be watched: not a regular file\n"},
      {"$CHECK --watch forms/", "bxq-check: forms/: cannot be watched: it names a folder, not a saved form\n"},
      {"$CHECK --watch forms/fifo", "bxq-check: forms/fifo: cannot be watched: not a regular file\n"},
      // each report would change the form, and the change call for another report
      {"$CHECK --watch forms/PX.SAV missing.SAV >> forms/PX.SAV",
       "bxq-check: forms/PX.SAV: cannot be watched: it is standard output itself\n"},
      {"$CHECK --watch forms/PX.SAV 2>> forms/PX.SAV; status=$?; tail -n 1 forms/PX.SAV >&2; exit $status",
       "bxq-check: forms/PX.SAV: cannot be watched: it is standard error itself\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Ran ran = run_shell(c.command);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, c.error);
  }
  EXPECT_EQ(slurp("forms/PX.SAV").substr(0, clean_form.size()), clean_form);
}

// The real program, its reports on a pipe; a signal ends it at once with status 0.
TEST(Watch, AnEndingSignalEndsTheWatchWithStatusZero) {
  TempDir dir;
  ASSERT_EQ(::mkdir("forms", 0755), 0);
  write_file(watched, faulty_form);
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signo));
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    std::string binary = std::string(BXQ_BINARY_DIR) + "/bxq-check";
    std::vector<std::string> args{binary, "--watch", "--format", "json", "--today", "12-22-2026", watched};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    LineReader reports(out[0]);
    reports.read_for(5s, 1);
    EXPECT_EQ(report_names(reports.lines), std::vector<std::string>{"faulty"});
    ::kill(pid, signo);
    // It ends, and nothing of it stays: the pipe's other end closes with it.
    reports.read_for(5s);
    int wstatus = 0;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i, std::this_thread::sleep_for(10ms)) ended = ::waitpid(pid, &wstatus, WNOHANG);
    if (ended == 0) ::kill(pid, SIGKILL);
    ASSERT_EQ(ended, pid) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    ::close(out[0]);
  }
}

// Where the kernel gives no inotify watch or instance (limits of 0 in a user namespace of
// the test's own), the watch says so and looks at the folder once a second.
TEST(Watch, WithoutInotifyTheFolderIsLookedAtOnceASecond) {
  if (std::system("unshare -Ur true 2>/dev/null") != 0) GTEST_SKIP() << "no user namespace can be had here";
  TempDir dir;
  ASSERT_EQ(::mkdir("forms", 0755), 0);
  struct Case {
    const char* limit;
    const char* notice;
  } cases[] = {
      {"max_inotify_watches",
       "bxq-check: forms: cannot be watched (the limit of inotify watches (fs.inotify.max_user_watches) is reached); "
       "it is looked at once a second\n"},
      {"max_inotify_instances",
       "bxq-check: inotify cannot be had (the limit of inotify instances (fs.inotify.max_user_instances) or of open "
       "files is reached); the files are looked at once a second\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    write_file(watched, faulty_form);
    Ran ran = run_shell("unshare -Ur sh -c 'echo 0 > /proc/sys/user/" + std::string(c.limit) +
                        " && exec \"$CHECK\" --watch --today 12-22-2026 --format json forms/PX.SAV' 2> watch.err &\n"
                        "sleep 1.5; cat \"$SOURCE/examples/PX.SAV\" > forms/PX.SAV; sleep 3\n"
                        "kill -TERM $!; wait $!");
    EXPECT_EQ(ran.status, 0);
    std::vector<std::string> lines;
    std::istringstream out(ran.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    EXPECT_EQ(report_names(lines), (std::vector<std::string>{"faulty", "clean"}));
    EXPECT_EQ(slurp("watch.err"), c.notice);
  }
}

}  // namespace
