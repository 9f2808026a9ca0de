#include "platform/terminal_platform.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>

#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/shell_command.h"

extern char** environ;

namespace {

constexpr int escape_delay_ms = 25;
constexpr double ticks_per_second = 18.2;

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) onto the terminal's.
constexpr short dos_to_curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short pair_number(int fg, int bg) { return static_cast<short>(1 + (fg & 15) * 8 + (bg & 7)); }

void sleep_ticks(int ticks) {
  if (ticks > 0) napms(static_cast<int>(ticks * 1000.0 / ticks_per_second + 0.5));
}

// The code page 437 byte of a typed character, or -1 when it has none.
int cp437_byte_of(wchar_t wc) {
  if (wc >= 32 && wc < 127) return static_cast<int>(wc);
  for (int b = 128; b < 256; ++b)
    if (cp437_code_point(static_cast<std::uint8_t>(b)) == static_cast<char32_t>(wc)) return b;
  return -1;
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : files_([this](const std::string& name) { return get_environment(name); }) {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && !std::setlocale(LC_CTYPE, "C.UTF-8")) {
    std::fprintf(stderr, "bxq: the terminal needs a UTF-8 locale; set LANG=C.UTF-8\n");
    std::exit(1);
  }
  set_escdelay(escape_delay_ms);
  if (!initscr()) {
    std::fprintf(stderr, "bxq: cannot start the terminal\n");
    std::exit(1);
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    bold_for_bright_ = COLORS < 16;
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        short f = dos_to_curses[fg & 7];
        if (fg >= 8 && !bold_for_bright_) f = static_cast<short>(f + 8);
        init_pair(pair_number(fg, bg), f, dos_to_curses[bg]);
      }
  }
}

TerminalPlatform::~TerminalPlatform() {
  files_.close_all();
  if (!isendwin()) {
    attrset(A_NORMAL);
    erase();
    refresh();
    endwin();
  }
}

bool TerminalPlatform::terminal_fits() const { return LINES >= screen_rows && COLS >= screen_cols; }

void TerminalPlatform::show_size_notice() {
  erase();
  attrset(A_NORMAL);
  mvaddstr(0, 0, "BXQ needs a terminal of at least 80 columns and 25 rows.");
  mvaddstr(1, 0, "Please make this window larger.");
  refresh();
  shown_valid_ = false;
}

void TerminalPlatform::repaint_all() {
  shown_valid_ = false;
  clearok(curscr, TRUE);
  show();
}

void TerminalPlatform::show() {
  if (!terminal_fits()) {
    show_size_notice();
    return;
  }
  for (int row = 1; row <= screen_rows; ++row)
    for (int col = 1; col <= screen_cols; ++col) {
      const Cell& c = screen.cell(row, col);
      if (shown_valid_ && shown_.cell(row, col) == c) continue;
      attr_t attrs = A_NORMAL;
      int fg = c.fg & 15;
      if (c.fg & 16) attrs |= A_BLINK;
      if (fg >= 8 && bold_for_bright_) attrs |= A_BOLD;
      wchar_t text[2] = {static_cast<wchar_t>(cp437_code_point(c.ch)), 0};
      cchar_t cc;
      setcchar(&cc, text, attrs, has_colors() ? pair_number(fg, c.bg) : 0, nullptr);
      mvadd_wch(row - 1, col - 1, &cc);
    }
  shown_ = screen;
  shown_valid_ = true;
  int row = screen.cursor_row() - 1, col = screen.cursor_col() - 1;
  move(row, col);
  refresh();
}

