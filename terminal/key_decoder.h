#ifndef TERMINAL_KEY_DECODER_H
#define TERMINAL_KEY_DECODER_H
// The bytes a terminal sends for key presses, turned into DOS keys one key press at a time:
// control sequences (ESC [ ..., ESC O x) read whole, with xterm's modifiers; Alt as an Esc
// before a character; the numeric keypad's own sequences as what is printed on its keys; and
// bracketed pastes as typed characters only. A typed character is UTF-8.
//
// Each byte is looked at once, as it comes, and what is kept is bounded: the bytes of one key
// (a control sequence longer than `longest_sequence` is read to its end without being kept,
// and is the unknown key), and at most `paste_limit` characters of one paste. The paste
// markers are found wherever they stand, whatever came before them, and a paste whose end
// never comes ends after `paste_silence_ms` with no byte.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The longest control sequence kept; no key of any terminal comes near it.
constexpr std::size_t longest_sequence = 256;
// The characters of one paste that are typed: as many as the longest entry field (a copy's
// file name) holds. The rest of the paste is dropped, so that a paste on a screen that takes
// no text, where each character is a key not offered and has its beep, holds the keyboard
// seconds, not minutes.
constexpr std::size_t paste_limit = 69;
// A paste whose end marker has not come after this long with no byte is over: a terminal
// killed or a connection dropped in the middle of a paste never sends it. The reads of one
// paste follow each other within milliseconds.
constexpr int paste_silence_ms = 1000;

// What the bytes held so far begin.
enum class KeyStart : std::uint8_t {
  nothing,          // no byte held: the next one begins a key
  character,        // a UTF-8 character, its continuation bytes to come
  escape,           // ESC
  escape_twice,     // ESC ESC: Esc pressed twice, or Alt with a key that sends a sequence
  alt_character,    // ESC and a UTF-8 character, its continuation bytes to come
  csi,              // ESC [ and parameters, to the final byte
  console_function, // ESC [ [, the Linux console's F1 to F5: a letter to come
  ss3,              // ESC O: one byte to come
  ss3_parameters,   // ESC O and modifiers, to the final byte
  overlong,         // a sequence too long to keep, dropped to its end
};

struct KeyDecoder {
  // The bytes of the key being read, and what they begin.
  std::string held;
  KeyStart start = KeyStart::nothing;
  int utf8_left = 0;  // continuation bytes still to come of a character being read
  // How many bytes of a paste marker (ESC [ 2 0 0 ~ or ESC [ 2 0 1 ~) have come, held back
  // until the marker is whole or cannot be one; `marker_end` once its fifth byte made it the
  // end marker.
  int marker_seen = 0;
  bool marker_end = false;
  // Inside a bracketed paste: only printable characters count, up to `paste_limit`.
  bool in_paste = false;
  std::size_t pasted = 0;
  // Sequences of the terminal's own description and their DOS keys, taken before the fixed
  // rules where a terminal sends something unusual.
  std::vector<std::pair<std::string, std::string>> terminal_keys;
  // Bytes looked at so far: each byte as it comes, and those of a sequence once more when it
  // is read at its end. The tests hold decoding linear in the bytes with it.
  std::uint64_t work = 0;
};

// Takes bytes from the terminal and adds the DOS keys they complete to `keys`, in order.
void decode_keys(KeyDecoder& decoder, std::string_view bytes, std::deque<std::string>& keys);

// Whether bytes are held that the escape delay would end: outside a paste, part of a key.
// Inside a paste the escape delay means nothing, and nothing waits for it.
bool keys_held(const KeyDecoder& decoder);

// Ends what is held once no byte has followed within the escape delay: a lone Esc is the Esc
// key, Esc and a letter Alt with it, anything else cut short the unknown key. Inside a paste
// it does nothing: the paste goes on until its end marker, or its silence (`end_paste`).
void end_held_keys(KeyDecoder& decoder, std::deque<std::string>& keys);

// Whether a paste has begun whose end marker has not come.
bool paste_open(const KeyDecoder& decoder);

// Ends a paste once no byte has followed within `paste_silence_ms`: what it typed stays typed,
// what it holds (an Esc, an end marker or a sequence cut short) goes with it, and the next
// byte begins a key. Outside a paste it does nothing.
void end_paste(KeyDecoder& decoder);

// Forgets what is held and any paste in progress, for a terminal taken back from a shell or
// after the program was stopped.
void reset_key_decoder(KeyDecoder& decoder);

#endif
