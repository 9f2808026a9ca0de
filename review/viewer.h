#ifndef REVIEW_VIEWER_H
#define REVIEW_VIEWER_H
// The message viewer: the message list seventeen lines at a time, with a position marker,
// scrolled with the cursor and paging keys until Esc.

#include <string>

class Platform;
struct MessageList;

// Shows lines 1 to line_count of the list (short lists padded to a full window) and returns
// on Esc. A key the viewer does not know beeps through the options ("NOBEEP" silences it).
void show_messages(Platform& io, const MessageList& list, int line_count, const std::string& options);

#endif
