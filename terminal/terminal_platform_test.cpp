#include "terminal/terminal_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/start_signals.h"
#include "platform/termination.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

// The channels of the terminal, over real files and devices as in the program: one set in
// each child process that a test starts.
NumberedChannels& program_channels() {
  static FileChannels files(LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(environment_value));
  return files;
}

// A child process on a pseudo-terminal of 80x25 (or `rows` high) of type xterm-256color,
// running a body that reports lines back through a pipe; the test types keys and reads what
// the child writes.
class TerminalChild {
 public:
  using Body = std::function<void(int report_fd)>;

  explicit TerminalChild(const Body& body, unsigned short rows = 25) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    int report[2];
    if (::pipe(report) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      ::close(report[0]);
      rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::login_tty(slave_);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      body(report[1]);
      ::_exit(0);
    }
    ::close(report[1]);
    report_ = report[0];
  }

  ~TerminalChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
    ::close(report_);
  }

  pid_t pid() const { return pid_; }

  void type(std::string_view keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // The next line the child reported, without its line feed; empty after `ms` without one.
  std::string report_line(int ms = 5000) {
    for (int i = 0; i < ms / 10; ++i) {
      std::size_t end = reported_.find('\n');
      if (end != std::string::npos) {
        std::string line = reported_.substr(0, end);
        reported_.erase(0, end + 1);
        return line;
      }
      pump(10);
    }
    return "";
  }

  // Waits until the terminal has received `text` (from byte `from` of the output on), up to 5 s.
  bool wait_output(std::string_view text, std::size_t from = 0) {
    for (int i = 0; i < 500; ++i) {
      if (output_.find(text, from) != std::string::npos) return true;
      pump(10);
    }
    return false;
  }

  // Everything the child has written to its terminal.
  const std::string& output() const { return output_; }

  // The child's wait status once it has ended, up to 5 s; -1 when it did not end.
  int wait_exit() {
    for (int i = 0; i < 500; ++i) {
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      pump(10);
    }
    return -1;
  }

  // The terminal's modes as the child left them.
  termios modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

 private:
  // Reads what is there from the terminal and the report pipe, waiting up to `ms`.
  void pump(int ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};  // a closed pipe (-1) is skipped
    if (::poll(fds, 2, ms) <= 0) return;
    char buf[4096];
    if (fds[0].revents & POLLIN) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) output_.append(buf, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      ssize_t n = ::read(report_, buf, sizeof buf);
      if (n > 0) {
        reported_.append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(report_);  // the child has ended, or is about to
        report_ = -1;
      }
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int report_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  std::string reported_;
};

void report(int fd, const std::string& line) {
  std::string text = line + "\n";
  ssize_t ignored = ::write(fd, text.data(), text.size());
  (void)ignored;
}

