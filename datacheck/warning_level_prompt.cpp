#include "datacheck/warning_level_prompt.h"

#include <algorithm>

#include "formdata/text.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/frame.h"

namespace {

constexpr std::size_t entry_limit = 5;

constexpr std::string_view ask_line = "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING.";
constexpr std::string_view default_line = "(PRESSING <ESC> WILL SELECT THE DEFAULT VALUE OF 8.00 HOURS)";
constexpr std::string_view instruction_line_1 = "Press <ESC> to resume data check, any numeric or the decimal ";
constexpr std::string_view instruction_line_2 = "    key to enter the value, <ENTER> to accept the value.      ";

// The entry field: 7 cells in black on white; the cursor stays on its second cell.
void draw_entry_field(Platform& io) {
  io.set_colours(inverse_text);
  io.move_cursor(12, 36);
  io.write_spaces(7);
  io.move_cursor(12, 37);
}

void show_entry_text(const WarningLevelPrompt& prompt, Platform& io) {
  draw_entry_field(io);
  write_at(io, 12, 37, prompt.entry);
}

void write_instructions(Platform& io) {
  write_at(io, 20, 11, instruction_line_1);
  write_at(io, 21, 11, instruction_line_2);
}

void empty_entry(WarningLevelPrompt& prompt, Platform& io) {
  prompt.entry.clear();
  draw_entry_field(io);
  prompt.count = 0;
}

void add_character(WarningLevelPrompt& prompt, Platform& io, char c) {
  prompt.entry += c;
  // A sixth character pushes out the first.
  if (prompt.entry.size() > entry_limit) prompt.entry.erase(0, prompt.entry.size() - entry_limit);
  prompt.count = std::min(prompt.count + 1, static_cast<int>(entry_limit));
  show_entry_text(prompt, io);
}

void show_error_screen(WarningLevelPrompt& prompt, Platform& io, const std::string& options) {
  draw_entry_field(io);
  io.set_colours(emphasis);
  write_at(io, 14, 11, "                          ERROR                              ");
  io.set_colours(ordinary_text);
  clear_frame_row(io, 15);
  write_at(io, 15, 21, "THE HOUR VALUE CANNOT EXCEED 24 HOURS ");
  clear_frame_row(io, 16);
  write_at(io, 17, 11, default_line);
  beep(io, options);
  prompt.state = PromptState::error;
  empty_entry(prompt, io);
}

void show_confirm_value_screen(WarningLevelPrompt& prompt, Platform& io) {
  draw_entry_field(io);
  write_at(io, 12, 37, hours_pattern(prompt.proposed));
  io.set_colours(ordinary_text);
  clear_frame_row(io, 10);
  write_at(io, 10, 12, "THE HOUR VALUE THAT WILL TRIGGER A WARNING WILL BE SET TO");
  write_at(io, 14, 11, "                          HOURS                             ");
  clear_frame_row(io, 15);
  clear_frame_row(io, 16);
  write_at(io, 16, 11, default_line);
  io.move_cursor(17, 11);
  io.write_spaces(60);
  clear_frame_row(io, 20);
  write_at(io, 21, 6, "           Press <ENTER> to accept, any other key to change.        ");
  prompt.state = PromptState::confirm_value;
}

void show_confirm_default_screen(WarningLevelPrompt& prompt, Platform& io) {
  io.set_colours(ordinary_text);
  clear_frame_row(io, 10);
  write_at(io, 12, 20, "THE DEFAULT VALUE 8.00 HOURS WILL BE USED.        ");
  for (int row : {14, 15, 16, 17, 20, 21}) clear_frame_row(io, row);
  write_at(io, 20, 13, "    Press <ESC> to select default value and continue");
  write_at(io, 21, 13, "          data check, any other key to change.");
  prompt.state = PromptState::confirm_default;
}

// Leaves a confirm screen for a new entry.
void back_from_confirm(WarningLevelPrompt& prompt, Platform& io) {
  prompt.entry.clear();
  io.set_colours(ordinary_text);
  clear_frame_row(io, 10);
  write_at(io, 10, 16, ask_line);
  clear_frame_row(io, 12);
  write_at(io, 14, 11, default_line);
  clear_frame_row(io, 15);
  clear_frame_row(io, 16);
  write_instructions(io);
  draw_entry_field(io);
  prompt.count = 0;
  prompt.state = PromptState::entry;
}

// Leaves the error screen for a new entry; the entry text is already empty.
void back_from_error(WarningLevelPrompt& prompt, Platform& io) {
  io.set_colours(ordinary_text);
  for (int row : {10, 12, 15, 16, 17}) clear_frame_row(io, row);
  write_at(io, 10, 16, ask_line);
  write_at(io, 14, 11, default_line);
  draw_entry_field(io);
  prompt.state = PromptState::entry;
}

void handle_entry_key(WarningLevelPrompt& prompt, Platform& io, const std::string& options, std::string_view key) {
  if (key == key::enter) {
    // An empty entry or a lone point proposes 0.
    prompt.proposed = text_to_fixed(prompt.entry);
    if (prompt.proposed > highest_warning_level)
      show_error_screen(prompt, io, options);
    else
      show_confirm_value_screen(prompt, io);
  } else if (key == key::esc) {
    prompt.proposed = default_warning_level;
    show_confirm_default_screen(prompt, io);
  } else if (key == key::backspace) {
    prompt.count = std::max(prompt.count - 1, 0);
    prompt.entry.resize(static_cast<std::size_t>(prompt.count));
    show_entry_text(prompt, io);
  } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    add_character(prompt, io, key[0]);
  } else if (key == "." && prompt.entry.find('.') == std::string::npos) {
    add_character(prompt, io, '.');
  } else {
    beep(io, options);
  }
}

}  // namespace

void show_warning_level_prompt(WarningLevelPrompt& prompt, Platform& io) {
  prompt.state = PromptState::entry;
  draw_frame(io);
  write_at(io, 10, 16, ask_line);
  write_at(io, 14, 11, default_line);
  clear_frame_row(io, 15);
  clear_frame_row(io, 16);
  write_instructions(io);
  empty_entry(prompt, io);
}

bool handle_warning_level_key(WarningLevelPrompt& prompt, Platform& io, const std::string& options,
                              std::string_view key) {
  switch (prompt.state) {
    case PromptState::confirm_value:
      if (key == key::enter) return true;
      back_from_confirm(prompt, io);
      break;
    case PromptState::confirm_default:
      if (key == key::esc) return true;
      back_from_confirm(prompt, io);
      break;
    case PromptState::error:
      back_from_error(prompt, io);
      break;
    case PromptState::entry:
      break;
  }
  handle_entry_key(prompt, io, options, key);
  return false;
}

Fixed ask_warning_level(Platform& io, const std::string& options) {
  WarningLevelPrompt prompt;
  show_warning_level_prompt(prompt, io);
  for (;;) {
    std::string key = io.wait_key();
    // A function or cursor key is one key here: the NUL and its scan code together.
    if (key == std::string_view("\0", 1)) key += io.wait_key();
    if (handle_warning_level_key(prompt, io, options, key)) return prompt.proposed;
  }
}
