#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>
#include <term.h>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_keys.h"

namespace {

using namespace std::string_literals;
using Keys = std::vector<std::string>;

const std::string unknown(unknown_key);

// The keys of bytes that arrive together, followed by the escape delay.
Keys decoded(std::string_view bytes, KeyDecoder decoder = {}) {
  std::deque<std::string> keys;
  decode_keys(decoder, bytes, keys);
  end_held_keys(decoder, keys);
  return Keys(keys.begin(), keys.end());
}

// The same bytes arriving one at a time, with no delay between them.
Keys decoded_bytewise(std::string_view bytes) {
  KeyDecoder decoder;
  std::deque<std::string> keys;
  for (char b : bytes) decode_keys(decoder, std::string_view(&b, 1), keys);
  end_held_keys(decoder, keys);
  return Keys(keys.begin(), keys.end());
}

struct Sent {
  const char* what;
  std::string bytes;
  Keys keys;
};

// Byte strings as terminals send them for one key press or a paste, and the DOS keys they are.
const Sent sent[] = {
    // xterm, in keypad-transmit mode and in normal cursor mode.
    {"xterm Up", "\x1bOA", {"\0H"s}},
    {"xterm Up, normal mode", "\x1b[A", {"\0H"s}},
    {"xterm Home", "\x1bOH", {"\0G"s}},
    {"xterm End", "\x1b[F", {"\0O"s}},
    {"xterm F1", "\x1bOP", {"\0;"s}},
    {"xterm F5", "\x1b[15~", {"\0?"s}},
    {"xterm F8", "\x1b[19~", {"\0B"s}},
    {"xterm F12", "\x1b[24~", {"\0\x86"s}},
    {"xterm Ctrl+Up", "\x1b[1;5A", {"\0\x8d"s}},
    {"xterm Ctrl+Down", "\x1b[1;5B", {"\0\x91"s}},
    {"xterm Ctrl+Right", "\x1b[1;5C", {"\0\x74"s}},
    {"xterm Ctrl+Left", "\x1b[1;5D", {"\0\x73"s}},
    {"xterm Ctrl+Home", "\x1b[1;5H", {"\0\x77"s}},
    {"xterm Ctrl+End", "\x1b[1;5F", {"\0\x75"s}},
    {"xterm Ctrl+PgDn", "\x1b[6;5~", {"\0\x76"s}},
    {"xterm Ctrl+PgUp", "\x1b[5;5~", {"\0\x84"s}},
    {"xterm Ctrl+Ins", "\x1b[2;5~", {"\0\x92"s}},
    {"xterm Ctrl+Del", "\x1b[3;5~", {"\0\x93"s}},
    {"xterm Alt+Up", "\x1b[1;3A", {"\0\x98"s}},
    {"xterm Alt+PgUp", "\x1b[5;3~", {"\0\x99"s}},
    {"xterm Alt+End", "\x1b[1;3F", {"\0\x9f"s}},
    {"xterm Shift+F1", "\x1b[1;2P", {"\0\x54"s}},
    {"xterm Shift+F5", "\x1b[15;2~", {"\0\x58"s}},
    {"xterm Ctrl+F10", "\x1b[21;5~", {"\0\x67"s}},
    {"xterm Alt+F4", "\x1b[1;3S", {"\0\x6b"s}},
    {"xterm Shift+F11", "\x1b[23;2~", {"\0\x87"s}},
    {"xterm Ctrl+F12", "\x1b[24;5~", {"\0\x8a"s}},
    {"xterm Shift+Up is Up, as on a PC", "\x1b[1;2A", {"\0H"s}},
    {"xterm Ctrl+Shift+Up is Ctrl+Up", "\x1b[1;6A", {"\0\x8d"s}},
    {"xterm Ctrl+Alt+Shift+Up is Alt+Up", "\x1b[1;8A", {"\0\x98"s}},
    {"xterm modifier 1 is none", "\x1b[1;1A", {"\0H"s}},
    {"a modifier beyond Meta has no code", "\x1b[1;17A", {unknown}},
    {"a parameter left out is its default", "\x1b[;5A", {"\0\x8d"s}},
    {"xterm Ctrl+F1 as SS3 with a modifier", "\x1bO5P", {"\0\x5e"s}},
    {"xterm Shift+F1 as SS3 with two parameters", "\x1bO1;2P", {"\0\x54"s}},
    {"xterm Meta+Up has no code", "\x1b[1;9A", {unknown}},
    {"xterm Shift+Tab", "\x1b[Z", {"\0\x0f"s}},
    {"xterm Alt+Shift+Tab has no code", "\x1b\x1b[Z", {unknown}},
    {"xterm Alt+x", "\x1bx", {"\0\x2d"s}},
    {"xterm Alt+Shift+X", "\x1bX", {"\0\x2d"s}},
    {"xterm Alt+q", "\x1bq", {"\0\x10"s}},
    {"xterm Alt+m", "\x1bm", {"\0\x32"s}},
    {"xterm Alt+1", "\x1b" "1", {"\0\x78"s}},
    {"xterm Alt+=", "\x1b=", {"\0\x83"s}},
    {"xterm Alt+Enter has no code", "\x1b\r", {unknown}},
    {"xterm Alt+e acute has no code", "\x1b\xc3\xa9", {unknown}},
    {"Alt with a Latin-1 byte has no code, and the next key counts", "\x1b\xfc" "a", {unknown, "a"}},
    {"keypad 0", "\x1bOp", {"0"}},
    {"keypad 1 and 2", "\x1bOq\x1bOr", {"1", "2"}},
    {"keypad 9", "\x1bOy", {"9"}},
    {"keypad point", "\x1bOn", {"."}},
    {"keypad operators", "\x1bOk\x1bOm\x1bOj\x1bOo", {"+", "-", "*", "/"}},
    {"keypad Enter", "\x1bOM", {"\r"}},
    {"keypad 5 without a digit", "\x1bOu", {unknown}},
    {"keypad 5, normal mode", "\x1b[E", {unknown}},
    {"keypad 5 as SS3 E", "\x1bOE", {unknown}},
    {"keypad Alt+1 has no code", "\x1b\x1bOq", {unknown}},
    // tmux.
    {"tmux Home", "\x1b[1~", {"\0G"s}},
    {"tmux End", "\x1b[4~", {"\0O"s}},
    {"tmux Ins", "\x1b[2~", {"\0R"s}},
    {"tmux Del", "\x1b[3~", {"\0S"s}},
    {"tmux PgUp", "\x1b[5~", {"\0I"s}},
    {"tmux PgDn", "\x1b[6~", {"\0Q"s}},
    {"tmux Ctrl+Up", "\x1b[1;5A", {"\0\x8d"s}},
    // The Linux console.
    {"console F1", "\x1b[[A", {"\0;"s}},
    {"console F5", "\x1b[[E", {"\0?"s}},
    {"console F6", "\x1b[17~", {"\0@"s}},
    {"console keypad 5", "\x1b[G", {unknown}},
    {"console Alt+a", "\x1b" "a", {"\0\x1e"s}},
    {"console Alt+F1", "\x1b\x1b[[A", {"\0\x68"s}},
    {"console ESC [ [ F is no key", "\x1b[[F", {unknown}},
    // A VTE terminal.
    {"VTE Home", "\x1b[H", {"\0G"s}},
    {"VTE Alt+F1", "\x1b[1;3P", {"\0\x68"s}},
    {"VTE Ctrl+Alt+Del", "\x1b[3;7~", {"\0\xa3"s}},
    {"VTE Backspace", "\x7f", {"\b"}},
    // rxvt.
    {"rxvt Ctrl+Up", "\x1bOa", {"\0\x8d"s}},
    {"rxvt Alt+Up", "\x1b\x1b[A", {"\0\x98"s}},
    {"rxvt Ctrl+PgUp", "\x1b[5^", {"\0\x84"s}},
    {"rxvt Shift+PgDn", "\x1b[6$", {"\0Q"s}},
    {"rxvt Home", "\x1b[7~", {"\0G"s}},
    {"rxvt End", "\x1b[8~", {"\0O"s}},
    {"rxvt F1", "\x1b[11~", {"\0;"s}},
    {"rxvt Ctrl+Shift+PgUp is Ctrl+PgUp", "\x1b[5@", {"\0\x84"s}},
    {"rxvt Alt+PgUp", "\x1b\x1b[5~", {"\0\x99"s}},
    {"Esc, then rxvt Alt+Up", "\x1b\x1b\x1b[A", {"\x1b", "\0\x98"s}},
    // Typed characters.
    {"letters and Enter", "ab\r", {"a", "b", "\r"}},
    {"e acute", "\xc3\xa9", {"\x82"}},
    {"light shade", "\xe2\x96\x91", {"\xb0"}},
    {"euro sign has no byte", "\xe2\x82\xac", {}},
    {"a byte that begins no character", "\xff" "a", {"a"}},
    {"a Latin-1 byte begins no whole character", "\xe9" "a", {"a"}},
    {"Ctrl-@", "\0"s, {"\0\x03"s}},
    // Unknown sequences and ones cut short: one unknown key each, never Esc or a character.
    {"lone Esc", "\x1b", {"\x1b"}},
    {"Esc twice", "\x1b\x1b", {"\x1b", "\x1b"}},
    {"Esc twice, then Alt+X", "\x1b\x1b\x1bx", {"\x1b", "\x1b", "\0\x2d"s}},
    {"ESC O cut short is Alt+O", "\x1bO", {"\0\x18"s}},
    {"ESC [ cut short", "\x1b[", {unknown}},
    {"CSI cut short", "\x1b[1;5", {unknown}},
    {"CSI cut by the next key", "\x1b[1;5\x1b[A", {unknown, "\0H"s}},
    {"CSI cut by a control byte", "\x1b[12\r", {unknown, "\r"}},
    {"SS3 cut by a control byte", "\x1bO\r", {unknown, "\r"}},
    {"unknown final byte", "\x1b[1;5Y", {unknown}},
    {"private parameters", "\x1b[?1;2c", {unknown}},
    {"a space among the intermediates", "\x1b[2 q", {unknown}},
    {"sub-parameters", "\x1b[1:5A", {unknown}},
    {"unknown number", "\x1b[99~", {unknown}},
    {"a long unknown sequence is read to its end", "\x1b[" + std::string(60, '1') + "~x", {unknown, "x"}},
    {"unknown SS3", "\x1bOz", {unknown}},
    {"focus report", "\x1b[I", {unknown}},
    {"stray paste end", "\x1b[201~", {}},
    // Pastes: their printable characters only.
    {"paste", "\x1b[200~ab\x1b[2Jc\r\nd\x1b[201~", {"a", "b", "c", "d"}},
    {"paste of accents, tabs and Alt", "\x1b[200~\xc3\xa9\t\x1bx\x7f\x1bOA.\x1b[201~", {"\x82", "."}},
    {"paste of the glyphs of Esc, Enter and Backspace", "\x1b[200~\xe2\x86\x90\xe2\x99\xaa\xe2\x97\x98!\x1b[201~", {"!"}},
    {"the same glyphs typed give their bytes", "\xe2\x86\x90\xe2\x99\xaa", {"\x1b", "\r"}},
    {"paste with a sequence cut short", "\x1b[200~a\x1b[12\x1b[201~\x1b", {"a", "\x1b"}},
    {"paste ends: keys again", "\x1b[200~x\x1b[201~\x1b[A", {"x", "\0H"s}},
    // A paste marker is found wherever it stands: what it cuts short ends there.
    {"paste ending in Esc", "\x1b[200~ab\x1b\x1b[201~\x1b", {"a", "b", "\x1b"}},
    {"paste ending in Esc twice", "\x1b[200~a\x1b\x1b\x1b[201~\x1b", {"a", "\x1b"}},
    {"paste ending in ESC [ [", "\x1b[200~a\x1b[[\x1b[201~\x1b", {"a", "\x1b"}},
    {"paste ending in ESC [", "\x1b[200~a\x1b[\x1b[201~x", {"a", "x"}},
    {"paste ending in ESC O", "\x1b[200~a\x1bO\x1b[201~\x1bOA", {"a", "\0H"s}},
    {"paste ending in a long sequence cut short", "\x1b[200~a\x1b[" + std::string(300, '1') + "\x1b[201~\x1b", {"a", "\x1b"}},
    {"Esc directly before a paste is the Esc key", "\x1b\x1b[200~\r\r\x1b[201~", {"\x1b"}},
    {"Esc twice before a paste", "\x1b\x1b\x1b[200~x\x1b[201~", {"\x1b", "\x1b", "x"}},
    {"a sequence cut short by a paste", "\x1b[1;5\x1b[200~x\x1b[201~", {unknown, "x"}},
    {"the markers' first bytes cut short by a paste", "\x1b[20\x1b[200~x\x1b[201~", {unknown, "x"}},
    {"Esc before a stray paste end", "\x1b\x1b[201~", {"\x1b"}},
    {"F9 and F10 begin as the markers do", "\x1b[20~\x1b[21~", {"\0C"s, "\0D"s}},
    {"a number past the markers' is no marker", "\x1b[2000~\x1b[2001~", {unknown, unknown}},
    {"console F1 cut short by a key", "\x1b[[\x1b[A", {unknown, "\0H"s}},
    // A sequence too long to keep is read to its end and is one unknown key.
    {"an overlong sequence", "\x1b[" + std::string(300, '1') + "~x", {unknown, "x"}},
    {"an overlong sequence cut by a control byte", "\x1b[" + std::string(300, ';') + "\rx", {unknown, "\r", "x"}},
    {"an overlong SS3 sequence", "\x1bO" + std::string(300, '5') + "Ax", {unknown, "x"}},
    {"an overlong Alt sequence", "\x1b\x1b[" + std::string(300, '1') + "A", {unknown}},
};

}  // namespace

