#include "screens/frame.h"

#include "platform/platform.h"
#include "screens/run_state.h"

namespace {

constexpr char double_top_left = '\xC9', double_top_right = '\xBB', double_horizontal = '\xCD';
constexpr char double_vertical = '\xBA', double_bottom_left = '\xC8', double_bottom_right = '\xBC';
constexpr char single_top_left = '\xDA', single_top_right = '\xBF', single_horizontal = '\xC4';
constexpr char single_vertical = '\xB3', single_bottom_left = '\xC0', single_bottom_right = '\xD9';
constexpr char light_shade = '\xB0', medium_shade = '\xB1', dark_shade = '\xB2';

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

std::string frame_row(int row) {
  switch (row) {
    case 1: return double_top_left + repeat(double_horizontal, 78) + double_top_right;
    case 2: return double_vertical + repeat(light_shade, 3) + repeat(' ', 22) + repeat(light_shade, 53) + double_vertical;
    case 3: return std::string{double_vertical, light_shade, ' ', single_top_left} + repeat(single_horizontal, 72) +
                   std::string{single_top_right, ' ', light_shade, double_vertical};
    case 22: return std::string{double_vertical, light_shade, ' ', single_bottom_left} + repeat(single_horizontal, 72) +
                    std::string{single_bottom_right, ' ', light_shade, double_vertical};
    case 23: return double_vertical + repeat(light_shade, 78) + double_vertical;
    case 24: return double_bottom_left + repeat(double_horizontal, 78) + double_bottom_right;
    default: return std::string{double_vertical, light_shade, ' ', single_vertical} + repeat(' ', 72) +
                    std::string{single_vertical, ' ', light_shade, double_vertical};
  }
}

std::string box_row(int row) {
  switch (row) {
    case 6:
    case 19: return repeat(medium_shade, 76);
    case 7:
    case 18: return medium_shade + repeat(dark_shade, 74) + medium_shade;
    default: return std::string{medium_shade, dark_shade} + repeat(' ', 72) + std::string{dark_shade, medium_shade};
  }
}

constexpr int short_tone_ticks = 2;
constexpr int error_tone_ticks = 6;
constexpr int tone_frequency = 196;

}  // namespace

void draw_frame(Platform& io) {
  io.set_colours(ordinary_text);
  write_at(io, 1, 1, frame_row(1));
  write_at(io, 2, 1, frame_row(2));
  io.move_cursor(2, 5);
  io.set_colours(emphasis);
  io.write_text(" < BXQ FORM PACKAGE > ");
  io.set_colours(ordinary_text);
  for (int row = 3; row <= 24; ++row) write_at(io, row, 1, frame_row(row));
}

void draw_box(Platform& io) {
  for (int row = 6; row <= 19; ++row) write_at(io, row, 3, box_row(row));
}

void beep(Platform& io, const std::string& options) {
  if (options != nobeep_option) io.tone(tone_frequency, short_tone_ticks);
}

void error_tone(Platform& io, const std::string& options) {
  if (options != nobeep_option) io.tone(tone_frequency, error_tone_ticks);
}

void clear_frame_row(Platform& io, int row) {
  io.move_cursor(row, 6);
  io.write_spaces(70);
}

void write_at(Platform& io, int row, int col, std::string_view text) {
  io.move_cursor(row, col);
  io.write_text(text);
}

void write_line_at(Platform& io, int row, int col, std::string_view text) {
  write_at(io, row, col, text);
  io.end_line();
}
