#include "review/viewer_paging.h"

#include <algorithm>

#include "platform/keys.h"

View first_view(int line_count) { return View{std::max(line_count, window_lines)}; }

std::optional<PageTurn> turn_page(const View& view, std::string_view key) {
  View next = view;
  bool beep = false;
  if (key == key::down) {
    // One line on; past the last page it beeps and shows the last page.
    next.direction = Direction::towards_end;
    int one_on = view.top + 1;
    beep = one_on > view.last_top();
    next.top = beep ? view.last_top() : one_on;
  } else if (key == key::up) {
    next.direction = Direction::towards_start;
    int one_back = view.top - 1;
    beep = one_back < 1;
    next.top = beep ? 1 : one_back;
  } else if (key == key::page_down || key == key::enter) {
    // The page after the last line shown; a page that would run past the list is the last
    // page, which beeps only when the list's last line was shown already.
    next.direction = Direction::towards_end;
    int next_page = view.last() + 1;
    if (next_page >= view.last_top()) {
      beep = next_page > view.line_count;
      next.top = view.last_top();
    } else {
      next.top = next_page;
    }
  } else if (key == key::page_up) {
    // A page back; one that would start before the list is the first page, which beeps only
    // when it was shown already.
    next.direction = Direction::towards_start;
    int previous_page = view.top - window_lines;
    if (previous_page <= 0) {
      beep = view.top == 1;
      next.top = 1;
    } else {
      next.top = previous_page;
    }
  } else if (key == key::end) {
    next.direction = Direction::towards_end;
    beep = view.last() >= view.line_count;
    next.top = view.last_top();
  } else if (key == key::home) {
    next.direction = Direction::towards_start;
    beep = view.top == 1;
    next.top = 1;
  } else {
    return std::nullopt;
  }
  return PageTurn{next, beep};
}
