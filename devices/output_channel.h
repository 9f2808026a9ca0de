#ifndef DEVICES_OUTPUT_CHANNEL_H
#define DEVICES_OUTPUT_CHANNEL_H
// Writing on a channel, each kind of target in its own way: a file is emptied and synced to
// disk at the close; a device path is added to, and a terminal line there drained at the
// close; a print command takes the bytes on its standard input and is waited for at the close;
// a print queue takes them whole at the close, as one job watched until it has been printed.
// No write waits for ever: a device that takes no data for the device timeout fails, and a
// request to end the program (a signal) cuts any wait for a device short with ProgramEnd.

#include <memory>
#include <span>
#include <string_view>

#include "devices/device_command.h"
#include "devices/device_timeout.h"
#include "devices/output_target.h"
#include "devices/path_lookup.h"
#include "devices/queue_output.h"
#include "platform/os_error.h"

struct OutputChannel {
  OutputTarget::Kind kind = OutputTarget::Kind::file;
  // What the path of a file or a device led to, which decides how the close completes it.
  enum class PathEnd { node, regular_file, terminal_line };
  PathEnd path_end = PathEnd::node;
  int fd = -1;                     // a file's or a device's; a print command's standard input
  Access access = Access::create;  // which decides the codes of the failures
  double timeout = default_device_timeout;
  PrintCommand print;          // a print command
  bool command_gone = false;   // it ended before taking every byte, and that was raised
  std::unique_ptr<QueueOutput> queue;  // a print queue's job; no descriptor then
};

// Opens the target for output: creates or empties a file, opens a device path, starts a print
// command (logged in the print log that `environment` names) or opens a print queue through
// `queues` (68 without them: no print system). Raises 70 for the saved form, by any name or
// link, and for a file in `read`, without opening it for writing; never creates a file
// through a link it has not checked, nor a node in the device folder.
OutputChannel open_output_channel(const OutputTarget& target, double timeout, const Environment& environment,
                                  const QueueOpener& queues, std::span<const FileId> read);
// Writes the bytes as they are.
void write_output(OutputChannel& c, std::string_view bytes);
// Completes the output and closes it: a file synced to disk, a terminal line drained, a print
// command waited for, a print queue's job sent and watched until printed. Everything is done
// even when a step fails; the first failure is raised. A queue's job that failed is kept, for
// the next finish to wait on.
void finish_output(OutputChannel& c);
// Closes the output without completing it: a print queue's job is cancelled, a print command
// ended. Raises nothing.
void cancel_output(OutputChannel& c) noexcept;

#endif
