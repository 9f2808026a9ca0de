#include "platform/key_decoder.h"

#include <optional>

#include "platform/keys.h"
#include "platform/terminal_keys.h"

namespace {

constexpr char esc = '\x1b';
constexpr std::string_view paste_start = "\x1b[200~";
constexpr std::string_view paste_end = "\x1b[201~";

// How much of the held bytes the next key takes: all of a whole one, the part before a byte
// that cannot belong to it for one cut short, nothing yet for one still arriving.
enum class Extent { arriving, whole, cut };
struct Span {
  Extent extent;
  std::size_t length;
};

bool is_final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
// Parameter and intermediate bytes of a control sequence.
bool is_inner_byte(unsigned char c) { return c >= 0x20 && c <= 0x3f; }

Span scan_utf8(std::string_view b) {
  auto lead = static_cast<unsigned char>(b[0]);
  std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0) return {Extent::cut, 1};
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= b.size()) return {Extent::arriving, 0};
    if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80) return {Extent::cut, i};
  }
  return {Extent::whole, n};
}

char32_t utf8_code_point(std::string_view b) {
  auto lead = static_cast<unsigned char>(b[0]);
  if (b.size() == 1) return lead;
  char32_t cp = lead & (0x7F >> b.size());
  for (std::size_t i = 1; i < b.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(b[i]) & 0x3F);
  return cp;
}

// Parameters and the final byte of a control sequence, from `from`. rxvt ends a Shift key's
// sequence with '$', which elsewhere would be an intermediate byte.
Span scan_parameters(std::string_view b, std::size_t from) {
  for (std::size_t i = from; i < b.size(); ++i) {
    auto c = static_cast<unsigned char>(b[i]);
    if (is_final_byte(c) || c == '$') return {Extent::whole, i + 1};
    if (!is_inner_byte(c)) return {Extent::cut, i};
  }
  return {Extent::arriving, 0};
}

// The sequence that starts with the Esc at b[0].
Span scan_escape(std::string_view b) {
  if (b.size() < 2) return {Extent::arriving, 0};
  if (b[1] == '[') {
    // The Linux console's F1 to F5: ESC [ [ and a letter.
    if (b.size() > 2 && b[2] == '[') return b.size() > 3 ? Span{Extent::whole, 4} : Span{Extent::arriving, 0};
    return scan_parameters(b, 2);
  }
  if (b[1] == 'O') {
    if (b.size() < 3) return {Extent::arriving, 0};
    auto c = static_cast<unsigned char>(b[2]);
    if ((c >= '0' && c <= '9') || c == ';') return scan_parameters(b, 2);
    return is_final_byte(c) ? Span{Extent::whole, 3} : Span{Extent::cut, 2};
  }
  if (b[1] == esc) {
    // Alt with a key that sends a sequence of its own (rxvt); otherwise Esc pressed twice.
    if (b.size() < 3) return {Extent::arriving, 0};
    if (b[2] != '[' && b[2] != 'O') return {Extent::whole, 1};
    Span inner = scan_escape(b.substr(1));
    return inner.extent == Extent::arriving ? inner : Span{inner.extent, inner.length + 1};
  }
  // Alt and one character; with a byte that begins no character, both are one unknown key.
  Span ch = scan_utf8(b.substr(1));
  return ch.extent == Extent::arriving ? ch : Span{ch.extent, ch.length + 1};
}

Span scan_key(std::string_view b) { return b[0] == esc ? scan_escape(b) : scan_utf8(b); }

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

// A whole sequence that starts with Esc, outside a paste.
std::string escape_key(KeyDecoder& d, std::string_view seq) {
  if (seq == paste_start) {
    d.in_paste = true;
    return "";
  }
  if (seq == paste_end) return "";  // the end of a paste whose start was lost
  for (const auto& [bytes, key] : d.terminal_keys)
    if (seq == bytes) return key;
  if (seq[1] == '[') return csi_key(seq, modifier::none);
  if (seq[1] == 'O') return ss3_key(seq, modifier::none);
  if (seq[1] == esc) {
    std::string_view inner = seq.substr(1);
    if (inner.size() >= 3 && inner[1] == '[') return csi_key(inner, modifier::alt);
    if (inner.size() >= 3 && inner[1] == 'O') return ss3_key(inner, modifier::alt);
    return unknown();
  }
  return dos_alt_key(utf8_code_point(seq.substr(1)));
}

// What a piece of the held bytes gives; `all_held` when it is all there is and no more came
// within the escape delay.
std::string take_piece(KeyDecoder& d, std::string_view piece, Extent extent, bool all_held) {
  bool escape = piece[0] == esc;
  if (d.in_paste) {
    // Only printable characters of a paste are typed; its controls and sequences are dropped.
    if (extent != Extent::whole) return "";
    if (escape) {
      if (piece == paste_end) d.in_paste = false;
      return "";
    }
    // The glyphs that stand for the control bytes (the arrow for 27, the note for 13) are
    // dropped too: typed they give their byte, but a paste must never act as Esc or Enter.
    std::string key = dos_typed_key(utf8_code_point(piece));
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32) return "";
    return key;
  }
  if (extent == Extent::whole) {
    if (!escape) return dos_typed_key(utf8_code_point(piece));
    return piece.size() == 1 ? std::string(key::esc) : escape_key(d, piece);  // Esc before an Esc
  }
  if (!escape) return "";  // a byte that begins no character
  if (piece.size() == 1) return std::string(key::esc);  // nothing followed it
  // Esc and a byte that began a sequence of which nothing more came: Alt and that character.
  if (piece.size() == 2 && all_held) return dos_alt_key(static_cast<unsigned char>(piece[1]));
  return unknown();
}

void decode_held(KeyDecoder& d, std::deque<std::string>& keys, bool at_end) {
  std::size_t at = 0;
  while (at < d.held.size()) {
    std::string_view rest = std::string_view(d.held).substr(at);
    Span span = scan_key(rest);
    bool all_held = false;
    if (span.extent == Extent::arriving) {
      if (!at_end) break;
      bool esc_twice = rest.size() == 2 && rest[1] == esc;
      span = esc_twice ? Span{Extent::whole, 1} : Span{Extent::cut, rest.size()};
      all_held = !esc_twice;
    }
    std::string key = take_piece(d, rest.substr(0, span.length), span.extent, all_held);
    if (!key.empty()) keys.push_back(std::move(key));
    at += span.length;
  }
  d.held.erase(0, at);
}

}  // namespace

void decode_keys(KeyDecoder& decoder, std::string_view bytes, std::deque<std::string>& keys) {
  decoder.held += bytes;
  decode_held(decoder, keys, false);
}

void end_held_keys(KeyDecoder& decoder, std::deque<std::string>& keys) { decode_held(decoder, keys, true); }

void reset_key_decoder(KeyDecoder& decoder) {
  decoder.held.clear();
  decoder.in_paste = false;
}