std::string hex(const std::string& key) {
  std::string out;
  char buf[4];
  for (unsigned char c : key) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

bool canonical_with_echo(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

// PRN leads to `setting`, with the device timeout in seconds; print commands are logged here.
void set_printer(const std::string& setting, const char* timeout) {
  std::string here = std::filesystem::current_path();
  ::setenv("XDG_STATE_HOME", here.c_str(), 1);
  ::setenv("BXQ_DEVICE_TIMEOUT", timeout, 1);
  ::setenv("BXQ_PRN", setting.c_str(), 1);
}

// A print command that takes most of a second: the close waits for it.
void print_through_a_slow_command(TerminalPlatform& io) {
  set_printer("|sleep 0.7; cat >/dev/null", "5");
  io.channels.open_output("PRN", 1);
  io.channels.write_bytes(1, "x");
  io.channels.close(1);
}

// A printer that takes no data: the write waits for it until the device timeout.
void print_to_a_stalled_printer(TerminalPlatform& io) {
  std::string printer = std::filesystem::current_path() / "printer";
  ::mkfifo(printer.c_str(), 0600);
  int reader = ::open(printer.c_str(), O_RDONLY | O_NONBLOCK);
  set_printer(printer, "1");
  io.channels.open_output("PRN", 1);
  try {
    io.channels.write_bytes(1, std::string(1 << 20, 'x'));
  } catch (const Failure& f) {
    if (f.code != failure_code::device_timeout) throw;
  }
  io.channels.cancel(1);
  ::close(reader);
}

}  // namespace

TEST(TerminalPlatform, KeysFromTheTerminalArriveAsDosKeys) {
  struct Typed {
    const char* name;
    std::string bytes;
    std::string key;
  };
  const Typed typed[] = {
      {"Up", "\x1bOA", "\0H"s},         {"Down", "\x1bOB", "\0P"s},       {"Left", "\x1bOD", "\0K"s},
      {"Right", "\x1bOC", "\0M"s},      {"PgUp", "\x1b[5~", "\0I"s},      {"PgDn", "\x1b[6~", "\0Q"s},
      {"Home", "\x1bOH", "\0G"s},       {"End", "\x1bOF", "\0O"s},        {"Ins", "\x1b[2~", "\0R"s},
      {"Del", "\x1b[3~", "\0S"s},       {"F1", "\x1bOP", "\0;"s},         {"F5", "\x1b[15~", "\0?"s},
      {"F10", "\x1b[21~", "\0D"s},      {"F11", "\x1b[23~", "\0\x85"s},   {"F12", "\x1b[24~", "\0\x86"s},
      {"Enter", "\r", "\r"},            {"Backspace", "\x7f", "\b"},      {"e acute", "\xc3\xa9", "\x82"},
      {"light shade", "\xe2\x96\x91", "\xb0"}, {"euro, no key", "\xe2\x82\xac", ""}, {"letter", "z", "z"},
  };
  std::string bytes, expected;
  for (const Typed& t : typed) {
    bytes += t.bytes;
    // wait_key gives an extended key one character per call.
    for (char c : t.key) expected += hex(std::string(1, c)) + " ";
  }
  int keys = 0;
  for (const Typed& t : typed) keys += static_cast<int>(t.key.size());

  TerminalChild child([keys](int out) {
    TerminalPlatform io(program_channels());
    report(out, "ready");
    std::string got;
    for (int i = 0; i < keys; ++i) got += hex(io.wait_key()) + " ";
    report(out, got);
    // poll_key gives both characters of an extended key at once, and nothing when none waits.
    report(out, "empty poll: [" + hex(io.poll_key()) + "]");
    std::string polled;
    while ((polled = io.poll_key()).empty()) {
    }
    report(out, "polled " + hex(polled));
    report(out, "lone Esc " + hex(io.wait_key()));
  });
  ASSERT_EQ(child.report_line(), "ready");
  child.type(bytes);
  EXPECT_EQ(child.report_line(), expected);
  EXPECT_EQ(child.report_line(), "empty poll: []");
  child.type("\x1b[6~");
  EXPECT_EQ(child.report_line(), "polled 0051");
  child.type("\x1b");
  EXPECT_EQ(child.report_line(), "lone Esc 1b");
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(canonical_with_echo(child.modes()));
}

TEST(TerminalPlatform, ModifiedKeysKeypadAndPastesArriveAsOneKeyEach) {
  const std::string bytes =
      "\x1b[1;5A"                            // Ctrl+Up
      "\x1bx"                                // Alt+X
      "\x1bOq\x1bOu"                         // keypad 1, keypad 5 (which xterm's description names)
      "\x1b[200~a\x1b[2J\r\x1b[201~"          // a paste holding a sequence and a line end
      "\x1b[1;5";                            // cut short: nothing more comes
  const std::string expected = "00 8d 00 2d 31 35 61 00 ff ";
  TerminalChild child([](int out) {
    TerminalPlatform io(program_channels());
    report(out, "ready");
    std::string got;
    for (int i = 0; i < 9; ++i) got += hex(io.wait_key()) + " ";
    report(out, got);
    report(out, "then " + hex(io.wait_key()));
  });
  ASSERT_EQ(child.report_line(), "ready");
  EXPECT_TRUE(child.wait_output("\x1b[?2004h"));  // pastes are bracketed while bxq runs
  child.type(bytes);
  EXPECT_EQ(child.report_line(), expected);
  child.type("\x1b");
  EXPECT_EQ(child.report_line(), "then 1b");
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(child.wait_output("\x1b[?2004l"));
  EXPECT_TRUE(canonical_with_echo(child.modes()));
}

TEST(TerminalPlatform, APasteWhoseEndNeverComesIsOverAfterASecondWithNoByte) {
  TerminalChild child([](int out) {
    TerminalPlatform io(program_channels());
    report(out, "ready");
    std::string got;
    for (int i = 0; i < 6; ++i) got += hex(io.wait_key()) + " ";
    report(out, got);
  });
  ASSERT_EQ(child.report_line(), "ready");
  // A pause inside a paste, far beyond the escape delay: the paste goes on, its Esc and its
  // line end are no keys, and its end marker ends it.
  child.type("\x1b[200~a");
  ::usleep(300 * 1000);
  child.type("\x1b\rb\x1b[201~");
  // A paste cut off after an Esc: once a second has passed with no byte, the Esc typed is
  // the Esc key.
  child.type("\x1b[200~xyz\x1b");
  ::usleep(1200 * 1000);
  child.type("\x1b");
  EXPECT_EQ(child.report_line(), "61 62 78 79 7a 1b ");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(TerminalPlatform, InAWindowTooSmallOnlyEscIsActedOnAndItEndsTheProgram) {
  TerminalChild child(
      [](int out) {
        try {
          TerminalPlatform io(program_channels());
          report(out, "ready");
          report(out, "key " + hex(io.wait_key()));
        } catch (const ProgramEnd&) {
          report(out, "ended by " + std::to_string(termination_signal()));
        }
      },
      24);
  ASSERT_EQ(child.report_line(), "ready");
  ASSERT_TRUE(child.wait_output("Or press Esc to end BXQ."));
  EXPECT_NE(child.output().find("Please make it taller."), std::string::npos);
  child.type("a\r\x1bx");  // not acted on, Alt+X included
  child.type("\x1b");
  EXPECT_EQ(child.report_line(), "ended by 0");
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(canonical_with_echo(child.modes()));
}

TEST(TerminalPlatform, AnEscTypedAtTheSizeNoticeWhileAPrinterHoldsTheProgramEndsItAfterwards) {
  TempDir folder;
  TerminalChild child(
      [](int out) {
        try {
          TerminalPlatform io(program_channels());
          report(out, "ready");
          print_through_a_slow_command(io);
          report(out, "printed");
          report(out, "key " + hex(io.wait_key()));
        } catch (const ProgramEnd&) {
          report(out, "ended by " + std::to_string(termination_signal()));
        }
      },
      24);
  ASSERT_EQ(child.report_line(), "ready");
  child.type("a");
  ::usleep(100 * 1000);
  child.type("\x1b");
  EXPECT_EQ(child.report_line(), "printed");
  EXPECT_EQ(child.report_line(), "ended by 0");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(TerminalPlatform, ATerminalThatCannotPlaceTheCursorIsRefusedUntouched) {
  TerminalChild child([](int out) {
    ::setenv("TERM", "dumb", 1);
    try {
      TerminalPlatform io(program_channels());
      report(out, "accepted");
    } catch (const std::runtime_error& e) {
      report(out, e.what());
    }
  });
  std::string said = child.report_line();
  EXPECT_NE(said.find("\"dumb\" cannot place the cursor or clear the screen"), std::string::npos) << said;
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_EQ(child.output(), "");
  EXPECT_TRUE(canonical_with_echo(child.modes()));
}

TEST(TerminalPlatform, ShowScreenSendsTheScreenWithoutAWait) {
  TerminalChild child([](int out) {
    TerminalPlatform io(program_channels());
    io.move_cursor(13, 33);
    io.write_text("CHECKING DATA");
    io.show_screen();
    // A slow read of the form: no platform operation until the test has seen the screen.
    char released;
    ssize_t ignored = ::read(STDIN_FILENO, &released, 1);
    (void)ignored;
    report(out, "read on");
  });
  EXPECT_TRUE(child.wait_output("CHECKING DATA"));
  child.type("x");
  EXPECT_EQ(child.report_line(), "read on");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(TerminalPlatform, ScreenReachesTheTerminalOnlyWhenTheProgramWaits) {
  TerminalChild child([](int out) {
    TerminalPlatform io(program_channels());
    io.move_cursor(3, 10);
    io.write_text("FIRST SCREEN");
    report(out, "written");
    ::usleep(200 * 1000);  // no wait of the platform: nothing may reach the terminal yet
    report(out, "key " + hex(io.wait_key()));
    // Every byte of code page 437 is shown as a glyph, so none reaches the terminal raw.
    io.move_cursor(5, 1);
    for (int b = 0; b < 32; ++b) io.write_text(std::string(1, static_cast<char>(b)));
    io.write_text("\x1b[2J\x7f");
    io.wait_key();
  });
  ASSERT_EQ(child.report_line(), "written");
  ASSERT_TRUE(child.wait_output("\x1b[?1049h"));  // the program's own screen is taken at once
  EXPECT_EQ(child.output().find("FIRST SCREEN"), std::string::npos);
  ASSERT_TRUE(child.wait_output("FIRST SCREEN"));
  child.type("x");
  EXPECT_EQ(child.report_line(), "key 78");
  ASSERT_TRUE(child.wait_output("\xe2\x8c\x82"));  // the glyph of DEL, written last
  const std::string shown = child.output().substr(child.output().find("FIRST SCREEN"));
  EXPECT_NE(shown.find("\xe2\x98\xba\xe2\x98\xbb\xe2\x99\xa5"), std::string::npos);  // bytes 1, 2, 3
  EXPECT_NE(shown.find("\xe2\x86\x90[2J\xe2\x8c\x82"), std::string::npos);            // Esc [ 2 J DEL
  child.type("x");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(TerminalPlatform, EndingSignalEndsTheKeyWaitAndTheTerminalIsRestored) {
  TerminalChild child([](int out) {
    try {
      TerminalPlatform io(program_channels());
      report(out, "ready");
      io.wait_key();
      report(out, "wait_key returned");
    } catch (const ProgramEnd&) {
      report(out, "ended by " + std::to_string(termination_signal()));
    }
  });
  ASSERT_EQ(child.report_line(), "ready");
  EXPECT_FALSE(canonical_with_echo(child.modes()));
  ::kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.report_line(), "ended by " + std::to_string(SIGTERM));
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(canonical_with_echo(child.modes()));
}

TEST(TerminalPlatform, SecondEndingSignalOrACrashEndsAtOnceWithTheTerminalRestored) {
  struct Way {
    const char* name;
    void (*end)();
    int signal;
  };
  const Way ways[] = {
      // Asked twice without reaching a wait: the program is not answering and ends there.
      {"SIGHUP twice", [] { ::raise(SIGHUP), ::raise(SIGHUP); }, SIGHUP},
      {"a real segmentation fault", [] { *static_cast<volatile int*>(nullptr) = 1; }, SIGSEGV},
      {"abort", [] { std::abort(); }, SIGABRT},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TerminalChild child([&way](int out) {
      TerminalPlatform io(program_channels());
      report(out, "ready");
      way.end();
      report(out, "still running");
    });
    ASSERT_EQ(child.report_line(), "ready");
    int status = child.wait_exit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), way.signal);
    EXPECT_TRUE(canonical_with_echo(child.modes()));
    EXPECT_TRUE(child.wait_output("\x1b[?1049l"));  // back on the user's own screen
    EXPECT_TRUE(child.wait_output("\x1b[?2004l"));  // and pastes no longer bracketed
  }
}

TEST(TerminalPlatform, ShellGetsTheTerminalAndItsCtrlCAndTheScreenComesBack) {
  TempDir dir;
  std::string shell = dir.path() + "/shell.sh";
  dir.write("shell.sh", "#!/bin/sh\necho \"shell with $# arguments\"\nsleep 5\necho not interrupted\n");
  ::chmod(shell.c_str(), 0755);
  TerminalChild child([&shell](int out) {
    ::setenv("COMSPEC", shell.c_str(), 1);
    TerminalPlatform io(program_channels());
    io.write_text("Type EXIT to return to BXQ FORM");
    io.move_cursor(10, 1);
    io.write_text("REVIEW MENU");
    io.run_shell();
    termios t{};
    ::tcgetattr(STDIN_FILENO, &t);
    report(out, std::string("back, ") + ((t.c_lflag & (ICANON | ECHO)) ? "cooked" : "raw"));
    io.wait_key();
  });
  ASSERT_TRUE(child.wait_output("\x1b[H\x1b[2JType EXIT to return to BXQ FORM\r\n"));
  ASSERT_TRUE(child.wait_output("shell with 0 arguments"));
  EXPECT_TRUE(canonical_with_echo(child.modes()));
  // Ctrl-C is the shell's, and ends it. It is typed again until it does: one that comes while
  // the shell is starting its command can be lost in the shell's own handling.
  std::string back;
  for (int i = 0; i < 40 && back.empty(); ++i) {
    child.type("\x03");
    back = child.report_line(100);
  }
  EXPECT_EQ(back, "back, raw");
  ASSERT_TRUE(child.wait_output("REVIEW MENU"));
  std::size_t shell_ran = child.output().find("shell with 0 arguments");
  EXPECT_NE(child.output().find("Type EXIT to return to BXQ FORM", shell_ran), std::string::npos);  // all of it
  EXPECT_EQ(child.output().find("not interrupted"), std::string::npos);
  child.type("x");
  EXPECT_EQ(child.wait_exit(), 0);
}

namespace {

// The entries of a folder, each with its mode.
std::vector<std::pair<std::string, unsigned>> entries_of(const std::string& folder) {
  std::vector<std::pair<std::string, unsigned>> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    found.emplace_back(e.path().filename(), st.st_mode & 07777);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

TEST(TerminalPlatform, KnownShellsTakeExitInAnyLetterCaseAndStillReadTheUsersOwnStartupFiles) {
  TempDir dir;
  const std::string home = dir.path() + "/home";
  std::filesystem::create_directories(home + "/zdot");
  dir.write("home/.bashrc", "echo user .bashrc read\n");
  dir.write("home/.shrc", "echo user ENV file read\n");
  dir.write("home/.zshenv", "echo user .zshenv read\nif [[ -n $MOVE_ZDOTDIR ]]; then ZDOTDIR=$HOME/zdot; fi\n");
  dir.write("home/.zshrc", "echo user .zshrc read\n");
  dir.write("home/zdot/.zshenv", "echo zdot .zshenv read\n");
  dir.write("home/zdot/.zshrc", "echo zdot .zshrc read\n");
  dir.write("other-shell", "#!/bin/sh\necho \"started with $# arguments\"\nread -r line\necho \"env=${ENV-none} zdotdir=${ZDOTDIR-none}.\"\n");
  ::chmod((dir.path() + "/other-shell").c_str(), 0755);
  const std::string other = dir.path() + "/other-shell";
  // What the shell shows of the variables it was given: as the user's, ENV named with a
  // parameter that the shell expands to find the file.
  const std::string as_given = "env=$HOME/.shrc zdotdir=none.";
  struct Shell {
    std::string program;
    const char* word;
    std::vector<std::string> settings;
    std::vector<std::string> shown;  // in order, ending with what the variables are
    bool startup_files = true;       // whether bxq gives it startup files of its own
  };
  const Shell shells[] = {
      {"/bin/bash", "EXIT", {}, {"user .bashrc read", as_given}},
      {"/bin/bash", "exit", {}, {"user .bashrc read", as_given}},
      {"/bin/sh", "Exit", {}, {"user ENV file read", as_given}},
      {"/usr/bin/dash", "eXiT", {}, {"user ENV file read", as_given}},
      {"/bin/sh", "exit", {}, {"user ENV file read", as_given}},
      {"/usr/bin/zsh", "EXIT", {}, {"user .zshenv read", "user .zshrc read", as_given}},
      {"/usr/bin/zsh", "exiT", {"ZDOTDIR=" + home + "/zdot"},
       {"zdot .zshenv read", "zdot .zshrc read", "env=$HOME/.shrc zdotdir=" + home + "/zdot."}},
      {"/usr/bin/zsh", "exit", {"MOVE_ZDOTDIR=1"},
       {"user .zshenv read", "zdot .zshrc read", "env=$HOME/.shrc zdotdir=" + home + "/zdot."}},
      // A shell bxq does not know: started as named, with nothing of bxq's.
      {other, "EXIT", {}, {"started with 0 arguments", as_given}, false},
      // With no folder for the startup files, bash is started as named: exit still works.
      {"/bin/bash", "exit", {"TMPDIR=/nonexistent"}, {"user .bashrc read", as_given}, false},
  };
  int started = 0;
  for (const Shell& shell : shells) {
    SCOPED_TRACE(shell.program + " " + shell.word);
    ASSERT_TRUE(std::filesystem::exists(shell.program)) << "no " << shell.program << " (package zsh)";
    const std::string temp = dir.path() + "/tmp" + std::to_string(++started);
    std::filesystem::create_directory(temp);
    TerminalChild child([&](int out) {
      ::setenv("COMSPEC", shell.program.c_str(), 1);
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("TMPDIR", temp.c_str(), 1);
      ::setenv("ENV", "$HOME/.shrc", 1);
      ::unsetenv("ZDOTDIR");
      for (const std::string& s : shell.settings) ::putenv(const_cast<char*>(s.c_str()));
      TerminalPlatform io(program_channels());
      io.run_shell();
      report(out, "back");
    });
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < shell.shown.size(); ++i) {
      ASSERT_TRUE(child.wait_output(shell.shown[i], at)) << child.output();
      at = child.output().find(shell.shown[i], at);
    }
    // While the shell runs, its startup files are in a folder that is the user's alone.
    auto in_temp = entries_of(temp);
    if (!shell.startup_files) {
      EXPECT_TRUE(in_temp.empty());
    } else {
      ASSERT_FALSE(in_temp.empty());
      for (const auto& [name, mode] : in_temp) EXPECT_EQ(mode, name.rfind("bxq-shell.", 0) == 0 ? 0700u : 0600u) << name;
    }
    child.type("echo \"env=${ENV-none} zdotdir=${ZDOTDIR-none}.\"\r");
    EXPECT_TRUE(child.wait_output(shell.shown.back(), at)) << child.output();
    child.type(std::string(shell.word) + "\r");
    EXPECT_EQ(child.report_line(), "back") << child.output();
    EXPECT_EQ(child.wait_exit(), 0);
    EXPECT_TRUE(entries_of(temp).empty());
  }
}

TEST(TerminalPlatform, ShellThatCannotStartRaisesAFailureWithTheTerminalTakenBack) {
  TerminalChild child([](int out) {
    ::setenv("COMSPEC", "/nonexistent/command-interpreter", 1);
    TerminalPlatform io(program_channels());
    try {
      io.run_shell();
      report(out, "started");
    } catch (const Failure& f) {
      termios t{};
      ::tcgetattr(STDIN_FILENO, &t);
      report(out, "failure " + std::to_string(f.code) + ((t.c_lflag & ICANON) ? " cooked" : " raw"));
    }
  });
  EXPECT_EQ(child.report_line(), "failure " + std::to_string(failure_code::file_not_found) + " raw");
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(canonical_with_echo(child.modes()));
}

TEST(TerminalPlatform, EndingSignalIgnoredAtStartStaysIgnored) {
  TerminalChild child([](int out) {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    take_start_signal_dispositions();
    TerminalPlatform io(program_channels());
    ::raise(SIGHUP);
    report(out, termination_requested() ? "asked to end" : "going on");
  });
  EXPECT_EQ(child.report_line(), "going on");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(TerminalPlatform, KeysTypedDuringATimedWaitKeepTheirOwnTimes) {
  // Esc and then, a fifth of a second later, C, both while a wait or a device runs: Esc and
  // C, as typed, not Alt+C as they would be if both were read only after the wait.
  struct Wait {
    const char* name;
    void (*run)(TerminalPlatform&);
  };
  const Wait waits[] = {
      {"wait_ticks", [](TerminalPlatform& io) { io.wait_ticks(10); }},
      {"tone", [](TerminalPlatform& io) { io.tone(800, 10); }},
      {"standard_beep", [](TerminalPlatform& io) { io.standard_beep(), io.wait_ticks(8); }},
      {"a print command's end", print_through_a_slow_command},
      {"a printer that takes no data", print_to_a_stalled_printer},
  };
  TempDir folder;
  for (const Wait& wait : waits) {
    SCOPED_TRACE(wait.name);
    TerminalChild child([&wait](int out) {
      TerminalPlatform io(program_channels());
      report(out, "ready");
      wait.run(io);
      std::string got = hex(io.wait_key());
      got += " " + hex(io.wait_key());
      report(out, got);
    });
    ASSERT_EQ(child.report_line(), "ready");
    child.type("\x1b");
    ::usleep(200 * 1000);
    child.type("c");
    EXPECT_EQ(child.report_line(), "1b 63");
    EXPECT_EQ(child.wait_exit(), 0);
  }
}

TEST(TerminalPlatform, AStopHandsTheTerminalBackAndAContinueTakesItAgain) {
  // The program runs in a process group of its own in the foreground, under a parent in its
  // session that reports its stops, as a shell with job control does.
  TerminalChild child([](int out) {
    pid_t program = ::fork();
    if (program == 0) {
      ::setpgid(0, 0);
      ::signal(SIGTTOU, SIG_IGN);
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      ::signal(SIGTTOU, SIG_DFL);
      TerminalPlatform io(program_channels());
      io.move_cursor(5, 10);
      io.write_text("BEFORE THE STOP");
      report(out, "pid " + std::to_string(::getpid()));
      for (;;) report(out, "key " + hex(io.wait_key()));
    }
    for (;;) {
      int status;
      if (::waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) break;
      if (WIFSTOPPED(status)) report(out, "stopped by " + std::to_string(WSTOPSIG(status)));
      if (WIFCONTINUED(status)) report(out, "continued");
      if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    }
  });
  std::string started = child.report_line();
  ASSERT_EQ(started.rfind("pid ", 0), 0u) << started;
  pid_t program = std::stoi(started.substr(4));
  ASSERT_TRUE(child.wait_output("BEFORE THE STOP"));
  EXPECT_NE(child.output().find("\x1b[?1h\x1b="), std::string::npos);  // keypad-transmit mode
  std::size_t before = child.output().size();

  ::kill(program, SIGTSTP);
  EXPECT_EQ(child.report_line(), "stopped by " + std::to_string(SIGTSTP));
  ASSERT_TRUE(child.wait_output("\x1b[?1049l"));
  std::string handed_back = child.output().substr(before);
  EXPECT_NE(handed_back.find("\x1b[?2004l"), std::string::npos);  // pastes no longer bracketed
  EXPECT_NE(handed_back.find("\x1b[?1l\x1b>"), std::string::npos);  // the keypad in its normal mode
  EXPECT_EQ(handed_back.find("\x1b[?2004h"), std::string::npos);
  EXPECT_TRUE(canonical_with_echo(child.modes()));
  before = child.output().size();

  ::kill(program, SIGCONT);
  EXPECT_EQ(child.report_line(), "continued");
  ASSERT_TRUE(child.wait_output("BEFORE THE STOP", before));  // the screen drawn again, whole
  std::string taken_again = child.output().substr(before);
  EXPECT_NE(taken_again.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(taken_again.find("\x1b[?2004h"), std::string::npos);
  EXPECT_NE(taken_again.find("\x1b[?1h\x1b="), std::string::npos);
  EXPECT_NE(taken_again.find("BEFORE THE STOP", taken_again.find("\x1b[?2004h")), std::string::npos);
  EXPECT_FALSE(canonical_with_echo(child.modes()));
  child.type("x");
  EXPECT_EQ(child.report_line(), "key 78");
  ::kill(program, SIGKILL);
}

TEST(TerminalPlatform, AStopThatTheSystemDoesNotCarryOutLeavesTheTerminalAsItWas) {
  // A process group whose parents are all outside its session is never stopped by SIGTSTP:
  // the terminal, handed back for the stop, is taken again at once.
  TerminalChild child([](int out) {
    TerminalPlatform io(program_channels());
    io.write_text("PROGRAM SCREEN");
    report(out, "ready");
    report(out, "key " + hex(io.wait_key()));
  });
  ASSERT_EQ(child.report_line(), "ready");
  ASSERT_TRUE(child.wait_output("PROGRAM SCREEN"));
  std::size_t before = child.output().size();
  ::kill(child.pid(), SIGTSTP);
  ASSERT_TRUE(child.wait_output("\x1b[?2004l", before));
  ASSERT_TRUE(child.wait_output("PROGRAM SCREEN", before));
  EXPECT_NE(child.output().find("\x1b[?2004h", before), std::string::npos);
  EXPECT_FALSE(canonical_with_echo(child.modes()));
  child.type("y");
  EXPECT_EQ(child.report_line(), "key 79");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(TerminalPlatform, AfterTheShellTheModesOfStartUpAreSetAgain) {
  TerminalChild child([](int out) {
    ::setenv("COMSPEC", "/bin/true", 1);
    TerminalPlatform io(program_channels());
    io.write_text("REVIEW MENU");
    report(out, "ready");
    io.wait_key();
    io.run_shell();
    report(out, "back");
    report(out, "key " + hex(io.wait_key()));
  });
  ASSERT_EQ(child.report_line(), "ready");
  ASSERT_TRUE(child.wait_output("REVIEW MENU"));
  child.type("d");
  EXPECT_EQ(child.report_line(), "back");
  std::size_t left = child.output().rfind("\x1b[?1l\x1b>");  // the keypad's normal mode, for the shell
  ASSERT_NE(left, std::string::npos);
  child.type("z");
  EXPECT_EQ(child.report_line(), "key 7a");
  EXPECT_NE(child.output().find("\x1b[?1h\x1b=", left), std::string::npos);
  EXPECT_NE(child.output().find("\x1b[?2004h", left), std::string::npos);
  EXPECT_EQ(child.wait_exit(), 0);
}
