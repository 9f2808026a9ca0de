#include "terminal/terminal_capabilities.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>
#include <term.h>

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include "terminal/terminal_keys.h"

namespace {

std::string* capability_sink = nullptr;

int append_to_sink(int c) {
  capability_sink->push_back(static_cast<char>(c));
  return c;
}

bool has_capability(const char* name) {
  char* text = tigetstr(name);
  return text != nullptr && text != reinterpret_cast<char*>(-1);
}

}  // namespace

std::string capability_bytes(const char* name) {
  char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "";
  std::string bytes;
  capability_sink = &bytes;
  tputs(text, 1, append_to_sink);
  capability_sink = nullptr;
  return bytes;
}

std::string screen_reset_bytes() {
  std::string bytes = capability_bytes("sgr0") + capability_bytes("op") + capability_bytes("cnorm") +
                      capability_bytes("rmkx") + std::string(bracketed_paste_off);
  std::string leave = capability_bytes("rmcup");
  return bytes + (leave.empty() ? capability_bytes("clear") : leave);
}

std::string screen_resume_bytes() {
  return capability_bytes("smcup") + capability_bytes("smkx") + std::string(bracketed_paste_on);
}

std::vector<std::pair<std::string, std::string>> described_keys() {
  struct Described {
    const char* capability;
    NamedKey key;
  };
  static constexpr Described keys[] = {
      {"kcuu1", NamedKey::up},     {"kcud1", NamedKey::down},    {"kcub1", NamedKey::left},
      {"kcuf1", NamedKey::right},  {"khome", NamedKey::home},    {"kend", NamedKey::end},
      {"kpp", NamedKey::page_up},  {"knp", NamedKey::page_down}, {"kich1", NamedKey::insert},
      {"kdch1", NamedKey::del},    {"kf1", NamedKey::f1},        {"kf2", NamedKey::f2},
      {"kf3", NamedKey::f3},       {"kf4", NamedKey::f4},        {"kf5", NamedKey::f5},
      {"kf6", NamedKey::f6},       {"kf7", NamedKey::f7},        {"kf8", NamedKey::f8},
      {"kf9", NamedKey::f9},       {"kf10", NamedKey::f10},      {"kf11", NamedKey::f11},
      {"kf12", NamedKey::f12},
  };
  std::vector<std::pair<std::string, std::string>> described;
  for (const Described& d : keys) {
    std::string bytes = capability_bytes(d.capability);
    if (bytes.size() > 1 && bytes[0] == '\x1b') described.emplace_back(bytes, dos_named_key(d.key, modifier::none));
  }
  std::string shift_tab_bytes = capability_bytes("kcbt");
  if (shift_tab_bytes.size() > 1 && shift_tab_bytes[0] == '\x1b') described.emplace_back(shift_tab_bytes, std::string(shift_tab_key));
  // The numeric keypad types the characters printed on its keys, whatever the terminal sends
  // for them (PuTTY's + - * / are ESC O l, S, R, Q). The keys named by what they are printed
  // with come first, then those named by their place in the block, which some descriptions
  // give a sequence that one of them or a key above already has (PuTTY's ka1 is its 1, st's
  // its Home). Num Lock types nothing, as on a PC.
  struct Printed {
    const char* capability;
    std::string_view key;
  };
  static constexpr Printed keypad[] = {
      {"kpZRO", "0"}, {"kp1", "1"},   {"kp2", "2"},   {"kp3", "3"},   {"kp4", "4"},   {"kp5", "5"},
      {"kp6", "6"},   {"kp7", "7"},   {"kp8", "8"},   {"kp9", "9"},   {"kpADD", "+"}, {"kpSUB", "-"},
      {"kpMUL", "*"}, {"kpDIV", "/"}, {"kpDOT", "."}, {"kpCMA", ","}, {"kpNUM", ""},  {"ka1", "7"},
      {"ka2", "8"},   {"ka3", "9"},   {"kb1", "4"},   {"kb2", "5"},   {"kb3", "6"},   {"kc1", "1"},
      {"kc2", "2"},   {"kc3", "3"},   {"kent", "\r"},
  };
  for (const Printed& p : keypad) {
    std::string bytes = capability_bytes(p.capability);
    if (bytes.size() > 1 && bytes[0] == '\x1b') described.emplace_back(bytes, std::string(p.key));
  }
  return described;
}

std::string unusable_terminal_text() {
  const char* term = std::getenv("TERM");
  return std::string("cannot use the terminal type \"") + (term ? term : "") +
         "\"; set TERM to the type of this terminal, for example TERM=xterm-256color";
}

void require_drawable_terminal() {
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) throw std::runtime_error(unusable_terminal_text());
  bool drawable = has_capability("cup") && has_capability("clear");
  del_curterm(cur_term);
  if (!drawable) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("the terminal type \"") + (term ? term : "") +
                             "\" cannot place the cursor or clear the screen; start bxq in a terminal "
                             "window with TERM set to its type, for example TERM=xterm-256color");
  }
}
