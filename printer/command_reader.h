#ifndef PRINTER_COMMAND_READER_H
#define PRINTER_COMMAND_READER_H
// The commands of ESC/P (dot-matrix printers) and PCL (laser printers) in a printer's byte
// stream, found as the stream comes in pieces of any length and handed on one by one with
// their parameters, apart from the text between them. Data that a command brings along is
// taken out whole: ESC/P's bit images, user-defined characters and the data of ESC/P 2's
// extended commands; PCL's binary data (raster rows, downloaded fonts and characters,
// patterns), HP-GL/2 vector graphics and the job control (PJL) lines after a universal exit.
// What a piece holds is never kept beyond the command it belongs to, however long the data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "printer/printer_language.h"

// The kinds of data in a stream that are left out rather than printed.
enum class Skipped : std::uint8_t {
  graphics,         // ESC/P bit images, PCL raster graphics and patterns
  fonts,            // fonts and characters that the stream downloads
  vector_graphics,  // HP-GL/2
  macros,           // PCL macros: a definition is left out, and a call is not carried out
};
constexpr std::size_t skipped_kinds = 4;

// The ESC/P printer whose commands the stream is written for: a 9-pin printer of the FX
// family, or a 24-pin one of the LQ family; they count some distances in other units.
enum class EscpPrinter : std::uint8_t { fx, lq };

struct EscpCommand {
  std::uint8_t name = 0;                       // the byte after ESC
  std::span<const std::uint8_t> parameters;    // tab stops without the byte that ends them
};

// A PCL value field: a number valid to four decimal places, with or without a sign. Its
// magnitude stops at 100,000,000, far past any that PCL takes (so that it can be scaled
// by any unit without overflow).
constexpr std::int64_t largest_pcl_value = 100'000'000;
struct PclValue {
  std::int64_t ten_thousandths = 0;  // the value times 10,000, negative after a minus
  bool relative = false;             // given with a sign: a move from the cursor
  bool given = false;                // digits were given (no digits read as 0)
};

// One command of a PCL escape sequence; ESC &l1o6D is two of them, ESC &l1O and ESC &l6D.
struct PclCommand {
  std::uint8_t family = 0;  // the byte after ESC: & ( ) * %
  std::uint8_t group = 0;   // the lower-case letter after it, 0 when none (ESC (10U)
  std::uint8_t name = 0;    // the letter that ends the parameter, in upper case
  PclValue value;
};

// What the stream holds, in order; the reader calls one of these for each part of it.
class CommandHandler {
 public:
  // Characters to print: bytes of 32 and above but 127.
  virtual void print(std::string_view bytes) = 0;
  // A control byte: below 32, or 127.
  virtual void control(std::uint8_t byte) = 0;
  virtual void escp(const EscpCommand& command) = 0;
  virtual void pcl(const PclCommand& command) = 0;
  // A PCL escape of one character after ESC: ESC E, ESC 9, ESC = ...
  virtual void pcl_escape(std::uint8_t name) = 0;
  // PCL's transparent print data: every byte a character, control bytes too.
  virtual void print_transparent(std::string_view bytes) = 0;
  virtual void skipped(Skipped kind) = 0;
  // An ESC/P command that is not known: ESC and the byte after it are left out, and what
  // follows is read as if the command were not there.
  virtual void unknown_escp(std::uint8_t name) = 0;
  // In a stream read as ESC/P until a command of PCL's own comes: that command comes next,
  // and the rest of the stream is PCL.
  virtual void pcl_found() = 0;

 protected:
  ~CommandHandler() = default;
};

class CommandReader {
 public:
  CommandReader(PrinterLanguage language, EscpPrinter printer);

  // The next piece of the stream.
  void feed(std::string_view bytes, CommandHandler& handler);
  // The end of the stream: a command that it cuts short is left out. The reader starts afresh.
  void finish();
  // The language the stream is read in so far: automatic while no command of PCL's own came.
  PrinterLanguage language() const { return language_; }

 private:
  enum class State : std::uint8_t {
    text,
    escape,            // after ESC: pending_ holds the bytes of the command so far
    skip,              // skip_ bytes of data to leave out, then text
    coded_raster,      // run-length coded rows of an ESC/P raster image
    user_characters,   // the characters an ESC/P stream defines
    pcl_group,         // after ESC and a PCL family byte
    pcl_value,         // a PCL value field and its parameter letter
    pcl_data,          // skip_ bytes of a PCL command's binary data, then more of the sequence
    pcl_transparent,   // skip_ bytes of transparent print data, then more of the sequence
    job_control,       // after a universal exit: blank lines and @PJL lines
    job_control_line,  // the rest of a @PJL line
    vector_graphics,   // HP-GL/2 up to the command that leaves it
  };

  void step(std::uint8_t byte, CommandHandler& handler);
  void escape_byte(std::uint8_t byte, CommandHandler& handler);
  void escp_byte(CommandHandler& handler);
  void pcl_start(std::uint8_t byte, CommandHandler& handler);
  void pcl_value_byte(std::uint8_t byte, CommandHandler& handler);
  void pcl_parameter(std::uint8_t letter, CommandHandler& handler);
  void after_pcl_data();
  void job_control_byte(std::uint8_t byte, CommandHandler& handler);
  void vector_graphics_byte(std::uint8_t byte, CommandHandler& handler);
  void raster_byte(std::uint8_t byte);
  void user_characters_byte(std::uint8_t byte);
  // Reads `bytes` again in the state set, as if they came now.
  void replay(std::string bytes, CommandHandler& handler);
  void begin_text() { state_ = State::text; pending_.clear(); }

  PrinterLanguage initial_language_;
  PrinterLanguage language_;
  EscpPrinter printer_;
  State state_ = State::text;
  std::string pending_;       // the bytes of the command being read, after its ESC
  std::uint64_t skip_ = 0;    // data bytes still to leave out
  // A coded raster image: decoded bytes still to come; the run being left out.
  std::uint64_t raster_left_ = 0;
  // User-defined characters: how many are left, and the header of the next one.
  std::uint64_t characters_left_ = 0;
  // The PCL sequence being read: its family and group, the value field so far.
  std::uint8_t family_ = 0, group_ = 0;
  std::string value_;
  bool more_parameters_ = false;  // the parameter letter was lower case: more follow
};

#endif
