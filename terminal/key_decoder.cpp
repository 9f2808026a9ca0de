#include "terminal/key_decoder.h"

#include <optional>

#include "platform/keys.h"
#include "terminal/terminal_keys.h"

namespace {

constexpr char esc = '\x1b';
// The markers of a bracketed paste; they differ only in their fifth byte.
constexpr std::string_view paste_start = "\x1b[200~";
constexpr std::string_view paste_end = "\x1b[201~";
constexpr int marker_length = 6;

bool is_final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
// Parameter and intermediate bytes of a control sequence.
bool is_inner_byte(unsigned char c) { return c >= 0x20 && c <= 0x3f; }
bool is_continuation_byte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 character that `lead` begins; 0 for a byte that begins none.
int utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

char32_t utf8_code_point(std::string_view b) {
  auto lead = static_cast<unsigned char>(b[0]);
  if (b.size() == 1) return lead;
  char32_t cp = lead & (0x7F >> b.size());
  for (std::size_t i = 1; i < b.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(b[i]) & 0x3F);
  return cp;
}

// The numbers of a sequence's parameters, -1 for one left out; none when they hold anything
// else (a private marker, sub-parameters, intermediates).
std::optional<std::vector<int>> parameters(std::string_view text) {
  std::vector<int> values;
  if (text.empty()) return values;
  int value = -1;
  for (char c : text) {
    if (c == ';') {
      values.push_back(value);
      value = -1;
    } else if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 9999) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  values.push_back(value);
  return values;
}

// The modifiers of xterm's second parameter (1 for none, 2 to 8 for Shift, Alt and Ctrl);
// none for a value that holds more (Meta and beyond).
std::optional<int> modifiers_of(int value) {
  if (value < 0) return modifier::none;
  if (value < 1 || value > 8) return std::nullopt;
  return value - 1;
}

std::string unknown() { return std::string(unknown_key); }

std::optional<NamedKey> cursor_key(char final) {
  switch (final) {
    case 'A': return NamedKey::up;
    case 'B': return NamedKey::down;
    case 'C': return NamedKey::right;
    case 'D': return NamedKey::left;
    case 'H': return NamedKey::home;
    case 'F': return NamedKey::end;
    case 'P': return NamedKey::f1;
    case 'Q': return NamedKey::f2;
    case 'R': return NamedKey::f3;
    case 'S': return NamedKey::f4;
    default: return std::nullopt;
  }
}

// The keys of ESC [ n ~ by their number n, as xterm, rxvt and the Linux console number them.
std::optional<NamedKey> numbered_key(int n) {
  switch (n) {
    case 1: case 7: return NamedKey::home;
    case 2: return NamedKey::insert;
    case 3: return NamedKey::del;
    case 4: case 8: return NamedKey::end;
    case 5: return NamedKey::page_up;
    case 6: return NamedKey::page_down;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n - 11);
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::f6) + n - 17);
    case 23: return NamedKey::f11;
    case 24: return NamedKey::f12;
    default: return std::nullopt;
  }
}

// What the numeric keypad types in keypad-transmit mode; keypad 5 without a digit has nothing.
std::optional<char> keypad_character(char final) {
  switch (final) {
    case 'p': case 'q': case 'r': case 's': case 't': case 'v': case 'w': case 'x': case 'y':
      return static_cast<char>('0' + (final - 'p'));
    case 'n': return '.';
    case 'k': return '+';
    case 'm': return '-';
    case 'j': return '*';
    case 'o': return '/';
    case 'X': return '=';
    case 'l': return ',';
    case 'M': return key::enter[0];
    default: return std::nullopt;
  }
}

std::optional<NamedKey> rxvt_arrow(char final) {
  switch (final) {
    case 'a': return NamedKey::up;
    case 'b': return NamedKey::down;
    case 'c': return NamedKey::right;
    case 'd': return NamedKey::left;
    default: return std::nullopt;
  }
}

