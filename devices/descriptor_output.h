#ifndef DEVICES_DESCRIPTOR_OUTPUT_H
#define DEVICES_DESCRIPTOR_OUTPUT_H
// An output written on a descriptor that takes bytes as the device can (non-blocking): a file,
// a device node, a serial line or a print command's standard input. No write waits for ever:
// it goes on while the device takes data and fails once it has taken none for the device
// timeout; a reader that went away fails it with EPIPE instead of ending the program; and a
// request to end the program (a signal) cuts the wait short with ProgramEnd.

#include <string_view>

#include "files/output_device.h"
#include "platform/descriptor.h"
#include "platform/os_error.h"

class DescriptorOutput : public OutputDevice {
 public:
  void write(std::string_view bytes) final;

 protected:
  // `timeout`: the device timeout, in seconds.
  explicit DescriptorOutput(double timeout) : timeout_(timeout) {}
  // Raises the failure of a reader that has ended and takes nothing more (a print command);
  // nothing while it is there.
  virtual void check_reader() {}
  // A descriptor that a wait for the device watches beside it, -1 for none, and what is done
  // when data comes on it: a print command's error output, taken as it comes.
  virtual int watched_beside() const { return -1; }
  virtual void take_watched() {}
  // The code of a write that failed with error number `err` (ETIMEDOUT: the device took
  // nothing for the device timeout).
  virtual int write_failure_code(int err) const;

  Descriptor fd_;
  Access access_ = Access::device;  // which decides the codes of the failures
  double timeout_;
};

#endif
