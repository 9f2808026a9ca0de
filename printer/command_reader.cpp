#include "printer/command_reader.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint8_t esc = 27, line_feed = 10, carriage_return = 13, delete_byte = 127;

bool is_character(std::uint8_t b) { return b >= 32 && b != delete_byte; }

// --- ESC/P -------------------------------------------------------------------------------

// How the parameters of an ESC/P command end: a count of bytes, or one of the commands
// whose parameters say their own length.
enum class EscpShape : std::uint8_t {
  unknown,
  fixed,           // `count` parameter bytes
  page_length,     // ESC C n, or ESC C NUL n
  counted,         // nL nH, then that many bytes of graphics (ESC K L Y Z)
  extended,        // ESC/P 2's ESC ( c nL nH, then that many bytes
  bit_image,       // ESC * m nL nH: columns of 1, 3 or 6 bytes by the density m
  nine_pin,        // ESC ^ m nL nH: columns of 2 bytes
  raster,          // ESC . c v h m nL nH: m rows of nL + 256 nH dots, maybe run-length coded
  stops,           // tab stops, rising, up to a NUL or a stop that does not rise
  channel_stops,   // ESC b c, then stops as above
  user_characters, // ESC & NUL n m, then each character from n to m
};

struct EscpCommandShape {
  EscpShape shape = EscpShape::unknown;
  std::uint8_t count = 0;
};

constexpr std::array<EscpCommandShape, 128> escp_shapes = [] {
  std::array<EscpCommandShape, 128> t{};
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
  for (char c : std::string_view("KLYZ")) t[static_cast<std::uint8_t>(c)] = {EscpShape::counted, 0};
  t['('] = {EscpShape::extended, 0};
  t['*'] = {EscpShape::bit_image, 0};
  t['^'] = {EscpShape::nine_pin, 0};
  t['.'] = {EscpShape::raster, 0};
  t['D'] = t['B'] = {EscpShape::stops, 0};
  t['b'] = {EscpShape::channel_stops, 0};
  t['&'] = {EscpShape::user_characters, 0};
  return t;
}();

std::uint64_t bytes_per_column(std::uint8_t density) {
  if (density >= 71) return 6;
  if (density >= 32) return 3;
  return 1;
}

// What the bytes of an ESC/P command so far (its name first) make of it.
struct EscpExtent {
  enum class Status : std::uint8_t { more, complete, unknown } status = Status::more;
  std::size_t length = 0;       // the bytes of the command itself
  std::size_t parameters = 0;   // of which are parameters, after the name
  std::uint64_t data = 0;       // bytes of data after it, left out
  std::optional<Skipped> kind;  // what the data is, when it is worth naming
  bool coded = false;           // the data is a run-length coded raster image
  bool characters = false;      // user-defined characters follow
};

std::uint64_t count_at(const std::string& p, std::size_t at) {
  return static_cast<std::uint8_t>(p[at]) + 256u * static_cast<std::uint8_t>(p[at + 1]);
}

