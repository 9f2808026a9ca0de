#ifndef PLATFORM_TEXT_COLOURS_H
#define PLATFORM_TEXT_COLOURS_H
// The colours of the PC's text screen: its sixteen colours, of which the first eight are
// backgrounds too, blinking, and the colours that the screens write their text in.

#include <cstdint>

// The colours in the PC's order, their numbers those of the screen.
enum class DosColour : std::uint8_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white,
};

// A foreground on a background as the screen holds them: the foreground 0 to 31, its colour
// with 16 added when it blinks, on a background 0 to 7.
struct TextColours {
  std::uint8_t foreground;
  std::uint8_t background;
  bool operator==(const TextColours&) const = default;
};

// Blinking or not, for the foreground.
enum class Blink { steady, blinking };

// A foreground colour on one of the first eight.
constexpr TextColours text_colours(DosColour foreground, DosColour background, Blink blink = Blink::steady) {
  return {static_cast<std::uint8_t>(static_cast<int>(foreground) + (blink == Blink::blinking ? 16 : 0)),
          static_cast<std::uint8_t>(background)};
}

// Ordinary text: light grey on black (7 on 0).
constexpr TextColours ordinary_text = text_colours(DosColour::light_grey, DosColour::black);
// Emphasis: white on black (15 on 0).
constexpr TextColours emphasis = text_colours(DosColour::white, DosColour::black);
// Blinking headings: white blinking on black (31 on 0).
constexpr TextColours blinking_heading = text_colours(DosColour::white, DosColour::black, Blink::blinking);
// Waiting notes: light grey blinking on black (23 on 0).
constexpr TextColours waiting_note = text_colours(DosColour::light_grey, DosColour::black, Blink::blinking);
// Entry fields and the viewer's position marker: black on light grey (0 on 7).
constexpr TextColours inverse_text = text_colours(DosColour::black, DosColour::light_grey);

#endif
