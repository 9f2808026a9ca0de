#ifndef REVIEW_VIEWER_PAGING_H
#define REVIEW_VIEWER_PAGING_H
// The viewer's paging: where the window over the message list stands after a cursor or paging
// key, and whether the key beeps. Nothing here draws; the viewer shows the view it is given.

#include <optional>
#include <string_view>

// The message lines the window shows at a time.
constexpr int window_lines = 17;

// The cursor and paging keys of the viewer, as the keyboard gives them: a NUL and the scan
// code (beside Esc and Enter of platform/keys.h).
namespace key {
constexpr std::string_view up{"\0H", 2};
constexpr std::string_view down{"\0P", 2};
constexpr std::string_view page_up{"\0I", 2};
constexpr std::string_view page_down{"\0Q", 2};
constexpr std::string_view home{"\0G", 2};
constexpr std::string_view end{"\0O", 2};
}  // namespace key

// Which way the window moved last: towards the start at entry and after Up, PgUp and Home,
// towards the end after Down, PgDn, Enter and End.
enum class Direction { towards_start, towards_end };

// Where the window stands over lines 1 to line_count.
struct View {
  int line_count;  // the list's line count, raised to a full window
  int top = 1;     // the first line shown
  Direction direction = Direction::towards_start;

  // The last line shown.
  int last() const { return top + window_lines - 1; }
  // The first line of the last page, which ends with the list.
  int last_top() const { return line_count - window_lines + 1; }
  bool operator==(const View&) const = default;
};

// The view at entry: a list of line_count lines from its first line.
View first_view(int line_count);

struct PageTurn {
  View view;
  bool beep;
  bool operator==(const PageTurn&) const = default;
};

// The view after a cursor or paging key (Enter pages down as PgDn does), and whether the key
// beeps; none for any other key, Esc included.
std::optional<PageTurn> turn_page(const View& view, std::string_view key);

#endif
