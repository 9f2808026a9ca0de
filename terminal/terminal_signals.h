#ifndef TERMINAL_TERMINAL_SIGNALS_H
#define TERMINAL_TERMINAL_SIGNALS_H
// The program's own signal handlers, installed before the terminal library starts so that it
// installs none of its own. Signals that end a program set the termination flag and wake the
// key wait; a second one, or a crash signal, restores the terminal at once with calls that are
// safe in a handler and ends the program by the signal's default action. A stop gives the
// terminal back as the end does, and a continue takes it again, also with such calls, so
// that they act at once wherever the program is.

#include <signal.h>
#include <string>
#include <termios.h>

// Installs the handlers; SIGPIPE is ignored, so a write to a closed pipe fails with EPIPE.
// An ending signal, or SIGTSTP, that the program was started with ignored stays ignored. A crash or a
// second ending signal also kills the print commands that run.
void install_signal_handlers();
// Readable after a handled signal has arrived; watched beside the keyboard.
int signal_wakeup_fd();
// Empties the wakeup descriptor.
void clear_signal_wakeups();
// Whether the window size changed since the last call.
bool take_resize();

// What a crash restores: the terminal's modes as found and the bytes that reset the screen.
// A stop (SIGTSTP) hands the same back before the program stops, while it is armed.
void arm_crash_restore(int tty_fd, const termios& modes, const std::string& reset);
// No restore while another program owns the terminal or after it has been given back.
void disarm_crash_restore();
// What a continue (SIGCONT) in the foreground sets again while the restore is armed: the
// program's own modes, and the bytes that take its screen and modes (keypad, pastes) again.
// Set before the restore is first armed.
void set_resume_modes(const termios& modes, const std::string& resume);
// Whether the program was continued in the foreground since the last call: its screen must
// be drawn whole again, and what the keyboard held before the stop is stale.
bool take_resume();
// The console whose speaker a crash switches off; -1 for none.
void set_crash_speaker(int fd);

// While a child program owns the terminal, a Ctrl-C or Ctrl-\ typed there is the child's:
// SIGINT and SIGQUIT are ignored here for the lifetime of the scope.
class ChildSignalScope {
 public:
  ChildSignalScope();
  ~ChildSignalScope();
  ChildSignalScope(const ChildSignalScope&) = delete;
  ChildSignalScope& operator=(const ChildSignalScope&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

#endif