TEST(KeyDecoder, EachKeyPressAsTerminalsSendItIsOneDosKey) {
  for (const Sent& s : sent) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(decoded(s.bytes), s.keys);
    // A read may end anywhere in a key's bytes.
    EXPECT_EQ(decoded_bytewise(s.bytes), s.keys);
  }
}

TEST(KeyDecoder, EscIsAKeyOnlyWhenNothingFollowsWithinTheDelay) {
  KeyDecoder decoder;
  std::deque<std::string> keys;
  decode_keys(decoder, "\x1b", keys);
  EXPECT_TRUE(keys.empty());  // it may still begin a sequence
  decode_keys(decoder, "x", keys);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), Keys{"\0\x2d"s});  // Alt+X

  keys.clear();
  decode_keys(decoder, "\x1b", keys);
  end_held_keys(decoder, keys);  // the delay passed
  decode_keys(decoder, "x", keys);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), (Keys{"\x1b", "x"}));
}

TEST(KeyDecoder, APasteWaitsForItsEndAcrossReadsAndDelays) {
  // Time means nothing inside a paste: an Esc there is no key, and an end marker split by
  // the escape delay still ends it.
  KeyDecoder decoder;
  std::deque<std::string> keys;
  decode_keys(decoder, "\x1b[200~a\x1b", keys);
  EXPECT_FALSE(keys_held(decoder));
  end_held_keys(decoder, keys);
  decode_keys(decoder, "\rb\x1b[20", keys);
  end_held_keys(decoder, keys);
  decode_keys(decoder, "1~", keys);
  decode_keys(decoder, "c\x1b", keys);
  EXPECT_TRUE(keys_held(decoder));
  end_held_keys(decoder, keys);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), (Keys{"a", "b", "c", "\x1b"}));
}

