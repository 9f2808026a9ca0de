/*
 * Runs bxq_print in this process with made-up arguments, settings and print queues, and compares
 * what comes out: the exit status, the exact text on standard error, the jobs that reached a queue
 * and the PDF files. PrintRun carries each such run, with its files in a temporary folder. Names
 * without a folder are used directly in system calls, so the tests count on that folder being the
 * working directory while a TempDir lives. Larger tests walk a table of cases and build a new
 * PrintRun for each, so that no file or job passes from one case to the next. The last test starts
 * the built program instead, because a signal has to end it.
 */
#include "print/bxq_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/standard_streams.h"
#include "platform/failure.h"
#include "tests/support/fake_print_queue.h"
#include "tests/support/file_identity.h"
#include "tests/support/temp_dir.h"

namespace {

// A run of the command, its standard output and error in files of the folder.
struct Outcome {
  // -1 is none of the exit statuses, so an outcome that was never filled in matches no
  // expectation.
  int status = -1;
  // `out` stays empty when the test gave its own descriptor for standard output.
  std::string out, err;
};

// One object can serve several runs: the files, settings and recorded jobs stay from run to run,
// while "out" and "err" start empty whenever they are opened.
struct PrintRun {
  TempDir dir;
  // Stands in for the process environment: a name that is not in the map reads as an empty string,
  // so settings of the machine that runs the tests do not reach the lookup.
  std::map<std::string, std::string> env;
  // One fake for each opener of PrintSystem. The one that holds the job shows whether the program
  // chose to wait for it.
  FakePrintSystem watched, unwatched;