std::string TerminalPlatform::translate_key(int status, unsigned int ch) {
  if (status == KEY_CODE_YES) {
    char scan = 0;
    switch (ch) {
      case KEY_UP: scan = 'H'; break;
      case KEY_DOWN: scan = 'P'; break;
      case KEY_LEFT: scan = 'K'; break;
      case KEY_RIGHT: scan = 'M'; break;
      case KEY_PPAGE: scan = 'I'; break;
      case KEY_NPAGE: scan = 'Q'; break;
      case KEY_HOME: scan = 'G'; break;
      case KEY_END: scan = 'O'; break;
      case KEY_IC: scan = 'R'; break;
      case KEY_DC: scan = 'S'; break;
      case KEY_ENTER: return "\r";
      case KEY_BACKSPACE: return "\b";
      default:
        if (ch >= static_cast<unsigned>(KEY_F(1)) && ch <= static_cast<unsigned>(KEY_F(10)))
          scan = static_cast<char>(';' + (ch - KEY_F(1)));
        else if (ch == static_cast<unsigned>(KEY_F(11)))
          scan = static_cast<char>(133);
        else if (ch == static_cast<unsigned>(KEY_F(12)))
          scan = static_cast<char>(134);
        else
          return "";
    }
    return std::string(1, '\0') + scan;
  }
  if (ch == 127) return "\b";
  if (ch == '\n') return "\r";
  int b = cp437_byte_of(static_cast<wchar_t>(ch));
  if (ch < 32) b = static_cast<int>(ch);
  if (b < 0) return "";
  return std::string(1, static_cast<char>(b));
}

std::string TerminalPlatform::wait_key() {
  if (!pending_.empty()) {
    std::string key = pending_;
    pending_.clear();
    return key;
  }
  show();
  for (;;) {
    wint_t ch;
    int status = get_wch(&ch);
    if (status == ERR) continue;
    if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
      repaint_all();
      continue;
    }
    if (!terminal_fits()) continue;
    std::string key = translate_key(status, ch);
    if (key.empty()) continue;
    if (key.size() == 2) {
      pending_ = key.substr(1);
      return key.substr(0, 1);
    }
    return key;
  }
}

std::string TerminalPlatform::poll_key() {
  if (!pending_.empty()) {
    std::string key = pending_;
    pending_.clear();
    return key;
  }
  show();
  nodelay(stdscr, TRUE);
  std::string key;
  for (;;) {
    wint_t ch;
    int status = get_wch(&ch);
    if (status == ERR) break;
    if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
      repaint_all();
      continue;
    }
    if (!terminal_fits()) continue;
    key = translate_key(status, ch);
    if (!key.empty()) break;
  }
  nodelay(stdscr, FALSE);
  if (key.empty()) napms(10);  // a polling caller does not spin the processor
  return key;
}

void TerminalPlatform::tone(int /*frequency*/, int ticks) {
  show();
  beep();
  sleep_ticks(ticks);
}

void TerminalPlatform::standard_beep() {
  show();
  beep();
}

void TerminalPlatform::wait_ticks(int ticks) {
  show();
  sleep_ticks(ticks);
}

void TerminalPlatform::open_input(const std::string& name, int channel) { files_.open_input(name, channel); }
bool TerminalPlatform::at_end(int channel) { return files_.at_end(channel); }
std::string TerminalPlatform::read_line(int channel) { return files_.read_line(channel); }
void TerminalPlatform::open_output(const std::string& name, int channel) { files_.open_output(name, channel); }
void TerminalPlatform::write_bytes(int channel, std::string_view bytes) { files_.write_bytes(channel, bytes); }
void TerminalPlatform::write_line_end(int channel) { files_.write_line_end(channel); }
void TerminalPlatform::close(int channel) { files_.close(channel); }

std::string TerminalPlatform::get_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

void TerminalPlatform::run_shell() {
  std::string interpreter = shell_interpreter([this](const std::string& n) { return get_environment(n); });
  // Hand the terminal back in its normal mode, showing what the screen model's first row says.
  def_prog_mode();
  endwin();
  std::string first_row = row_text(screen, 1);
  while (!first_row.empty() && first_row.back() == ' ') first_row.pop_back();
  std::printf("\033[H\033[2J%s\n", first_row.c_str());
  std::fflush(stdout);

  char* argv[] = {const_cast<char*>(interpreter.c_str()), nullptr};
  pid_t pid;
  int err = posix_spawn(&pid, interpreter.c_str(), nullptr, nullptr, argv, environ);
  if (err == 0) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  reset_prog_mode();
  repaint_all();
  if (err != 0) raise_os_error(err, true);
}

std::string TerminalPlatform::today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m-%d-%Y", &local);
  return buf;
}