EscpExtent escp_extent(const std::string& p) {
  using Status = EscpExtent::Status;
  auto name = static_cast<std::uint8_t>(p[0]);
  EscpCommandShape s = name < escp_shapes.size() ? escp_shapes[name] : EscpCommandShape{};
  EscpExtent e;
  auto need = [&](std::size_t n) {
    if (p.size() < n) return false;
    e.status = Status::complete;
    e.length = n;
    e.parameters = n - 1;
    return true;
  };
  switch (s.shape) {
    case EscpShape::unknown: e.status = Status::unknown; break;
    case EscpShape::fixed: need(1u + s.count); break;
    case EscpShape::page_length:
      if (p.size() >= 2) need(p[1] == 0 ? 3 : 2);
      break;
    case EscpShape::counted:
      if (need(3)) {
        e.data = count_at(p, 1);
        e.kind = Skipped::graphics;
      }
      break;
    case EscpShape::extended:
      if (need(4)) e.data = count_at(p, 2);  // the command's letter comes first
      break;
    case EscpShape::bit_image:
      if (need(4)) {
        e.data = count_at(p, 2) * bytes_per_column(static_cast<std::uint8_t>(p[1]));
        e.kind = Skipped::graphics;
      }
      break;
    case EscpShape::nine_pin:
      if (need(4)) {
        e.data = count_at(p, 2) * 2;
        e.kind = Skipped::graphics;
      }
      break;
    case EscpShape::raster:
      if (need(7)) {
        e.data = static_cast<std::uint8_t>(p[4]) * ((count_at(p, 5) + 7) / 8);
        e.coded = p[1] == 1;
        e.kind = Skipped::graphics;
      }
      break;
    case EscpShape::stops:
    case EscpShape::channel_stops: {
      // The bytes come one by one: only the last may end the stops. Rising, they are at
      // most 255.
      std::size_t first = s.shape == EscpShape::stops ? 1 : 2, i = p.size() - 1;
      if (i < first) break;
      auto b = static_cast<std::uint8_t>(p[i]);
      if (b == 0 || (i > first && b <= static_cast<std::uint8_t>(p[i - 1]))) {
        e.status = Status::complete;
        e.length = i + 1;
        e.parameters = i - 1;  // the byte that ends the stops is not one
      }
      break;
    }
    case EscpShape::user_characters:
      if (need(4)) {
        e.characters = true;
        e.kind = Skipped::fonts;
      }
      break;
  }
  return e;
}

// Whether the bytes after an ESC begin a command that only PCL has; empty while they do
// not yet tell.
std::optional<bool> only_pcl(const std::string& p) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(p[i]); };
  auto group = [](std::uint8_t b) { return b >= 0x60 && b <= 0x7e; };
  auto digit = [](std::uint8_t b) { return b >= '0' && b <= '9'; };
  auto value = [&](std::uint8_t b) { return digit(b) || b == '+' || b == '-' || b == '.'; };
  switch (at(0)) {
    case '&':  // ESC/P's ESC & is followed by NUL
    case '*':  // ESC/P's bit image density is never a letter
      if (p.size() < 2) return std::nullopt;
      return group(at(1));
    case '(':
    case ')':  // a symbol set by number, or font attributes: ESC/P 2 puts a count there
      if (p.size() < 2) return std::nullopt;
      if (digit(at(1))) return true;
      if (at(1) != 's') return false;
      if (p.size() < 3) return std::nullopt;
      return value(at(2));
    case '%': {  // a universal exit, or a change of language: ESC/P's ESC % takes one byte
      if (p.size() < 2) return std::nullopt;
      if (at(1) == '-') return true;
      constexpr std::size_t longest = 6;
      for (std::size_t i = 1; i < p.size(); ++i) {
        if (digit(at(i)) && i <= longest) continue;
        return i > 1 && (at(i) == 'A' || at(i) == 'B' || at(i) == 'X');
      }
      return std::nullopt;
    }
    default: return false;
  }
}

// --- PCL -------------------------------------------------------------------------------

bool is_group(std::uint8_t b) { return b >= 0x60 && b <= 0x7e; }
bool is_final(std::uint8_t b) { return b >= 0x40 && b <= 0x5e; }
bool is_value(std::uint8_t b) { return (b >= '0' && b <= '9') || b == '.' || b == '+' || b == '-'; }

// The longest value field kept; further characters of it are read and left out.
constexpr std::size_t longest_value = 32;

PclValue read_value(std::string_view text) {
  PclValue v;
  bool negative = false, point = false;
  int decimals = 0;
  constexpr std::int64_t largest = largest_pcl_value * 10000;
  for (char c : text) {
    if (c == '+' || c == '-') {
      if (!v.given && !v.relative) {
        v.relative = true;
        negative = c == '-';
      }
    } else if (c == '.') {
      point = true;
    } else if (!point || decimals < 4) {
      v.given = true;
      v.ten_thousandths = std::min(largest, v.ten_thousandths * 10 + (c - '0'));
      if (point) ++decimals;
    } else {
      v.given = true;  // a fifth decimal and beyond count for nothing
    }
  }
  for (; decimals < 4; ++decimals) v.ten_thousandths = std::min(largest, v.ten_thousandths * 10);
  if (negative) v.ten_thousandths = -v.ten_thousandths;
  return v;
}

