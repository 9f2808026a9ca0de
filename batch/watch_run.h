#ifndef BATCH_WATCH_RUN_H
#define BATCH_WATCH_RUN_H
// The batch checker's watch: every file is checked, then again each time its save is
// complete, until the user ends it (an ending signal). A file that changed while it was read
// is read again once it is quiet; a file checked and not changed since is not checked again.

#include "files/file_watch.h"

class FileChannels;
class NumberedChannels;
class StandardStreams;
struct BatchOptions;

// The channels a watch reads its files on: regular files alone, by their names as given, so
// that no open can hold the watch (a FIFO would wait for its writer).
FileChannels watch_file_channels();
// Watches the files of `options`, read through `files`, and reports each check; returns 0
// once the user ended the watch, 2 when it could not be set up (the reason on standard error)
// or standard output failed. The caller installs the ending signals' handlers.
int run_watch(NumberedChannels& files, StandardStreams& out, const BatchOptions& options,
              WatchMethod method = WatchMethod::notified);

#endif