  // Standard output is the file "out" of the folder, or the descriptor `output` when given.
  Outcome run(std::vector<std::string> args, int output = -1) {
    // The caller's descriptor is duplicated because the copy is closed after the run; the caller
    // still has its own to close.
    int out_fd = output >= 0 ? ::dup(output)
                             : ::open((dir.path() + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int err_fd = ::open((dir.path() + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Outcome ran;
    {
      // The block ends the life of the streams before their descriptors are closed and the files
      // are read back.
      StandardStreams streams(out_fd, err_fd);
      // The views point into `args`, which is this function's own copy and outlives the call.
      std::vector<std::string_view> views(args.begin(), args.end());
      auto environment = [this](const std::string& name) {
        auto it = env.find(name);
        return it == env.end() ? std::string() : it->second;
      };
      // The openers stand in the order of PrintSystem's fields, watched first; swapped, each test
      // of --wait would look at the wrong fake.
      ran.status = bxq_print(views, streams, environment, {watched.opener(), unwatched.opener()}, "1.0");
    }
    ::close(out_fd);
    ::close(err_fd);
    // With a descriptor of the caller, this run wrote no "out" file; reading one could pick up
    // what an earlier run left.
    if (output < 0) ran.out = dir.read("out");
    ran.err = dir.read("err");
    return ran;
  }
};

}  // namespace

TEST(BxqPrint, TheStreamGoesToTheQueueWithoutItsPrinterCommands) {
  PrintRun p;
  using namespace std::string_literals;
  // The stream contains a zero byte, so it needs the `s` suffix: as a plain literal it would end
  // there. ESC K is followed by a count, low byte first: 2 + 256 * 0 = 2, so the two bytes "zz"
  // are graphics data and go with the command, and the text resumes at WORLD.
  p.dir.write("job.prn", "\x1b@\x1bMHELLO\r\n\x1b" "K\x02\x00zzWORLD\r\n\f"s);
  Outcome ran = p.run({"-d", "office", "job.prn"});
  EXPECT_EQ(ran.status, print_exit_printed);
  EXPECT_EQ(ran.err, "");
  ASSERT_EQ(p.unwatched.jobs.size(), 1u);
  EXPECT_EQ(p.unwatched.jobs[0].queue, "office");
  // Line ends and the form feed are kept; only the commands and their data are gone.
  EXPECT_EQ(p.unwatched.jobs[0].bytes, "HELLO\r\nWORLD\r\n\f");
  EXPECT_TRUE(p.unwatched.jobs[0].printed);
  EXPECT_TRUE(p.watched.jobs.empty());

  // --wait watches it until printed, on the default destination.
  p.dir.write("job.prn", "A");
  // The second run uses the same fakes. The unwatched one still holds the first job, so the new
  // job is looked for in the watched one.
  ran = p.run({"--wait", "job.prn"});
  EXPECT_EQ(ran.status, print_exit_printed);
  ASSERT_EQ(p.watched.jobs.size(), 1u);
  EXPECT_EQ(p.watched.jobs[0].queue, "");
}

// Each case makes the fake fail either when the queue is opened or when the job is finished, and
// checks the whole message. Only a job that was taken and is still there is said to be cancelled.
TEST(BxqPrint, WhatStopsTheJobIsSaidAndTheStatusIsOne) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // A failure code of 0 means that this step succeeds.
    int open_failure, finish_failure;
    std::string message;
    std::map<std::string, std::string> env = {};
    bool job_ends = false;  // the failed job has ended: there is nothing to cancel
  };
  // The messages depend on more than the failure code: device_unavailable names the queue or,
  // without -d, the missing default printer; device_timeout speaks of the job once it was taken,
  // but of the print system when the queue did not open. The time comes from BXQ_DEVICE_TIMEOUT,
  // with "1 second" in the singular, and an escape character in a queue name is shown as the four
  // characters \x1b.
  const std::vector<Case> cases = {
      {"no such queue", {"-d", "nope"}, failure_code::device_unavailable, 0,
       "bxq-print: no print queue nope, or no print system\n"},
      {"no such queue, its name with a control character", {"-d", "no\x1b[2J"}, failure_code::device_unavailable, 0,
       "bxq-print: no print queue no\\x1b[2J, or no print system\n"},
      {"no default printer", {}, failure_code::device_unavailable, 0,
       "bxq-print: no default printer, or no print system (name a queue with -d)\n"},
      {"a queue that refuses", {}, failure_code::device_fault, 0,
       "bxq-print: the print queue does not accept jobs, or the printer reports a fault\n"},
      {"out of paper while waited for", {"--wait"}, 0, failure_code::out_of_paper,
       "bxq-print: the printer is out of paper; the job is cancelled\n"},
      {"no progress while waited for", {"--wait"}, 0, failure_code::device_timeout,
       "bxq-print: the job did not get on for 30 seconds; the job is cancelled\n"},
      {"one second without progress", {"--wait"}, 0, failure_code::device_timeout,
       "bxq-print: the job did not get on for 1 second; the job is cancelled\n", {{"BXQ_DEVICE_TIMEOUT", "1"}}},
      {"a print system that does not answer: no job to cancel", {"--wait"}, failure_code::device_timeout, 0,
       "bxq-print: the print system did not answer for 0.5 seconds\n", {{"BXQ_DEVICE_TIMEOUT", "0.5"}}},
      {"a job that ended unprinted: nothing to cancel", {"--wait"}, 0, failure_code::device_fault,
       "bxq-print: the printer reports a fault, or did not print the job (a raw queue takes no PDF)\n", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun p;
    p.env = c.env;
    p.dir.write("job.prn", "TEXT\r\n");
    // Both fakes fail alike, so a case need not say which of them its arguments select.
    for (FakePrintSystem* s : {&p.watched, &p.unwatched}) {
      s->open_failure = c.open_failure;
      s->failed_jobs_end = c.job_ends;
      // A 0 is not put in the list, which holds failures only.
      if (c.finish_failure) s->finish_failures = {c.finish_failure};
    }
    std::vector<std::string> args = c.args;
    args.push_back("job.prn");
    Outcome ran = p.run(args);
    EXPECT_EQ(ran.status, print_exit_failed);
    EXPECT_EQ(ran.err, c.message);
    // The cases that fail at the finish all use --wait, so their jobs are in the watched fake. A
    // job that ended by itself must not be cancelled as well.
    for (const FakePrintSystem::Job& job : p.watched.jobs) EXPECT_EQ(job.cancelled, !c.job_ends);
  }
}

TEST(BxqPrint, TheDefaultDestinationIsWhereBxqPrints) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    std::string queue;  // empty: the print system's default destination
  };
  // The device is the one PXCNFG names, else PRN. For PRN, BXQ_PRN goes before BXQ_LPT1: with "|lp
  // -d raw" in the first and "cups:front" in the second, the job goes to the default destination
  // and not to front. Device names are taken in either case and may be followed by ",nobeep", but
  // "LPT1:" with its colon is no device, so its BXQ_LPT1 queue is not used.
  const std::vector<Case> cases = {
      {"nothing set", {}, {}, ""},
      {"PRN, which is LPT1, on a queue", {{"BXQ_LPT1", "cups:front"}}, {}, "front"},
      {"the device of PXCNFG on a queue", {{"PXCNFG", "print:lpt2,nobeep"}, {"BXQ_LPT2", "cups:back"}}, {}, "back"},
      {"that device on the default destination", {{"PXCNFG", "PRINT:LPT2"}, {"BXQ_LPT2", "cups:"}}, {}, ""},
      {"a device that is a path or a command", {{"BXQ_PRN", "|lp -d raw"}, {"BXQ_LPT1", "cups:front"}}, {}, ""},
      {"a name that is no device", {{"PXCNFG", "PRINT:LPT1:"}, {"BXQ_LPT1", "cups:front"}}, {}, ""},
      {"a bar without a command", {{"BXQ_PRN", "|"}}, {}, ""},
      {"-d before all", {{"BXQ_LPT1", "cups:front"}}, {"-d", "side"}, "side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun p;
    p.env = c.env;
    p.dir.write("job.prn", "TEXT\r\n");
    std::vector<std::string> args = c.args;
    args.push_back("job.prn");
    EXPECT_EQ(p.run(args).status, print_exit_printed);
    // No case has --wait, so the job is always in the unwatched fake.
    ASSERT_EQ(p.unwatched.jobs.size(), 1u);
    EXPECT_EQ(p.unwatched.jobs[0].queue, c.queue);
  }
}

TEST(BxqPrint, AJobThatThePrintersPaperCannotHoldIsRefusedAndSaysWhy) {
  PrintRun p;
  p.dir.write("job.prn", "TEXT\r\n");
  // The failure code comes with a cause, and the cause is what the user reads, in place of a
  // general sentence for the code.
  p.unwatched.open_failure = failure_code::illegal_function_call;
  p.unwatched.open_failure_cause = "BXQ_PAGE_TOP=9: must be at most 5.08 inches on the printer's paper";
  Outcome ran = p.run({"job.prn"});
  EXPECT_EQ(ran.status, print_exit_failed);
  EXPECT_EQ(ran.err, "bxq-print: BXQ_PAGE_TOP=9: must be at most 5.08 inches on the printer's paper\n");
}

TEST(BxqPrint, OutputToAFileIsThePdfOfThePages) {
  PrintRun p;
  p.env["BXQ_PAGE_SIZE"] = "legal";
  // The literal is split because E is a hexadecimal digit: written together, "\x1bE" would be read
  // as one number and not as ESC followed by E.
  p.dir.write("job.prn", "\x1b" "EFORM\r\n");
  Outcome ran = p.run({"-o", "job.pdf", "job.prn"});
  EXPECT_EQ(ran.status, print_exit_printed);
  EXPECT_EQ(ran.err, "");
  std::string pdf = p.dir.read("job.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  // The box is in points, 72 to the inch: 8.5 * 72 = 612 and 14 * 72 = 1008.
  EXPECT_NE(pdf.find("/MediaBox [0 0 612 1008]"), std::string::npos);  // legal paper
  EXPECT_TRUE(p.watched.jobs.empty());
  EXPECT_TRUE(p.unwatched.jobs.empty());
}

TEST(BxqPrint, APdfFileIsWholeOrAsItWas) {
  PrintRun p;
  p.dir.write("job.prn", "FORM\r\n");
  // A write that fails half way (here past the file-size limit, well inside the smallest
  // PDF) leaves the file as it was, and nothing beside it.
  p.dir.write("form.pdf", "an earlier PDF");
  ::chmod("form.pdf", 0640);
  rlimit was{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  rlimit small = was;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 1024;
  struct sigaction ignore {}, kept {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which is the
  // "File too large" expected below.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &kept);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole test process, so it is put back directly after this run, before
  // anything is checked.
  Outcome ran = p.run({"-o", "form.pdf", "job.prn"});
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::sigaction(SIGXFSZ, &kept, nullptr);
  EXPECT_EQ(ran.status, print_exit_failed);
  EXPECT_EQ(ran.err, "bxq-print: form.pdf: File too large\n");
  EXPECT_EQ(p.dir.read("form.pdf"), "an earlier PDF");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(p.dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // "err" and "out" come from PrintRun itself; any other name here would be a half-written file
  // left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"err", "form.pdf", "job.prn", "out"}));

  // Whole, it takes the old one's place and keeps its permissions.
  ran = p.run({"-o", "form.pdf", "job.prn"});
  EXPECT_EQ(ran.status, print_exit_printed);
  EXPECT_TRUE(p.dir.read("form.pdf").starts_with("%PDF-"));
  struct stat st {};
  ASSERT_EQ(::stat("form.pdf", &st), 0);
  // The mask drops the file type from st_mode and leaves the permission bits, which were set to
  // 0640 before the first run.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Each case runs in a folder with the form, links that lead to it, a file worth keeping, a FIFO
// and a subfolder. Whatever the case, the form must come out unchanged.
TEST(BxqPrint, TheOutputIsARegularFileOrAPipeAndNeverTheForm) {
  // What standard output is for the run.
  enum class Out { file, terminal, form, full_disk };
  struct Case {
    const char* name;
    std::vector<std::string> args;  // job.prn has a line to print, empty.prn nothing
    int status;
    std::string err;                // the whole of standard error
    // Null means that no PDF is expected.
    const char* written = nullptr;  // where the PDF is afterwards ("-": standard output)
    Out out = Out::file;
  };
  const std::string form = "bxq-print: %s: that is the saved form PX.SAV, which is never written\n";
  // Puts the name where "%s" stands: "bxq-print: " is 11 characters long, so the text before it is
  // the first 11 and the text after it starts at 11 + 2 = 13.
  auto form_refused = [&](const std::string& name) { return form.substr(0, 11) + name + form.substr(13); };
  const std::string not_a_file = ": not a regular file (-o writes a file, or - for standard output)\n";
  // The form is refused however it is reached: by another spelling, by a path, through a chain of
  // links, or as a hard link, whose name says nothing about it. The cases with empty.prn show that
  // the refusal does not depend on there being something to print. The FIFO has no reader, so a
  // program that opened it for writing in the ordinary way would hang here.
  const std::vector<Case> cases = {
      {"the form", {"-o", "PX.SAV", "job.prn"}, print_exit_failed, form_refused("PX.SAV")},
      {"the form in lower case", {"-o", "px.sav", "job.prn"}, print_exit_failed, form_refused("px.sav")},
      {"the form by a path through a folder", {"-o", "OTHER/../PX.SAV", "job.prn"}, print_exit_failed,
       form_refused("OTHER/../PX.SAV")},
      {"the form with nothing to print", {"-o", "PX.SAV", "empty.prn"}, print_exit_failed, form_refused("PX.SAV")},
      {"a link to the form", {"-o", "LINK.PDF", "job.prn"}, print_exit_failed, form_refused("LINK.PDF")},
      {"a link to the form with nothing to print", {"-o", "LINK.PDF", "empty.prn"}, print_exit_failed,
       form_refused("LINK.PDF")},
      {"a link to a link to the form", {"-o", "CHAIN.PDF", "job.prn"}, print_exit_failed, form_refused("CHAIN.PDF")},
      {"a hard link to the form", {"-o", "HARD.PDF", "job.prn"}, print_exit_failed, form_refused("HARD.PDF")},
      {"an existing file with nothing to print", {"-o", "THESIS.TXT", "empty.prn"}, print_exit_printed,
       "bxq-print: nothing to print: no PDF is written\n"},
      {"an existing file, replaced by a finished PDF", {"-o", "THESIS.TXT", "job.prn"}, print_exit_printed, "",
       "THESIS.TXT"},
      {"a link to a new file in another folder", {"-o", "ELSEWHERE.PDF", "job.prn"}, print_exit_printed, "",
       "OTHER/new.pdf"},
      {"a FIFO without a reader", {"-o", "fifo", "job.prn"}, print_exit_failed, "bxq-print: fifo" + not_a_file},
      {"a device", {"-o", "/dev/null", "job.prn"}, print_exit_failed, "bxq-print: /dev/null" + not_a_file},
      {"a folder", {"-o", "OTHER", "job.prn"}, print_exit_failed, "bxq-print: OTHER: Is a directory\n"},
      {"a folder named with its slash", {"-o", "OTHER/", "job.prn"}, print_exit_failed,
       "bxq-print: OTHER/: Is a directory\n"},
      {"standard output on a terminal", {"-o", "-", "job.prn"}, print_exit_failed,
       "bxq-print: a PDF is not written to a terminal: name a file with -o, or send standard output to a file or a "
       "pipe\n",
       nullptr, Out::terminal},
      {"standard output that is the form", {"-o", "-", "job.prn"}, print_exit_failed, form_refused("-"), nullptr,
       Out::form},
      {"standard output that is a file", {"-o", "-", "job.prn"}, print_exit_printed, "", "-"},
      {"standard output on a full disk", {"-o", "-", "job.prn"}, print_exit_failed,
       "bxq-print: -: No space left on device\n", nullptr, Out::full_disk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun p;
    p.dir.write("PX.SAV", "SMITH, JANE A.\r\n0456789\r\n");
    p.dir.write("THESIS.TXT", "four years of work\n");
    p.dir.write("job.prn", "A LINE\r\n");
    // Only line ends: there is input, but nothing that prints.
    p.dir.write("empty.prn", "\r\n\r\n");
    ASSERT_EQ(::mkdir("OTHER", 0755), 0);
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    ASSERT_EQ(::symlink("PX.SAV", "LINK.PDF"), 0);
    ASSERT_EQ(::symlink("LINK.PDF", "CHAIN.PDF"), 0);
    ASSERT_EQ(::link("PX.SAV", "HARD.PDF"), 0);
    // The target does not exist yet, so this link dangles until the run creates OTHER/new.pdf
    // through it.
    ASSERT_EQ(::symlink("OTHER/new.pdf", "ELSEWHERE.PDF"), 0);
    date_back("PX.SAV");
    date_back("THESIS.TXT");
    // The state to compare with is taken last, after the links and dates are set, so that the
    // setup's own changes do not count as changes by the run.
    FileIdentity form_before = identity_of("PX.SAV"), thesis_before = identity_of("THESIS.TXT");

    int master = -1, output = -1;
    if (c.out == Out::terminal) {
      // `output` is the terminal side. The master side stays open during the run and is closed
      // after it.
      ASSERT_EQ(::openpty(&master, &output, nullptr, nullptr, nullptr), 0);
    }
    // Opened without O_TRUNC, so the test does not empty the form itself.
    if (c.out == Out::form) output = ::open("PX.SAV", O_WRONLY | O_APPEND | O_CLOEXEC);
    // Writes to /dev/full fail with "No space left on device", while opening it succeeds.
    if (c.out == Out::full_disk) output = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    Outcome ran = p.run(c.args, output);
    if (output >= 0) ::close(output);
    if (master >= 0) ::close(master);

    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.err, c.err);
    expect_unchanged(form_before, identity_of("PX.SAV"));
    // "-" is tested first, because it is not a file name: that PDF is in the captured standard
    // output.
    if (c.written && std::string(c.written) == "-") {
      EXPECT_TRUE(ran.out.starts_with("%PDF-"));
    } else if (c.written) {
      EXPECT_TRUE(p.dir.read(c.written).starts_with("%PDF-")) << c.written;
    }
    // The old text must survive in every case but the one that replaces it, also when the file was
    // named with -o and there was nothing to print.
    if (!c.written || std::string(c.written) != "THESIS.TXT") expect_unchanged(thesis_before, identity_of("THESIS.TXT"));
    // Links stay links, and no file is left beside a target.
    struct stat st {};
    // lstat looks at the link itself. A PDF moved over the link's name, and not to its target,
    // would show here as a regular file.
    EXPECT_EQ(::lstat("ELSEWHERE.PDF", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The directory iterator does not return "." and "..", so a name that starts with a dot is a
    // file the run left, in the folder of the link or of its target.
    for (const char* folder : {".", "OTHER"})
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

TEST(BxqPrint, BadInputSettingsAndArgumentsAreSaid) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int status;
    // Without the line end. Empty means that nothing is said on standard error.
    std::string first_line;
  };
  // At 10 characters to the inch, 80 columns take 8 inches: letter paper, 8.5 inches wide, leaves
  // 0.5 for the left offset, and a4, about 8.268 inches, leaves 0.26 when cut to two decimals. The
  // offset with 330 zeros after the point is smaller than a double can hold; it must count as next
  // to nothing and not as an error. "\x9b" "2J" is split because 2 would otherwise be read as part
  // of the hexadecimal number.
  const std::vector<Case> cases = {
      {"a missing file", {"missing.prn"}, {}, print_exit_failed, "bxq-print: missing.prn: No such file or directory"},
      {"a folder", {"."}, {}, print_exit_failed, "bxq-print: .: Is a directory"},
      {"a bad device timeout", {"job.prn"}, {{"BXQ_DEVICE_TIMEOUT", "0"}}, print_exit_failed,
       "bxq-print: BXQ_DEVICE_TIMEOUT=0: must be a number of seconds from 0.001 to 86400, with a point as the "
       "decimal mark"},
      {"a bad page setting", {"job.prn"}, {{"BXQ_PAGE_LEFT", "1,5"}}, print_exit_failed,
       "bxq-print: BXQ_PAGE_LEFT=1,5: must be a number of inches from 0 to 10, with a point as the decimal mark"},
      {"column 80 off the named paper", {"job.prn"}, {{"BXQ_PAGE_SIZE", "a4"}, {"BXQ_PAGE_LEFT", "0.5"}},
       print_exit_failed,
       "bxq-print: BXQ_PAGE_LEFT=0.5: must be at most 0.26 inches on a4 paper, so that column 80 lies on the sheet"},
      {"column 80 off the PDF's letter paper", {"-o", "x.pdf", "job.prn"}, {{"BXQ_PAGE_LEFT", "0.6"}},
       print_exit_failed,
       "bxq-print: BXQ_PAGE_LEFT=0.6: must be at most 0.5 inches on letter paper, so that column 80 lies on the sheet"},
      {"nothing printable", {"empty.prn"}, {}, print_exit_printed, "bxq-print: nothing to print"},
      {"nothing printable for a PDF", {"-o", "x.pdf", "empty.prn"}, {}, print_exit_printed,
       "bxq-print: nothing to print: no PDF is written"},
      {"an unknown option", {"--colour"}, {}, print_exit_usage, "bxq-print: unknown option --colour"},
      {"a queue and a file", {"-d", "q", "-o", "x.pdf"}, {}, print_exit_usage,
       "bxq-print: -d and -o do not go together: a job is printed or written to a file"},
      {"two inputs", {"a", "b"}, {}, print_exit_usage, "bxq-print: only one FILE is printed at a time"},
      {"a bad language", {"--language=postscript"}, {}, print_exit_usage,
       "bxq-print: --language is auto, escp or pcl, not postscript"},
      {"hundreds of digits that say next to nothing", {"-o", "x.pdf", "job.prn"},
       {{"BXQ_PAGE_LEFT", "0." + std::string(330, '0') + "1"}}, print_exit_printed, ""},
      // No control character of a name, a setting or an argument reaches the terminal as it is.
      {"a name with control characters", {"gone\x1b[2J.prn"}, {}, print_exit_failed,
       "bxq-print: gone\\x1b[2J.prn: No such file or directory"},
      {"a PDF's name with control characters", {"-o", "none/\x1b[2J.pdf", "job.prn"}, {}, print_exit_failed,
       "bxq-print: none/\\x1b[2J.pdf: No such file or directory"},
      {"a setting with control characters", {"job.prn"}, {{"BXQ_PAGE_LEFT", "\x1b[?1049h\x1b="}}, print_exit_failed,
       "bxq-print: BXQ_PAGE_LEFT=\\x1b[?1049h\\x1b=: must be a number of inches from 0 to 10, with a point as the "
       "decimal mark"},
      {"a timeout with control characters", {"job.prn"}, {{"BXQ_DEVICE_TIMEOUT", "\x9b" "2J"}}, print_exit_failed,
       "bxq-print: BXQ_DEVICE_TIMEOUT=\\x9b2J: must be a number of seconds from 0.001 to 86400, with a point as the "
       "decimal mark"},
      {"an argument with control characters", {"--language=\x1b]2;x\x07"}, {}, print_exit_usage,
       "bxq-print: --language is auto, escp or pcl, not \\x1b]2;x\\x07"},
      {"an unknown printer command is named", {"unknown.prn"}, {}, print_exit_printed,
       "bxq-print: 1 printer command(s) not known were left out (ESC z); what followed them may print as text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRun p;
    p.env = c.env;
    p.dir.write("job.prn", "A");
    // Line ends and the command ESC @, none of which puts a mark on the page.
    p.dir.write("empty.prn", "\r\n\r\n\x1b@");
    p.dir.write("unknown.prn", "\x1b@\x1bzA");
    Outcome ran = p.run(c.args);
    EXPECT_EQ(ran.status, c.status);
    // Usage errors print the usage after the message, so only the text up to the first line end is
    // compared. Without a line end, find returns npos and substr gives the whole text.
    EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), c.first_line);
    // A run that printed nothing must not have opened a job either; runs that succeeded with a
    // warning may have one.
    if (c.status != print_exit_printed || c.first_line == "bxq-print: nothing to print") {
      EXPECT_TRUE(p.unwatched.jobs.empty());
    }
  }
}

// The command lines users type: each keeps its exit status and where it prints. The options
// take their value after "=" or as the next argument, before or after the file.
TEST(BxqPrint, CommandLinesKeepTheirStatusAndWhereTheyPrint) {
  using Args = std::vector<std::string>;
  // The empty string already means the default destination, so "no job" needs a word of its own.
  const std::string none = "(nothing)";
  struct Case {
    Args args;
    int status;
    std::string queue;        // the queue of the one job, or none
    bool waited = false;      // the job is watched until printed
    std::string pdf = "";     // the PDF file written instead
  };
  // An option that takes a value takes the next argument whatever it looks like: "-d -o" names the
  // queue "-o". A repeated -d keeps the last name. The line is read from left to right and stops
  // at the first help or error, so "--help --bad" gives 0 and "--bad --help" gives 64. After "--",
  // "-d" is a file name; that file is missing, hence 1 and not 64.
  const std::vector<Case> cases = {
      {{"job.prn"}, 0, ""},
      {{"-d", "office", "job.prn"}, 0, "office"},
      {{"-d=office", "job.prn"}, 0, "office"},
      {{"--destination", "office", "job.prn"}, 0, "office"},
      {{"--destination=office", "job.prn"}, 0, "office"},
      {{"job.prn", "-d", "office"}, 0, "office"},
      {{"-d", "-o", "job.prn"}, 0, "-o"},
      {{"-d", "one", "-d", "two", "job.prn"}, 0, "two"},
      {{"--wait", "job.prn"}, 0, "", true},
      {{"job.prn", "--wait", "-d", "office"}, 0, "office", true},
      {{"-o", "x.pdf", "job.prn"}, 0, none, false, "x.pdf"},
      {{"-o=x.pdf", "job.prn"}, 0, none, false, "x.pdf"},
      {{"--output", "x.pdf", "job.prn"}, 0, none, false, "x.pdf"},
      {{"--output=x.pdf", "job.prn"}, 0, none, false, "x.pdf"},
      {{"--language", "escp", "job.prn"}, 0, ""},
      {{"--language=pcl", "job.prn"}, 0, ""},
      {{"--language", "auto", "job.prn"}, 0, ""},
      {{"--", "job.prn"}, 0, ""},
      {{"--", "-d"}, 1, none},
      {{"missing.prn"}, 1, none},
      {{"-h"}, 0, none},
      {{"--help"}, 0, none},
      {{"job.prn", "--help"}, 0, none},
      {{"--help", "--bad"}, 0, none},
      {{"--version"}, 0, none},
      {{"--bad"}, 64, none},
      {{"--bad", "--help"}, 64, none},
      {{"-x", "job.prn"}, 64, none},
      {{"-wait", "job.prn"}, 64, none},
      {{"-d"}, 64, none},
      {{"job.prn", "-o"}, 64, none},
      {{"--language"}, 64, none},
      {{"-d", "", "job.prn"}, 64, none},
      {{"-d=", "job.prn"}, 64, none},
      {{"--destination=", "job.prn"}, 64, none},
      {{"-o", "", "job.prn"}, 64, none},
      {{"--language", "postscript", "job.prn"}, 64, none},
      {{"-d", "q", "-o", "x.pdf", "job.prn"}, 64, none},
      {{"job.prn", "job.prn"}, 64, none},
      {{"job.prn", "job.prn", "--help"}, 64, none},
      {{"--wait=yes", "job.prn"}, 64, none},
      {{"--help=yes"}, 64, none},
      {{"--version=1"}, 64, none},
  };
  for (const Case& c : cases) {
    std::string line;
    // The brackets show empty arguments and the borders between arguments in a failure's trace.
    for (const std::string& a : c.args) line += " [" + a + "]";
    SCOPED_TRACE(line);
    PrintRun p;
    p.dir.write("job.prn", "A");
    Outcome ran = p.run(c.args);
    EXPECT_EQ(ran.status, c.status);
    if (c.status == print_exit_usage) {
      // The usage follows the message on a line of its own, so the line end is part of what is
      // looked for.
      EXPECT_NE(ran.err.find("\nusage: bxq-print "), std::string::npos) << ran.err;
    }
    const std::vector<FakePrintSystem::Job>& jobs = c.waited ? p.watched.jobs : p.unwatched.jobs;
    // The job must not appear in the other fake, whichever way the case prints.
    EXPECT_EQ((c.waited ? p.unwatched : p.watched).jobs.size(), 0u);
    if (c.queue == none) {
      EXPECT_EQ(jobs.size(), 0u);
    } else {
      ASSERT_EQ(jobs.size(), 1u);
      EXPECT_EQ(jobs[0].queue, c.queue);
      EXPECT_EQ(jobs[0].bytes, "A");
    }
    // x.pdf is the only PDF name in the table, so this also checks that a refused "-d q -o x.pdf"
    // creates no file.
    EXPECT_EQ(std::filesystem::exists(p.dir.path() + "/x.pdf"), !c.pdf.empty());
  }
}

TEST(BxqPrint, HelpAndVersion) {
  PrintRun p;
  Outcome help = p.run({"--help"});
  EXPECT_EQ(help.status, 0);
  // Help that was asked for goes to standard output, whereas the usage after an error goes to
  // standard error.
  EXPECT_TRUE(help.out.starts_with("usage: bxq-print ")) << help.out;
  Outcome version = p.run({"--version"});
  EXPECT_EQ(version.out, "bxq-print 1.0\n");
}

// Starts the built program with an input that stays open and empty, waits until its unfinished
// file appears beside OUT.PDF, and sends SIGTERM. The program must then remove that file, leave
// OUT.PDF alone and die of the signal.
TEST(BxqPrint, AnEndAskedForWhileTheInputIsAwaitedLeavesNoPdfAndTheOldFileAsItWas) {
  TempDir dir;
  dir.write("OUT.PDF", "an earlier PDF");
  FileIdentity before = identity_of("OUT.PDF");
  // The unfinished PDF is known by the start of its name, ".OUT.PDF.", in the working directory,
  // which the child shares.
  auto staged = [] {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename().string().starts_with(".OUT.PDF.")) return true;
    return false;
  };
  int input[2];
  // O_CLOEXEC closes both pipe ends in the started program; only the copy that dup2 puts on
  // descriptor 0 remains. The parent keeps the writing end open until the program has ended, since
  // closing it would give the program an end of input and let it finish normally.
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(input[0], 0);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execl(BXQ_BINARY_DIR "/bxq-print", "bxq-print", "-o", "OUT.PDF", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  // The PDF's file is made before the input is read; the input never comes.
  for (int wait = 0; wait < 500 && !staged(); ++wait) ::usleep(10000);
  // The loop above looks up to 500 times, 10 ms apart, so about 5 seconds. Without this check, a
  // program that never got as far as making the file would pass the later one.
  EXPECT_TRUE(staged());
  ::kill(child, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int wait = 0; wait < 500 && ended == 0; ++wait) {
    // With WNOHANG, waitpid returns 0 while the child still runs, so a child that ignores the
    // signal cannot block the test.
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended == 0) ::usleep(10000);
  }
  // Still running after about 5 seconds: it is killed and waited for, so that no process outlives
  // the test.
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "bxq-print went on waiting for its input after SIGTERM";
  }
  ::close(input[1]);
  // The program has to die of SIGTERM itself, as a shell or parent process expects, and not exit
  // with a status of its own. A failed execl, which exits with 127, fails here too.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_FALSE(staged());
  expect_unchanged(before, identity_of("OUT.PDF"));
}
