#ifndef PLATFORM_DEVICE_WAIT_H
#define PLATFORM_DEVICE_WAIT_H
// The waits for a device: a printer that takes no data, a print command or a print job being
// finished, a serial line draining. The platform that owns the keyboard sets a hook, whose
// descriptors each wait watches beside the device's and which acts on what arrives on them
// or falls due, so that keys typed meanwhile are read as they come and a continue after a
// stop is followed at once; the hook is told, too, when work begins that a device may hold. A wait ends as it would without the hook: when the device is
// ready, when its own time is up, or when a signal cuts it short. A program that sets no hook
// (bxq-check, bxq-print) waits on the device alone.

#include <cstddef>
#include <poll.h>
#include <span>

// The most descriptors a hook watches.
constexpr std::size_t wait_hook_room = 2;

class WaitHook {
 public:
  virtual ~WaitHook() = default;
  // Puts the descriptors to watch during the wait into `fds`; returns how many.
  virtual std::size_t watched(std::span<pollfd, wait_hook_room> fds) = 0;
  // Milliseconds until the hook must act even when nothing arrives; -1 for no limit.
  virtual int due_ms() = 0;
  // Acts on what has arrived or fallen due. Raises nothing: what it reads is kept for later.
  virtual void on_wait() noexcept = 0;
  // Before an operation that a device may hold (a channel's open for output, a write, a
  // close): what the screen says by then ("WAITING TO PRINT") is shown, as the PC's would be.
  virtual void before_device_work() = 0;
};

// The hook of every device wait from now on; nullptr for none.
void set_wait_hook(WaitHook* hook) noexcept;

// Tells the hook that an operation a device may hold begins.
void begin_device_work();

// Waits as poll(2) does on a device's `fds` for up to `timeout_ms` (-1: no limit), the hook
// acting meanwhile: the number of `fds` with events, 0 when the time is up, or -1 with
// errno (EINTR when a signal cut the wait short).
int poll_device(std::span<pollfd> fds, int timeout_ms);

// Waits `ms` milliseconds, the hook acting meanwhile; a signal cuts the wait short.
void pause_device(int ms);

#endif