// ESC [ parameters final. `held_mods` are modifiers from outside the sequence (an Alt prefix).
std::string csi_key(std::string_view seq, int held_mods) {
  char final = seq.back();
  if (seq[2] == '[') {  // the Linux console's F1 to F5
    if (final < 'A' || final > 'E') return unknown();
    return dos_named_key(static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (final - 'A')), held_mods);
  }
  std::optional<std::vector<int>> params = parameters(seq.substr(2, seq.size() - 3));
  if (!params || params->size() > 2) return unknown();
  int first = params->empty() ? -1 : (*params)[0];
  std::optional<int> mods = modifiers_of(params->size() == 2 ? (*params)[1] : -1);
  if (!mods) return unknown();
  *mods |= held_mods;
  bool lone = params->size() < 2;
  switch (final) {
    case '~': case '^': case '$': case '@': {
      // rxvt says Ctrl with '^', Shift with '$', both with '@'.
      if (final != '~' && !lone) return unknown();
      if (final == '^' || final == '@') *mods |= modifier::ctrl;
      if (final == '$' || final == '@') *mods |= modifier::shift;
      std::optional<NamedKey> k = numbered_key(first);
      return k ? dos_named_key(*k, *mods) : unknown();
    }
    case 'Z':
      return params->empty() && held_mods == modifier::none ? std::string(shift_tab_key) : unknown();
    case 'a': case 'b': case 'c': case 'd':
      return params->empty() ? dos_named_key(*rxvt_arrow(final), *mods | modifier::shift) : unknown();
    default: {
      std::optional<NamedKey> k = cursor_key(final);
      if (!k || (first != -1 && first != 1)) return unknown();
      return dos_named_key(*k, *mods);
    }
  }
}

// ESC O final, or ESC O with modifiers before the final byte (ESC O 5 P, ESC O 1;2P).
std::string ss3_key(std::string_view seq, int held_mods) {
  char final = seq.back();
  std::optional<std::vector<int>> params = parameters(seq.substr(2, seq.size() - 3));
  if (!params || params->size() > 2) return unknown();
  std::optional<int> mods = params->empty() ? modifier::none : modifiers_of(params->back());
  if (!mods) return unknown();
  *mods |= held_mods;
  if (std::optional<NamedKey> k = cursor_key(final)) return dos_named_key(*k, *mods);
  if (!params->empty()) return unknown();
  if (std::optional<NamedKey> k = rxvt_arrow(final)) return dos_named_key(*k, *mods | modifier::ctrl);
  if (held_mods != modifier::none) return unknown();
  if (std::optional<char> c = keypad_character(final)) return std::string(1, *c);
  return unknown();
}

// A whole sequence that starts with Esc.
std::string escape_key(const KeyDecoder& d, std::string_view seq) {
  for (const auto& [bytes, key] : d.terminal_keys)
    if (seq == bytes) return key;
  if (seq[1] == '[') return csi_key(seq, modifier::none);
  if (seq[1] == 'O') return ss3_key(seq, modifier::none);
  std::string_view inner = seq.substr(1);  // ESC ESC: Alt with a key's own sequence
  if (inner[1] == '[') return csi_key(inner, modifier::alt);
  return ss3_key(inner, modifier::alt);
}

void forget_key(KeyDecoder& d) {
  d.held.clear();
  d.start = KeyStart::nothing;
  d.utf8_left = 0;
}

// A key other than a typed character; inside a paste none counts.
void put_key(KeyDecoder& d, std::deque<std::string>& keys, std::string key) {
  if (!d.in_paste && !key.empty()) keys.push_back(std::move(key));
}

// A typed character. Of a paste only printable ones count, up to the limit: the glyphs that
// stand for the control bytes (the arrow for 27, the note for 13) are dropped too, since typed
// they give their byte, but a paste must never act as Esc or Enter.
void put_character(KeyDecoder& d, std::deque<std::string>& keys, std::string_view bytes) {
  std::string key = dos_typed_key(utf8_code_point(bytes));
  if (key.empty()) return;
  if (d.in_paste) {
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32 || d.pasted >= paste_limit) return;
    ++d.pasted;
  }
  keys.push_back(std::move(key));
}

