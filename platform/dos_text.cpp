#include "platform/dos_text.h"

std::string left_trim(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(text.substr(i));
}

std::string right_trim(std::string_view text) {
  std::size_t i = text.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(text.substr(0, i + 1));
}

char to_upper_cp437(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  switch (b) {
    case 132: return static_cast<char>(142);
    case 148: return static_cast<char>(153);
    case 129: return static_cast<char>(154);
    case 130: return static_cast<char>(144);
    case 164: return static_cast<char>(165);
    case 134: return static_cast<char>(143);
    case 135: return static_cast<char>(128);
    default: return c;
  }
}

std::string to_upper_cp437(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_upper_cp437(c);
  return out;
}