namespace {

// Bytes, then a second with no byte, in which the escape delay and the silence of a paste
// pass, then more bytes and the escape delay.
Keys decoded_around_silence(std::string_view before, std::string_view after, bool bytewise) {
  KeyDecoder decoder;
  std::deque<std::string> keys;
  if (bytewise) {
    for (char b : before) decode_keys(decoder, std::string_view(&b, 1), keys);
  } else {
    decode_keys(decoder, before, keys);
  }
  end_held_keys(decoder, keys);
  end_paste(decoder);
  decode_keys(decoder, after, keys);
  end_held_keys(decoder, keys);
  return Keys(keys.begin(), keys.end());
}

struct AroundSilence {
  const char* what;
  std::string before;
  std::string after;
  Keys keys;
};

// A paste whose end never came: what it typed stays, what it held goes, the keys come again.
const AroundSilence around_silence[] = {
    {"a paste with no end, then Esc", "\x1b[200~xyz", "\x1b", {"x", "y", "z", "\x1b"}},
    {"a paste ending in Esc, then Esc", "\x1b[200~xyz\x1b", "\x1b", {"x", "y", "z", "\x1b"}},
    {"a paste ending in a cut end marker, then Esc", "\x1b[200~xyz\x1b[201", "\x1b", {"x", "y", "z", "\x1b"}},
    {"a paste ending in a cut sequence, then Up", "\x1b[200~x\x1b[1;5", "\x1b[A", {"x", "\0H"s}},
    {"a paste of nothing, then Enter", "\x1b[200~", "\r", {"\r"}},
    {"an end marker after the silence ends nothing", "\x1b[200~x", "\x1b[201~y", {"x", "y"}},
    {"a paste at its limit, then Enter", "\x1b[200~" + std::string(paste_limit + 1, 'a'), "\r",
     [] { Keys k(paste_limit, "a"); k.push_back("\r"); return k; }()},
    {"outside a paste the silence is the escape delay", "\x1b[1;5", "\x1b", {unknown, "\x1b"}},
};

}  // namespace

