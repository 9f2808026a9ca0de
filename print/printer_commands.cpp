#include "print/printer_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr char esc = 27;
constexpr char line_feed = 10;

// A reader of the stream, which never reads past its end.
class Stream {
 public:
  explicit Stream(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  std::size_t left() const { return bytes_.size() - std::min(at_, bytes_.size()); }
  std::optional<std::uint8_t> peek(std::size_t ahead = 0) const {
    if (at_ + ahead >= bytes_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_ + ahead]);
  }
  std::uint8_t take() { return static_cast<std::uint8_t>(bytes_[at_++]); }
  // Skips `n` bytes, or what is left.
  void skip(std::size_t n) { at_ += std::min(n, left()); }
  std::string_view take_view(std::size_t n) {
    n = std::min(n, left());
    std::string_view v = bytes_.substr(at_, n);
    at_ += n;
    return v;
  }
  // A little-endian count of two bytes.
  std::size_t take_count() {
    std::size_t low = done() ? 0 : take();
    std::size_t high = done() ? 0 : take();
    return low + 256 * high;
  }
  bool starts_with(std::string_view s) const { return bytes_.substr(std::min(at_, bytes_.size())).starts_with(s); }
  std::size_t position() const { return at_; }
  void seek(std::size_t at) { at_ = std::min(at, bytes_.size()); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// --- ESC/P -------------------------------------------------------------------------------

// How the parameters of an ESC/P command end. A count of bytes, or one of the commands whose
// data say their own length.
enum class EscpShape : std::uint8_t {
  unknown,
  fixed,        // `count` parameter bytes
  page_length,  // ESC C n, or ESC C NUL n
  counted,      // nL nH, then that many bytes (ESC K L Y Z, and ESC ( c nL nH ... of ESC/P2)
  bit_image,    // ESC * m nL nH: columns of 1, 3 or 6 bytes by the density m
  nine_pin,     // ESC ^ m nL nH: columns of 2 bytes
  raster,       // ESC . c v h m nL nH: m rows of nL + 256 nH dots, maybe run-length coded
  nul_ended,    // tab stops, up to a NUL
  user_chars,   // ESC & NUL n m, then for each character a0 a1 a2 and a1 x 3 bytes
};

struct EscpCommand {
  EscpShape shape = EscpShape::unknown;
  std::uint8_t count = 0;
};

constexpr std::array<EscpCommand, 128> escp_commands = [] {
  std::array<EscpCommand, 128> t{};
  auto fixed = [&](std::string_view bytes, std::uint8_t n) {
    for (char c : bytes) t[static_cast<std::uint8_t>(c)] = {EscpShape::fixed, n};
  };
  // Reset, bold, double strike, italics, pitch, line spacing, perforation skip off, script
  // off, paper sensor, one-way printing, upper control codes, eighth bit, condensed and
  // double width on and off.
  fixed("@EFGH45MPg012OT89<67#=>\x0e\x0f\x12\x14", 0);
  // Master select, underline, double width and height, quality, typeface, margins, skip,
  // line spacing and feeds, justification, proportional, style, colour, character tables,
  // script, one-way printing, vertical tab channel, control codes, half speed, sheet feeder,
  // space between characters.
  fixed("!-WwxklQN3A+JjapqrtRSU/Ism%i\x19h ", 1);
  // Absolute and relative position, motion index, tabs by increments, skips, dot spacing.
  fixed("$\\cef?", 2);
  fixed("X:", 3);
  t['C'] = {EscpShape::page_length, 0};
  for (char c : std::string_view("KLYZ(")) t[static_cast<std::uint8_t>(c)] = {EscpShape::counted, 0};
  t['*'] = {EscpShape::bit_image, 0};
  t['^'] = {EscpShape::nine_pin, 0};
  t['.'] = {EscpShape::raster, 0};
  t['D'] = t['B'] = t['b'] = {EscpShape::nul_ended, 0};
  t['&'] = {EscpShape::user_chars, 0};
  return t;
}();

std::size_t bytes_per_column(std::uint8_t density) {
  if (density >= 71) return 6;
  if (density >= 32) return 3;
  return 1;
}

// Skips the run-length coded rows of a raster image: `total` bytes once decoded.
void skip_coded_raster(Stream& in, std::size_t total) {
  while (total > 0 && !in.done()) {
    std::uint8_t count = in.take();
    if (count < 128) {
      std::size_t n = std::min<std::size_t>(count + 1u, total);
      in.skip(count + 1u);
      total -= n;
    } else {
      in.skip(1);
      total -= std::min<std::size_t>(257u - count, total);
    }
  }
}

// Skips an ESC/P command after its ESC; false, with the command byte taken, when it is not known.
bool skip_escp(Stream& in) {
  std::uint8_t command = in.take();
  EscpCommand c = command < escp_commands.size() ? escp_commands[command] : EscpCommand{};
  switch (c.shape) {
    case EscpShape::unknown: return false;
    case EscpShape::fixed: in.skip(c.count); break;
    case EscpShape::page_length: in.skip(in.peek() == 0 ? 2 : 1); break;
    case EscpShape::counted:
      if (command == '(') in.skip(1);  // ESC/P2: the command's letter comes first
      in.skip(in.take_count());
      break;
    case EscpShape::bit_image: {
      std::uint8_t density = in.done() ? 0 : in.take();
      in.skip(in.take_count() * bytes_per_column(density));
      break;
    }
    case EscpShape::nine_pin:
      in.skip(1);
      in.skip(in.take_count() * 2);
      break;
    case EscpShape::raster: {
      std::uint8_t coding = in.done() ? 0 : in.take();
      in.skip(2);  // the vertical and horizontal density
      std::size_t rows = in.done() ? 0 : in.take();
      std::size_t total = rows * ((in.take_count() + 7) / 8);
      if (coding == 1)
        skip_coded_raster(in, total);
      else
        in.skip(total);
      break;
    }
    case EscpShape::nul_ended:
      if (command == 'b') in.skip(1);  // the channel
      while (!in.done() && in.take() != 0) {
      }
      break;
    case EscpShape::user_chars: {
      in.skip(1);  // NUL
      std::size_t first = in.done() ? 0 : in.take(), last = in.done() ? 0 : in.take();
      for (std::size_t ch = first; ch <= last && !in.done(); ++ch) {
        in.skip(1);  // the space on the left
        std::size_t width = in.done() ? 0 : in.take();
        in.skip(1);  // the space on the right
        in.skip(width * 3);
      }
      break;
    }
  }
  return true;
}

// --- PCL ---------------------------------------------------------------------------------

bool is_group(std::uint8_t b) { return b >= 0x60 && b <= 0x7e; }
bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x5e; }
bool is_value(std::uint8_t b) { return (b >= '0' && b <= '9') || b == '.' || b == '+' || b == '-'; }

// Skips the lines of the job control language that follow a universal exit.
void skip_job_control(Stream& in) {
  for (;;) {
    while (in.peek() == '\r' || in.peek() == line_feed) in.skip(1);
    if (!in.starts_with("@PJL")) return;
    while (!in.done() && in.take() != line_feed) {
    }
  }
}

// Skips vector graphics up to the command that leaves them: ESC % # A, ESC E or a universal
// exit, which is left for the next command to read.
void skip_vector_graphics(Stream& in) {
  while (!in.done()) {
    if (in.peek() != esc) {
      in.skip(1);
      continue;
    }
    if (in.peek(1) == 'E') return;
    if (in.peek(1) == '%') {
      std::size_t ahead = 2;
      while (in.peek(ahead) && is_value(*in.peek(ahead))) ++ahead;
      if (in.peek(ahead) == 'A' || in.peek(ahead) == 'X') return;
    }
    in.skip(1);
  }
}

// Skips a PCL command after its ESC; the bytes of transparent print data are text.
void skip_pcl(Stream& in, std::string& text) {
  std::uint8_t command = in.take();
  if (command < 0x21 || command > 0x2f) return;  // a two-character command, or a stray ESC
  std::uint8_t group = 0;
  if (in.peek() && is_group(*in.peek())) group = in.take();
  for (;;) {
    std::string value;
    while (in.peek() && is_value(*in.peek())) value += static_cast<char>(in.take());
    if (in.done()) return;
    std::uint8_t parameter = in.take();
    bool final = is_final(parameter);
    if (!final && !is_group(parameter)) return;  // not a command after all
    char name = static_cast<char>(final ? parameter : parameter - 0x20);
    std::size_t count = 0;
    for (char c : value)
      if (c >= '0' && c <= '9') count = std::min<std::size_t>(count * 10 + static_cast<std::size_t>(c - '0'), in.left());
    if (name == 'W') in.skip(count);  // binary data: fonts, raster rows, patterns
    if (command == '&' && group == 'p' && name == 'X') text += in.take_view(count);
    if (command == '%' && group == 0 && name == 'B') {
      skip_vector_graphics(in);
      return;
    }
    if (command == '%' && group == 0 && name == 'X') {
      skip_job_control(in);
      return;
    }
    if (final) return;
  }
}

// Whether the first command of a stream is one of PCL's own.
bool looks_like_pcl(const Stream& in) {
  auto b = in.peek(1), next = in.peek(2);
  if (!b) return false;
  switch (*b) {
    case 'E': return true;
    case '%': return next && (*next == '-' || (*next >= '0' && *next <= '9'));
    case '&': return next && is_group(*next);
    case '(':
    case ')': return next && ((*next >= '0' && *next <= '9') || *next == 's');
    case '*': return next && is_group(*next);
    default: return false;
  }
}

}  // namespace

PrinterText strip_printer_commands(std::string_view stream, PrinterLanguage language) {
  PrinterText out;
  out.text.reserve(stream.size());
  Stream in(stream);
  while (!in.done()) {
    std::size_t at = in.position();
    const char* found = static_cast<const char*>(std::memchr(stream.data() + at, esc, stream.size() - at));
    std::size_t next = found ? static_cast<std::size_t>(found - stream.data()) : stream.size();
    out.text.append(stream.substr(at, next - at));
    in.seek(next);
    if (in.done()) break;
    if (language == PrinterLanguage::automatic) language = looks_like_pcl(in) ? PrinterLanguage::pcl : PrinterLanguage::escp;
    in.skip(1);  // ESC
    if (in.done()) break;
    if (language == PrinterLanguage::pcl) {
      skip_pcl(in, out.text);
    } else if (std::uint8_t command = *in.peek(); !skip_escp(in)) {
      out.unknown.push_back(std::string(1, esc) + static_cast<char>(command));
    }
  }
  return out;
}
