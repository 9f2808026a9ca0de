#include "platform/terminal_capabilities.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>
#include <term.h>

namespace {

std::string* capability_sink = nullptr;

int append_to_sink(int c) {
  capability_sink->push_back(static_cast<char>(c));
  return c;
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
                      capability_bytes("rmkx");
  std::string leave = capability_bytes("rmcup");
  return bytes + (leave.empty() ? capability_bytes("clear") : leave);
}