TEST(KeyDecoder, APasteWithNoEndIsOverAfterItsSilenceAndTheNextKeyIsAKey) {
  for (const AroundSilence& s : around_silence) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(decoded_around_silence(s.before, s.after, false), s.keys);
    EXPECT_EQ(decoded_around_silence(s.before, s.after, true), s.keys);
  }
}

TEST(KeyDecoder, APasteTypesAtMostTheLimitAndTheKeysGoOnAfterIt) {
  const std::string bytes = "\x1b[200~" + std::string(paste_limit + 100, 'a') + "\x1b[201~z";
  Keys expected(paste_limit, "a");
  expected.push_back("z");
  EXPECT_EQ(decoded(bytes), expected);
  // The next paste has the limit anew.
  EXPECT_EQ(decoded(bytes + "\x1b[200~b\x1b[201~").back(), "b");
}

namespace {

// A flood fed as the terminal platform reads it, in reads of 512 bytes, and one byte at a
// time: what is held never outgrows one key's bytes, the keys never outgrow `key_bound`, and
// the bytes looked at are a small multiple of the bytes fed.
struct Flood {
  std::size_t most_held = 0;
  std::size_t most_keys = 0;
  std::uint64_t work = 0;
  Keys last_keys;
};

Flood feed(const std::string& bytes, std::size_t read_size) {
  KeyDecoder decoder;
  std::deque<std::string> keys;
  Flood flood;
  for (std::size_t at = 0; at < bytes.size(); at += read_size) {
    decode_keys(decoder, std::string_view(bytes).substr(at, read_size), keys);
    flood.most_held = std::max(flood.most_held, decoder.held.capacity());
    flood.most_keys = std::max(flood.most_keys, keys.size());
  }
  end_held_keys(decoder, keys);
  flood.work = decoder.work;
  flood.last_keys.assign(keys.size() > 2 ? keys.end() - 2 : keys.begin(), keys.end());
  return flood;
}

}  // namespace

