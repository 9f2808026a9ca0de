#ifndef TERMINAL_TERMINAL_SPEAKER_H
#define TERMINAL_TERMINAL_SPEAKER_H
// The PC speaker of a Linux virtual console, which plays a tone at its real frequency.
// Elsewhere (a terminal window, a remote login) there is none, and tones ring the bell.

class ConsoleSpeaker {
 public:
  // Looks at the terminal on `tty_fd`: usable only on a virtual console that lets us sound it.
  explicit ConsoleSpeaker(int tty_fd);
  // Leaves the speaker silent.
  ~ConsoleSpeaker();
  ConsoleSpeaker(const ConsoleSpeaker&) = delete;
  ConsoleSpeaker& operator=(const ConsoleSpeaker&) = delete;

  bool available() const { return fd_ >= 0; }
  // Starts a tone of `frequency` Hz, until `stop`.
  void start(int frequency);
  void stop();

 private:
  int fd_ = -1;
};

// Keeps a tone sounding for the lifetime of the scope, however the scope is left.
class ToneScope {
 public:
  ToneScope(ConsoleSpeaker& speaker, int frequency) : speaker_(speaker) { speaker_.start(frequency); }
  ~ToneScope() { speaker_.stop(); }
  ToneScope(const ToneScope&) = delete;
  ToneScope& operator=(const ToneScope&) = delete;

 private:
  ConsoleSpeaker& speaker_;
};

#endif