// The sequence held, now whole.
void put_sequence(KeyDecoder& d, std::deque<std::string>& keys) {
  d.work += d.held.size();
  if (!d.in_paste) put_key(d, keys, escape_key(d, d.held));
  forget_key(d);
}

// The key held ends here, cut short: by a byte that cannot belong to it, or by the escape
// delay (`by_delay`), after which a lone Esc is the Esc key and Esc with a byte that began a
// sequence is Alt with that byte.
void cut_key(KeyDecoder& d, std::deque<std::string>& keys, bool by_delay) {
  switch (d.start) {
    case KeyStart::nothing:
    case KeyStart::character:  // a byte that begins no character
      break;
    case KeyStart::escape:
      put_key(d, keys, std::string(key::esc));
      break;
    case KeyStart::escape_twice:
      put_key(d, keys, std::string(key::esc));
      put_key(d, keys, std::string(key::esc));
      break;
    default:
      put_key(d, keys, by_delay && d.held.size() == 2 ? dos_alt_key(static_cast<unsigned char>(d.held[1])) : unknown());
      break;
  }
  forget_key(d);
}

// A sequence's parameter or intermediate byte; one too many makes the sequence overlong.
void hold_inner_byte(KeyDecoder& d, char c) {
  if (d.held.size() >= longest_sequence) {
    d.held.clear();
    d.start = KeyStart::overlong;
    return;
  }
  d.held.push_back(c);
}

// One byte of a key, in the light of what is held.
void read_key_byte(KeyDecoder& d, char c, std::deque<std::string>& keys) {
  auto u = static_cast<unsigned char>(c);
  switch (d.start) {
    case KeyStart::nothing:
      if (c == esc) {
        d.held.assign(1, c);
        d.start = KeyStart::escape;
      } else if (int n = utf8_length(u); n == 1) {
        put_character(d, keys, std::string_view(&c, 1));
      } else if (n > 1) {
        d.held.assign(1, c);
        d.start = KeyStart::character;
        d.utf8_left = n - 1;
      }
      return;  // a byte that begins no character is dropped
    case KeyStart::character:
    case KeyStart::alt_character:
      if (!is_continuation_byte(u)) {
        cut_key(d, keys, false);
        break;  // the byte begins a key of its own
      }
      d.held.push_back(c);
      if (--d.utf8_left > 0) return;
      if (d.start == KeyStart::character) {
        put_character(d, keys, d.held);
      } else {
        put_key(d, keys, dos_alt_key(utf8_code_point(std::string_view(d.held).substr(1))));
      }
      forget_key(d);
      return;
    case KeyStart::escape:
      if (c == '[' || c == 'O' || c == esc) {
        d.held.push_back(c);
        d.start = c == '[' ? KeyStart::csi : c == 'O' ? KeyStart::ss3 : KeyStart::escape_twice;
      } else if (int n = utf8_length(u); n == 1) {
        put_key(d, keys, dos_alt_key(u));  // Alt and one character
        forget_key(d);
      } else if (n > 1) {
        d.held.push_back(c);
        d.start = KeyStart::alt_character;
        d.utf8_left = n - 1;
      } else {
        put_key(d, keys, unknown());  // Esc and a byte that begins no character
        forget_key(d);
      }
      return;
    case KeyStart::escape_twice:
      if (c == '[' || c == 'O') {
        d.held.push_back(c);
        d.start = c == '[' ? KeyStart::csi : KeyStart::ss3;
        return;
      }
      // Esc pressed twice: the first is the Esc key, the second begins what follows.
      put_key(d, keys, std::string(key::esc));
      d.held.assign(1, esc);
      d.start = KeyStart::escape;
      break;
    case KeyStart::csi:
      if (c == '[' && d.held.back() == '[' && d.held.size() <= 3) {
        d.held.push_back(c);
        d.start = KeyStart::console_function;
        return;
      }
      [[fallthrough]];
    case KeyStart::ss3_parameters:
      // rxvt ends a Shift key's sequence with '$', which elsewhere would be an intermediate byte.
      if (is_final_byte(u) || c == '$') {
        d.held.push_back(c);
        put_sequence(d, keys);
        return;
      }
      if (is_inner_byte(u)) {
        hold_inner_byte(d, c);
        return;
      }
      cut_key(d, keys, false);
      break;
    case KeyStart::ss3:
      if ((c >= '0' && c <= '9') || c == ';') {
        d.held.push_back(c);
        d.start = KeyStart::ss3_parameters;
        return;
      }
      [[fallthrough]];
    case KeyStart::console_function:
      if (is_final_byte(u)) {
        d.held.push_back(c);
        put_sequence(d, keys);
        return;
      }
      cut_key(d, keys, false);
      break;
    case KeyStart::overlong:
      // Read to its end, kept nowhere: one unknown key.
      if (is_final_byte(u) || c == '$') {
        cut_key(d, keys, false);
        return;
      }
      if (is_inner_byte(u)) return;
      cut_key(d, keys, false);
      break;
  }
  // The key held was ended by this byte, which begins the next one.
  ++d.work;
  read_key_byte(d, c, keys);
}

