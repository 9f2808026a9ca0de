#ifndef PLATFORM_NUMBERED_CHANNELS_H
#define PLATFORM_NUMBERED_CHANNELS_H
// The numbered file and device channels: what the load of a form and every printed or copied
// output use. The file channels implement them over real files; each platform holds them
// beside its screen, keys, sound, shell, environment and clock.

#include <span>
#include <string>
#include <string_view>

#include "platform/read_text.h"

class NumberedChannels {
 public:
  virtual ~NumberedChannels() = default;

  // Opens a file for reading on a channel; raises the code of the failure.
  virtual void open_input(const std::string& name, int channel) = 0;
  // Reads lines into `lines` in order, until the data ends or every one of them holds a line.
  // A line ends at a carriage return (with one line feed after it); the data ends at the end
  // of the file or at an end-of-file mark (26); a line feed alone stays in the line. Each line
  // is a view into `text`, which is given the bytes read (its earlier bytes may be written
  // over, so no earlier view into it is kept). `stored` counts the lines stored, so that it
  // still holds them when a read raises its failure. A read after this one goes on after the
  // lines it stored.
  virtual void read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) = 0;
  // Creates or empties a file, or opens a device (PRN, AUX, LPT1-3, COM1-4), for output.
  virtual void open_output(const std::string& name, int channel) = 0;
  // Writes bytes as they are; no line end is added.
  virtual void write_bytes(int channel, std::string_view bytes) = 0;
  // Writes CR LF.
  virtual void write_line_end(int channel) = 0;
  // Closes a channel, completing what was written; no effect on a channel that is not open.
  // An output whose completion failed with something still to complete (a print job that the
  // print system has) stays open on the channel: a close again waits on for it.
  virtual void close(int channel) = 0;
  // Whether a channel is open.
  virtual bool is_open(int channel) = 0;
  // Closes a channel and gives up what it holds: a print job is cancelled. Raises nothing; no
  // effect on a channel that is not open.
  virtual void cancel(int channel) = 0;
  // Closes every channel as cancel does; for the way out of the program.
  virtual void close_all() noexcept = 0;
};

#endif