TEST(KeyDecoder, AMegabyteFloodIsDecodedInLinearWorkAndFlatMemory) {
  constexpr std::size_t megabyte = 1 << 20;
  std::string paste = "\x1b[200~";
  while (paste.size() < megabyte) paste += "text \x1b[1;5A\r\n\x1b[2";
  paste += "\x1b[201~\x1b";
  // The characters the paste types: the escape sequences, controls and line ends go, and each
  // "ESC [ 2" takes the "t" after it as its final byte.
  std::string typed = "text ";
  while (typed.size() < paste_limit) typed += "ext ";
  const Keys paste_end = {std::string(1, typed[paste_limit - 1]), "\x1b"};
  std::string sequence = "\x1b[" + std::string(megabyte, '1') + "~x";
  struct Case {
    const char* what;
    const std::string& bytes;
    Keys last_keys;
    std::size_t key_bound;
  };
  const Case cases[] = {
      {"a paste", paste, paste_end, paste_limit + 1},
      {"a control sequence", sequence, {unknown, "x"}, 2},
  };
  for (const Case& c : cases) {
    for (std::size_t read_size : {std::size_t{512}, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.what) + " in reads of " + std::to_string(read_size));
      Flood flood = feed(c.bytes, read_size);
      EXPECT_EQ(flood.last_keys, c.last_keys);
      EXPECT_LE(flood.most_held, 2 * longest_sequence);
      EXPECT_LE(flood.most_keys, c.key_bound);
      EXPECT_LE(flood.work, 3 * c.bytes.size());
    }
  }
}

TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirstAndAResetEndsAPaste) {
  KeyDecoder decoder;
  decoder.terminal_keys = {{"\x1b[Q", "\0\x3c"s}};  // a terminal whose F2 is unusual
  EXPECT_EQ(decoded("\x1b[Q", decoder), Keys{"\0\x3c"s});
  std::deque<std::string> keys;
  decode_keys(decoder, "\x1b[200~ab\x1b[", keys);
  reset_key_decoder(decoder);
  decode_keys(decoder, "\x1b[A", keys);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), (Keys{"a", "b", "\0H"s}));
}

namespace {

// The keys that the description of terminal type `term` names, read as the program reads
// them once the terminal library has started.
std::vector<std::pair<std::string, std::string>> keys_described_for(const char* term) {
  int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int status = 0;
  bool found = setupterm(term, null_fd, &status) == OK;
  std::vector<std::pair<std::string, std::string>> described;
  if (found) {
    described = described_keys();
    del_curterm(cur_term);
  }
  ::close(null_fd);
  if (!found) ADD_FAILURE() << "no terminal description for " << term << " (package ncurses-term)";
  return described;
}

}  // namespace

TEST(KeyDecoder, TheKeypadTypesWhatIsPrintedOnItAsTheTerminalsDescriptionSays) {
  struct Described {
    const char* term;
    const char* what;
    std::string bytes;
    Keys keys;
  };
  const Described sent_by[] = {
      // PuTTY's keypad in its application mode; without its description these are , F4 F3 F2.
      {"putty", "keypad + - * /", "\x1bOl\x1bOS\x1bOR\x1bOQ", {"+", "-", "*", "/"}},
      {"putty", "keypad 0, 1, 5, point and Enter", "\x1bOp\x1bOq\x1bOu\x1bOn\x1bOM", {"0", "1", "5", ".", "\r"}},
      {"putty", "Num Lock types nothing", "\x1bOPa", {"a"}},
      {"putty", "F1 and F4 as it sends them", "\x1b[11~\x1b[14~", {"\0;"s, "\0>"s}},
      {"putty", "the cursor keys stay", "\x1bOA\x1b[1~", {"\0H"s, "\0G"s}},
      {"xterm-256color", "keypad 5", "\x1bOu", {"5"}},
      {"xterm-256color", "keypad 7, 8 and Enter", "\x1bOw\x1bOx\x1bOM", {"7", "8", "\r"}},
      {"linux", "keypad 5", "\x1b[G", {"5"}},
      // st names its keypad's corners with the sequences of Home, PgUp, End and PgDn.
      {"st-256color", "Home, PgUp, End, PgDn stay", "\x1b[1~\x1b[5~\x1b[4~\x1b[6~", {"\0G"s, "\0I"s, "\0O"s, "\0Q"s}},
  };
  for (const Described& d : sent_by) {
    SCOPED_TRACE(std::string(d.term) + ": " + d.what);
    KeyDecoder decoder;
    decoder.terminal_keys = keys_described_for(d.term);
    EXPECT_EQ(decoded(d.bytes, decoder), d.keys);
  }
  EXPECT_EQ(decoded("\x1bOl\x1bOS\x1bOR\x1bOQ"), (Keys{",", "\0>"s, "\0="s, "\0<"s}));
}
