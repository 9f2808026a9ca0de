#include "terminal/terminal_platform.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>

#include "platform/child_process.h"
#include "platform/descriptor.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/local_date.h"
#include "platform/os_error.h"
#include "platform/termination.h"
#include "terminal/key_decoder.h"
#include "terminal/shell_command.h"
#include "terminal/shell_startup.h"
#include "terminal/size_notice.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_signals.h"

extern char** environ;

namespace {

// A lone Esc is told from the start of a key's sequence after this long.
constexpr int escape_delay_ms = 25;
constexpr double ticks_per_second = 18.2;
// The PC's beep: about 800 Hz for a quarter of a second.
constexpr int standard_beep_hz = 800;
constexpr int standard_beep_ms = 250;
// How long a poll that finds no key waits for one.
constexpr int poll_wait_ms = 10;
// Keys typed ahead that are kept. Beyond them the terminal's bytes wait in the system until
// the program has taken keys, so that no flood grows the memory.
constexpr std::size_t type_ahead_limit = 4096;
// What one read of the keyboard takes at most, so that a flood of bytes that give no key
// (the end of a long paste) still lets signals be seen between reads.
constexpr std::size_t bytes_per_read = 64 * 1024;

int ticks_to_ms(int ticks) { return ticks > 0 ? static_cast<int>(ticks * 1000.0 / ticks_per_second + 0.5) : 0; }

bool locale_is_utf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The user's locale where it is UTF-8, else C.UTF-8 for the characters alone.
void choose_locale() {
  // The character type alone: numbers in settings read the same in every language.
  std::setlocale(LC_CTYPE, "");
  if (locale_is_utf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8"})
    if (std::setlocale(LC_CTYPE, name) && locale_is_utf8()) return;
  throw std::runtime_error(
      "the terminal needs a UTF-8 locale, and neither the current one nor C.UTF-8 is; "
      "set LANG to a UTF-8 locale that `locale -a` lists, for example LANG=en_US.UTF-8");
}

// Makes our process group the terminal's foreground again, should a shell have kept it.
void reclaim_foreground(int fd) {
  if (::tcgetpgrp(fd) == ::getpgrp()) return;
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &block, &old);
  ::tcsetpgrp(fd, ::getpgrp());
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

TerminalPlatform::TerminalPlatform(NumberedChannels& files) : Platform(files), tty_fd_(STDIN_FILENO), speaker_(STDIN_FILENO) {
  choose_locale();
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("needs a terminal for its screen and keyboard; start it in a terminal window");
  ::tcgetattr(tty_fd_, &found_modes_);
  require_drawable_terminal();
  // Before the terminal library starts, so that it leaves every signal to us.
  install_signal_handlers();
  use_tioctl(TRUE);  // the size comes from the terminal itself, never from stale LINES/COLUMNS
  if (newterm(nullptr, stdout, stdin) == nullptr) throw std::runtime_error(unusable_terminal_text());
  raw();
  noecho();
  nonl();
  // The keypad in keypad-transmit mode. Keys are read from the terminal's bytes by the key
  // decoder, never by the terminal library, and waiting keys must not cut a refresh short.
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  typeahead(-1);
  keys_in_.terminal_keys = described_keys();
  // The modes that a continue after a stop sets again, as the terminal library set them.
  termios program_modes{};
  ::tcgetattr(tty_fd_, &program_modes);
  set_resume_modes(program_modes, screen_resume_bytes());
  if (has_colors()) {
    start_color();
    // Pair 0 stays the terminal's own colours: the size notice, what lies beyond the 80x25
    // cells and the screen left behind at the end are in them.
    use_default_colors();
    colours_ = ColourPlan(COLORS, COLOR_PAIRS);
    for (const PairDefinition& d : colours_.definitions()) init_pair(d.pair, d.fg, d.bg);
  }
  // Every glyph must take one cell, or the rows would shift; '?' stands in where one would not.
  for (int b = 0; b < 256; ++b) {
    auto ch = static_cast<wchar_t>(cp437_code_point(static_cast<std::uint8_t>(b)));
    glyphs_[b] = ::wcwidth(ch) == 1 ? ch : L'?';
  }
  clear_bytes_ = capability_bytes("clear");
  arm_crash_restore(tty_fd_, found_modes_, screen_reset_bytes());
  write_all(STDOUT_FILENO, bracketed_paste_on);
  fits_ = LINES >= screen_rows && COLS >= screen_cols;
  set_wait_hook(this);
}

TerminalPlatform::~TerminalPlatform() {
  // The channels go first, while the screen is still ours: a print job is given up, a print
  // command ended, with no key read meanwhile.
  set_wait_hook(nullptr);
  channels.close_all();
  speaker_.stop();
  if (!isendwin()) {
    // The screen is left clean, also on a terminal that has no screen of its own to go back to.
    attrset(A_NORMAL);
    erase();
    refresh();
    endwin();
    write_all(STDOUT_FILENO, bracketed_paste_off);
  }
  ::tcsetattr(tty_fd_, TCSADRAIN, &found_modes_);
  disarm_crash_restore();
}

void TerminalPlatform::show_size_notice() {
  if (notice_shown_) return;
  erase();
  attrset(A_NORMAL);
  int row = 0;
  for (const std::string& line : size_notice_lines(COLS, LINES))
    if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
  move(std::min(row, LINES - 1), 0);
  refresh();
  notice_shown_ = true;
  shown_valid_ = false;
}

void TerminalPlatform::show() {
  if (!fits_) {
    show_size_notice();
    return;
  }
  if (!shown_valid_) {
    // Everything again, on a terminal cleared first: after a resize or a shell nothing that
    // the terminal holds can be trusted.
    erase();
    clearok(curscr, TRUE);
  }
  // Every cell goes to ncurses, which sends the terminal only those that differ from what it
  // shows; when no cell was written since the last showing there is nothing to hand over.
  bool cells_written = !shown_valid_ || screen.changes() != changes_shown_;
  for (int row = 1; cells_written && row <= screen_rows; ++row)
    for (int col = 1; col <= screen_cols; ++col) {
      const Cell& c = screen.cell(row, col);
      CellLook look = colours_.look(c.fg, c.bg);
      attr_t attrs = A_NORMAL;
      if (look.bold) attrs |= A_BOLD;
      if (look.blink) attrs |= A_BLINK;
      if (look.reverse) attrs |= A_REVERSE;
      wchar_t text[2] = {glyphs_[c.ch], 0};
      cchar_t cc;
      setcchar(&cc, text, attrs, look.pair, nullptr);
      mvadd_wch(row - 1, col - 1, &cc);
    }
  shown_valid_ = true;
  changes_shown_ = screen.changes();
  move(screen.cursor_row() - 1, screen.cursor_col() - 1);
  refresh();
}

void TerminalPlatform::read_window_size() {
  winsize ws{};
  if (::ioctl(tty_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
  fits_ = LINES >= screen_rows && COLS >= screen_cols;
  shown_valid_ = false;
  notice_shown_ = false;
}

void TerminalPlatform::follow_resize() {
  read_window_size();
  show();
}

void TerminalPlatform::handle_signals() {
  clear_signal_wakeups();  // before the flags are read, so a later signal wakes the next wait
  if (termination_requested() || std::exchange(notice_esc_, false)) throw ProgramEnd{};
  follow_signals();
}

bool TerminalPlatform::ending_after_signals() {
  clear_signal_wakeups();
  if (termination_requested()) return true;
  follow_signals();
  return false;
}

void TerminalPlatform::follow_signals() {
  // Continued after a stop: the modes are set again already; the screen is drawn whole, and
  // what the keyboard held before the stop (a paste cut short) is forgotten.
  bool resumed = take_resume();
  if (resumed) reset_key_decoder(keys_in_);
  if (take_resize() || resumed) follow_resize();
}

void TerminalPlatform::wait_for_input(int timeout_ms) {
  bool keys = room_for_keys();
  pollfd fds[2] = {{signal_wakeup_fd(), POLLIN, 0}, {tty_fd_, POLLIN, 0}};
  int ready = ::poll(fds, keys ? 2 : 1, timeout_ms);
  if (ready > 0 && keys && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    // The terminal has gone: the program ends as it does when told so by SIGHUP.
    if (!termination_requested()) request_termination(SIGHUP);
  }
}

bool TerminalPlatform::room_for_keys() const { return typed_.size() < type_ahead_limit; }

void TerminalPlatform::read_typed_keys() {
  if (read_keys() != KeysRead::done) throw ProgramEnd{};
}

TerminalPlatform::KeysRead TerminalPlatform::read_keys() {
  std::size_t first_new = typed_.size();
  std::size_t bytes_read = 0;
  bool all_read = true;
  for (;;) {
    if (!room_for_keys() || bytes_read >= bytes_per_read) {
      all_read = false;  // more may wait, and may continue what is held
      break;
    }
    pollfd fd{tty_fd_, POLLIN, 0};
    int ready = ::poll(&fd, 1, 0);
    ssize_t got = 0;
    char bytes[512];
    if (ready > 0 && (fd.revents & POLLIN)) got = ::read(tty_fd_, bytes, sizeof bytes);
    if ((ready < 0 || got < 0) && errno == EINTR) {
      if (ending_after_signals()) return KeysRead::ending;
      continue;
    }
    if (ready <= 0) break;
    if (got <= 0) {
      // The terminal has gone: the program ends as it does when told so by SIGHUP.
      if (!termination_requested()) request_termination(SIGHUP);
      break;
    }
    decode_keys(keys_in_, std::string_view(bytes, static_cast<std::size_t>(got)), typed_);
    bytes_read += static_cast<std::size_t>(got);
    last_byte_at_ = std::chrono::steady_clock::now();
  }
  if (all_read && held_bytes_left_ms() == 0) {
    if (paste_open(keys_in_))
      end_paste(keys_in_);
    else
      end_held_keys(keys_in_, typed_);
  }
  if (!fits_) {
    // While the size notice shows only Esc is acted on: it ends the program.
    auto arrived = typed_.begin() + static_cast<std::ptrdiff_t>(first_new);
    bool esc = std::find(arrived, typed_.end(), key::esc) != typed_.end();
    typed_.erase(arrived, typed_.end());
    if (esc) return KeysRead::notice_esc;
  }
  return KeysRead::done;
}

int TerminalPlatform::held_bytes_left_ms() const {
  if (!room_for_keys()) return -1;
  int wait_ms = paste_open(keys_in_) ? paste_silence_ms : keys_held(keys_in_) ? escape_delay_ms : -1;
  if (wait_ms < 0) return -1;
  auto waited = std::chrono::steady_clock::now() - last_byte_at_;
  auto left = std::chrono::milliseconds(wait_ms) - waited;
  if (left <= std::chrono::milliseconds::zero()) return 0;
  // Rounded up, so that a wait for the rest never ends just short of the delay.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
}

std::string TerminalPlatform::take_typed_key() {
  if (typed_.empty()) return "";
  std::string key = std::move(typed_.front());
  typed_.pop_front();
  return key;
}

std::string TerminalPlatform::wait_key() {
  handle_signals();
  if (!pending_.empty()) return std::exchange(pending_, "");
  show();
  read_typed_keys();
  while (typed_.empty()) {
    // Bytes that may begin a longer key are given the escape delay for the rest, a paste
    // its silence for its end.
    wait_for_input(held_bytes_left_ms());
    handle_signals();
    read_typed_keys();
  }
  std::string key = take_typed_key();
  if (key.size() == 2) {
    pending_ = key.substr(1);
    key.resize(1);
  }
  return key;
}

std::string TerminalPlatform::poll_key() {
  handle_signals();
  if (!pending_.empty()) return std::exchange(pending_, "");
  show();
  read_typed_keys();
  if (typed_.empty()) {
    // No key yet: a short wait for one, so that a caller polling in a loop does not keep the
    // processor busy, cut short when a key arrives or what the decoder holds is due.
    int left = held_bytes_left_ms();
    wait_for_input(left >= 0 ? std::min(left, poll_wait_ms) : poll_wait_ms);
    handle_signals();
    read_typed_keys();
  }
  return take_typed_key();
}

void TerminalPlatform::pause(int ms) {
  using clock = std::chrono::steady_clock;
  clock::time_point end = clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now()).count();
    if (left <= 0) return;
    // Keys typed meanwhile are read as they come, each read with its own time, so that the
    // escape delay of one is measured from its arrival and not from the end of the wait.
    int held_left = held_bytes_left_ms();
    int timeout = held_left >= 0 ? std::min(static_cast<int>(left), held_left) : static_cast<int>(left);
    wait_for_input(timeout);
    handle_signals();
    read_typed_keys();
  }
}

std::size_t TerminalPlatform::watched(std::span<pollfd, wait_hook_room> fds) {
  std::size_t count = 0;
  fds[count++] = {signal_wakeup_fd(), POLLIN, 0};
  if (room_for_keys() && !termination_requested()) fds[count++] = {tty_fd_, POLLIN, 0};
  return count;
}

int TerminalPlatform::due_ms() { return termination_requested() ? -1 : held_bytes_left_ms(); }

// A device holds the program: keys typed meanwhile are queued as they come, each with its own
// time, for the screens that read them afterwards, as a PC keeps its type-ahead; nothing is
// acted on. A continue after a stop, or a resize, shows the screen whole at once. An Esc
// while the size notice shows ends the program once the device has let it go.
void TerminalPlatform::on_wait() noexcept {
  if (ending_after_signals()) return;  // the wait ends the program itself
  if (read_keys() == KeysRead::notice_esc) notice_esc_ = true;
}

// A device may hold the program in an open, a write or a close (a printer that is off line,
// a print command or a print job being finished), so what the screen says by then ("WAITING
// TO PRINT") is shown first, as the PC's screen would show it.
void TerminalPlatform::before_device_work() { show(); }

void TerminalPlatform::sound(int frequency, int ms) {
  if (speaker_.available()) {
    ToneScope playing(speaker_, frequency);
    pause(ms);
    return;
  }
  if (frequency > 0) beep();
  pause(ms);
}

void TerminalPlatform::tone(int frequency, int ticks) {
  handle_signals();
  show();
  sound(frequency, ticks_to_ms(ticks));
}

void TerminalPlatform::standard_beep() {
  handle_signals();
  show();
  sound(standard_beep_hz, standard_beep_ms);
}

void TerminalPlatform::wait_ticks(int ticks) {
  handle_signals();
  show();
  pause(ticks_to_ms(ticks));
}

void TerminalPlatform::show_screen() {
  show();
}

std::string TerminalPlatform::get_environment(const std::string& name) { return environment_value(name); }

void TerminalPlatform::run_shell() {
  handle_signals();
  std::string interpreter = shell_interpreter([this](const std::string& n) { return get_environment(n); });
  std::string first_line;
  for (int col = 1; col <= screen_cols; ++col) {
    std::uint8_t b = screen.cell(1, col).ch;
    // As the screen showed it: a glyph that would not take one cell stood as '?'.
    first_line += glyphs_[b] == L'?' ? std::string_view("?") : cp437_to_utf8(b);
  }
  while (!first_line.empty() && first_line.back() == ' ') first_line.pop_back();

  // The terminal goes to the shell in its normal mode, cleared, with the first row on top.
  disarm_crash_restore();
  def_prog_mode();
  endwin();
  write_all(STDOUT_FILENO, std::string(bracketed_paste_off) + clear_bytes_ + first_line + "\n");
  pid_t pid = -1;
  int err;
  {
    // With the signals the user gave this program; its startup files go when it has ended.
    ShellStart shell(interpreter, [this](const std::string& n) { return get_environment(n); });
    ChildSignalScope child_owns_the_keyboard;
    err = start_child(shell.child(), pid);
    if (err == 0) wait_for_child(pid);
  }

  // Taken back: our modes again at once, so nothing typed now is echoed; the whole model is
  // shown at the next wait.
  reclaim_foreground(tty_fd_);
  reset_prog_mode();
  // The modes of start-up again: leaving for the shell ended keypad-transmit mode and
  // bracketed paste, and the terminal library sets the keypad only when told.
  keypad(stdscr, TRUE);
  reset_key_decoder(keys_in_);
  write_all(STDOUT_FILENO, bracketed_paste_on);
  arm_crash_restore(tty_fd_, found_modes_, screen_reset_bytes());
  take_resize();  // a change while the shell ran is read now
  read_window_size();
  if (err != 0) raise_os_error(err, true);
  handle_signals();
}

std::string TerminalPlatform::today() { return local_date_text(); }