// Hands the bytes of a marker held back to the key reading: they turned out to be no marker.
void release_marker(KeyDecoder& d, std::deque<std::string>& keys) {
  std::string_view seen = (d.marker_end ? paste_end : paste_start).substr(0, static_cast<std::size_t>(d.marker_seen));
  d.marker_seen = 0;
  for (char b : seen) {
    ++d.work;
    read_key_byte(d, b, keys);
  }
}

// A whole paste marker. The key it cuts short ends as after the delay, so that an Esc just
// before a paste is the Esc key; inside a paste, what is held is dropped with the paste.
void take_marker(KeyDecoder& d, std::deque<std::string>& keys) {
  d.marker_seen = 0;
  if (d.in_paste) {
    forget_key(d);
    if (d.marker_end) d.in_paste = false;
    return;
  }
  cut_key(d, keys, true);
  if (!d.marker_end) {  // an end whose start was lost is dropped
    d.in_paste = true;
    d.pasted = 0;
  }
}

// Whether `c` goes on with the marker seen so far.
bool continues_marker(KeyDecoder& d, char c) {
  if (d.marker_seen == 4 && (c == '0' || c == '1')) {
    d.marker_end = c == '1';
    return true;
  }
  return d.marker_seen != 4 && c == paste_start[static_cast<std::size_t>(d.marker_seen)];
}

void take_byte(KeyDecoder& d, char c, std::deque<std::string>& keys) {
  ++d.work;
  if (d.marker_seen > 0) {
    if (continues_marker(d, c)) {
      if (++d.marker_seen == marker_length) take_marker(d, keys);
      return;
    }
    release_marker(d, keys);
  }
  if (c == esc) {
    d.marker_seen = 1;  // an Esc may begin a marker: held back until it is clear
    return;
  }
  read_key_byte(d, c, keys);
}

}  // namespace

void decode_keys(KeyDecoder& decoder, std::string_view bytes, std::deque<std::string>& keys) {
  for (char c : bytes) take_byte(decoder, c, keys);
}

bool keys_held(const KeyDecoder& decoder) {
  return !decoder.in_paste && (decoder.marker_seen > 0 || decoder.start != KeyStart::nothing);
}

void end_held_keys(KeyDecoder& decoder, std::deque<std::string>& keys) {
  if (decoder.in_paste) return;
  if (decoder.marker_seen > 0) release_marker(decoder, keys);
  cut_key(decoder, keys, true);
}

bool paste_open(const KeyDecoder& decoder) { return decoder.in_paste; }

void end_paste(KeyDecoder& decoder) {
  if (decoder.in_paste) reset_key_decoder(decoder);
}

void reset_key_decoder(KeyDecoder& decoder) {
  forget_key(decoder);
  decoder.marker_seen = 0;
  decoder.in_paste = false;
  decoder.pasted = 0;
}