// The whole part of a value, as a count of data bytes.
std::uint64_t byte_count(const PclValue& v) {
  return v.ten_thousandths <= 0 ? 0 : static_cast<std::uint64_t>(v.ten_thousandths / 10000);
}

// What the binary data of a PCL command is, where it is worth naming.
std::optional<Skipped> data_kind(std::uint8_t family, std::uint8_t group) {
  if ((family == '(' || family == ')') && group == 's') return Skipped::fonts;  // characters, font headers
  if (family == '*' && (group == 'b' || group == 'c' || group == 'v' || group == 'm' || group == 'l'))
    return Skipped::graphics;  // raster rows, patterns, colour and dither data
  return std::nullopt;
}

}  // namespace

CommandReader::CommandReader(PrinterLanguage language, EscpPrinter printer)
    : initial_language_(language), language_(language), printer_(printer) {}

void CommandReader::feed(std::string_view bytes, CommandHandler& handler) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (state_ == State::text) {
      // Characters are handed on in runs, control bytes one by one.
      std::size_t start = i;
      while (i < bytes.size() && is_character(static_cast<std::uint8_t>(bytes[i]))) ++i;
      if (i > start) handler.print(bytes.substr(start, i - start));
      if (i < bytes.size()) step(static_cast<std::uint8_t>(bytes[i++]), handler);
      continue;
    }
    if ((state_ == State::skip || state_ == State::pcl_data) && skip_ > 0) {
      // Data is left out in blocks, whatever its length.
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, bytes.size() - i));
      skip_ -= n;
      i += n;
      if (skip_ == 0) {
        if (state_ == State::skip)
          begin_text();
        else
          after_pcl_data();
      }
      continue;
    }
    if (state_ == State::pcl_transparent && skip_ > 0) {
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, bytes.size() - i));
      handler.print_transparent(bytes.substr(i, n));
      skip_ -= n;
      i += n;
      if (skip_ == 0) after_pcl_data();
      continue;
    }
    step(static_cast<std::uint8_t>(bytes[i++]), handler);
  }
}

void CommandReader::finish() {
  begin_text();
  skip_ = raster_left_ = characters_left_ = 0;
  value_.clear();
  language_ = initial_language_;
}

void CommandReader::replay(std::string bytes, CommandHandler& handler) {
  for (char c : bytes) step(static_cast<std::uint8_t>(c), handler);
}

