#ifndef PLATFORM_KEY_DECODER_H
#define PLATFORM_KEY_DECODER_H
// The bytes a terminal sends for key presses, turned into DOS keys one key press at a time:
// control sequences (ESC [ ..., ESC O x) read whole, with xterm's modifiers; Alt as an Esc
// before a character; the numeric keypad's own sequences as what is printed on its keys; and
// bracketed pastes as typed characters only. A typed character is UTF-8.

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct KeyDecoder {
  // Bytes received that do not make a whole key yet.
  std::string held;
  // Inside a bracketed paste: only printable characters count.
  bool in_paste = false;
  // Sequences of the terminal's own description and their DOS keys, taken before the fixed
  // rules where a terminal sends something unusual.
  std::vector<std::pair<std::string, std::string>> terminal_keys;
};

// Takes bytes from the terminal and adds the DOS keys they complete to `keys`, in order.
void decode_keys(KeyDecoder& decoder, std::string_view bytes, std::deque<std::string>& keys);

// Ends what is held once no byte has followed within the escape delay: a lone Esc is the Esc
// key, Esc and a letter Alt with it, anything else cut short the unknown key.
void end_held_keys(KeyDecoder& decoder, std::deque<std::string>& keys);

// Forgets what is held and any paste in progress, for a terminal taken back from a shell.
void reset_key_decoder(KeyDecoder& decoder);

#endif