void CommandReader::step(std::uint8_t byte, CommandHandler& handler) {
  switch (state_) {
    case State::text:
      if (byte == esc) {
        state_ = State::escape;
        pending_.clear();
      } else if (is_character(byte)) {
        handler.print(std::string_view(reinterpret_cast<const char*>(&byte), 1));
      } else {
        handler.control(byte);
      }
      break;
    case State::escape: escape_byte(byte, handler); break;
    case State::skip:
      if (skip_ > 0) --skip_;
      if (skip_ == 0) begin_text();
      break;
    case State::coded_raster: raster_byte(byte); break;
    case State::user_characters: user_characters_byte(byte); break;
    case State::pcl_group:
      if (is_group(byte)) {
        group_ = byte;
        state_ = State::pcl_value;
      } else {
        state_ = State::pcl_value;
        pcl_value_byte(byte, handler);
      }
      break;
    case State::pcl_value: pcl_value_byte(byte, handler); break;
    case State::pcl_data:
      if (skip_ > 0) --skip_;
      if (skip_ == 0) after_pcl_data();
      break;
    case State::pcl_transparent:
      if (skip_ > 0) {
        handler.print_transparent(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        --skip_;
      }
      if (skip_ == 0) after_pcl_data();
      break;
    case State::job_control: job_control_byte(byte, handler); break;
    case State::job_control_line:
      if (byte == line_feed) {
        state_ = State::job_control;
        pending_.clear();
      }
      break;
    case State::vector_graphics: vector_graphics_byte(byte, handler); break;
  }
}

void CommandReader::escape_byte(std::uint8_t byte, CommandHandler& handler) {
  if (language_ == PrinterLanguage::pcl) {
    pcl_start(byte, handler);
    return;
  }
  pending_.push_back(static_cast<char>(byte));
  if (language_ == PrinterLanguage::automatic) {
    std::optional<bool> pcl = only_pcl(pending_);
    if (!pcl) return;
    if (*pcl) {
      language_ = PrinterLanguage::pcl;
      handler.pcl_found();
      std::string command = std::move(pending_);
      pending_.clear();
      replay(std::move(command), handler);
      return;
    }
  }
  escp_byte(handler);
}

void CommandReader::escp_byte(CommandHandler& handler) {
  EscpExtent e = escp_extent(pending_);
  using Status = EscpExtent::Status;
  if (e.status == Status::more) return;
  std::string command = std::move(pending_);
  begin_text();
  if (e.status == Status::unknown) {
    handler.unknown_escp(static_cast<std::uint8_t>(command[0]));
    e.length = 1;
  } else {
    auto* bytes = reinterpret_cast<const std::uint8_t*>(command.data());
    handler.escp(EscpCommand{bytes[0], std::span<const std::uint8_t>(bytes + 1, e.parameters)});
  }
  if (e.kind && (e.data > 0 || e.characters)) handler.skipped(*e.kind);
  if (e.characters) {
    // ESC & NUL n m: the characters n to m.
    auto first = static_cast<std::uint8_t>(command[2]), last = static_cast<std::uint8_t>(command[3]);
    characters_left_ = last >= first ? last - first + 1u : 0u;
    if (characters_left_ > 0 && printer_ == EscpPrinter::fx) {
      // A 9-pin character: its attribute byte and 11 columns.
      state_ = State::skip;
      skip_ = characters_left_ * 12;
      characters_left_ = 0;
    } else if (characters_left_ > 0) {
      state_ = State::user_characters;
      skip_ = 0;
    }
  } else if (e.coded && e.data > 0) {
    state_ = State::coded_raster;
    raster_left_ = e.data;
    skip_ = 0;
  } else if (e.data > 0) {
    state_ = State::skip;
    skip_ = e.data;
  }
  // Bytes read ahead that are not the command's own are read again: those after an unknown
  // command, or those read to tell ESC/P from PCL.
  if (command.size() > e.length) replay(command.substr(e.length), handler);
}

void CommandReader::raster_byte(std::uint8_t byte) {
  if (skip_ > 0) {
    --skip_;
  } else if (byte < 128) {
    // byte + 1 bytes as they are
    skip_ = byte + 1u;
    raster_left_ -= std::min<std::uint64_t>(skip_, raster_left_);
  } else {
    // one byte repeated 257 - byte times
    skip_ = 1;
    raster_left_ -= std::min<std::uint64_t>(257u - byte, raster_left_);
  }
  if (skip_ == 0 && raster_left_ == 0) begin_text();
}

void CommandReader::user_characters_byte(std::uint8_t byte) {
  // A 24-pin character: the space on its left, its width, the space on its right, then
  // three bytes a column.
  if (skip_ > 0) {
    --skip_;
  } else {
    pending_.push_back(static_cast<char>(byte));
    if (pending_.size() < 3) return;
    skip_ = static_cast<std::uint8_t>(pending_[1]) * 3u;
    pending_.clear();
    --characters_left_;
  }
  if (skip_ == 0 && pending_.empty() && characters_left_ == 0) begin_text();
}

void CommandReader::pcl_start(std::uint8_t byte, CommandHandler& handler) {
  if (byte >= 0x21 && byte <= 0x2f) {
    family_ = byte;
    group_ = 0;
    value_.clear();
    state_ = State::pcl_group;
  } else if (byte >= 0x30 && byte <= 0x7e) {
    begin_text();
    handler.pcl_escape(byte);
  } else if (byte == esc) {
    // A second ESC begins the sequence again.
  } else {
    // Not a command: the ESC is left out and the byte read as it is.
    begin_text();
    step(byte, handler);
  }
}

void CommandReader::pcl_value_byte(std::uint8_t byte, CommandHandler& handler) {
  if (is_value(byte)) {
    if (value_.size() < longest_value) value_.push_back(static_cast<char>(byte));
    return;
  }
  if (is_final(byte) || is_group(byte)) {
    pcl_parameter(byte, handler);
    return;
  }
  // Not a parameter: the sequence ends without it. A control byte or an ESC does what it does.
  begin_text();
  if (byte < 32 || byte == delete_byte) step(byte, handler);
}

void CommandReader::pcl_parameter(std::uint8_t letter, CommandHandler& handler) {
  more_parameters_ = is_group(letter);
  PclCommand command{family_, group_, static_cast<std::uint8_t>(more_parameters_ ? letter - 0x20 : letter),
                     read_value(value_)};
  value_.clear();
  if (command.name == 'W') {
    // Binary data of that many bytes.
    if (std::optional<Skipped> kind = data_kind(family_, group_)) handler.skipped(*kind);
    skip_ = byte_count(command.value);
    state_ = State::pcl_data;
    if (skip_ == 0) after_pcl_data();
    return;
  }
  if (family_ == '&' && group_ == 'p' && command.name == 'X') {
    skip_ = byte_count(command.value);
    state_ = State::pcl_transparent;
    if (skip_ == 0) after_pcl_data();
    return;
  }
  handler.pcl(command);
  if (family_ == '%' && group_ == 0 && command.name == 'B') {
    handler.skipped(Skipped::vector_graphics);
    state_ = State::vector_graphics;
    pending_.clear();
    return;
  }
  if (family_ == '%' && group_ == 0 && command.name == 'X') {
    state_ = State::job_control;
    pending_.clear();
    return;
  }
  if (more_parameters_)
    state_ = State::pcl_value;
  else
    begin_text();
}

void CommandReader::after_pcl_data() {
  if (more_parameters_)
    state_ = State::pcl_value;
  else
    begin_text();
}

void CommandReader::job_control_byte(std::uint8_t byte, CommandHandler& handler) {
  constexpr std::string_view pjl = "@PJL";
  if (pending_.empty() && (byte == carriage_return || byte == line_feed)) return;
  pending_.push_back(static_cast<char>(byte));
  if (pjl.starts_with(pending_)) {
    if (pending_.size() == pjl.size()) state_ = State::job_control_line;
    return;
  }
  // Not a job control line: the language's own bytes begin here.
  std::string bytes = std::move(pending_);
  begin_text();
  replay(std::move(bytes), handler);
}

void CommandReader::vector_graphics_byte(std::uint8_t byte, CommandHandler& handler) {
  // HP-GL/2 ends at ESC E, ESC % # A or a universal exit, which are then read as PCL.
  if (pending_.empty()) {
    if (byte == esc) pending_.push_back(static_cast<char>(byte));
    return;
  }
  if (pending_.size() == 1) {
    if (byte == 'E') {
      begin_text();
      state_ = State::escape;
      pcl_start(byte, handler);
      return;
    }
    if (byte == '%') {
      pending_.push_back(static_cast<char>(byte));
      return;
    }
  } else if (is_value(byte) && pending_.size() < 2 + longest_value) {
    pending_.push_back(static_cast<char>(byte));
    return;
  } else if (byte == 'A' || byte == 'X') {
    std::string command = std::move(pending_);
    command.push_back(static_cast<char>(byte));
    begin_text();
    replay(std::move(command), handler);
    return;
  }
  // Not the end of the graphics: the byte may begin it again.
  pending_.clear();
  vector_graphics_byte(byte, handler);
}
