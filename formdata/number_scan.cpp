#include "formdata/number_scan.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_radix_digit(char c, int radix) {
  if (is_digit(c)) return c - '0' < radix;
  char lower = static_cast<char>(c | 0x20);
  return radix == 16 && lower >= 'a' && lower <= 'f';
}

// Exponents are held within this bound, far beyond any power of ten a number can reach and
// far from the limits of the positions computed from them.
constexpr std::int64_t exponent_bound = 1'000'000'000'000'000;

std::string_view digits_from(std::string_view text, std::size_t& p) {
  std::size_t start = p;
  while (p < text.size() && is_digit(text[p])) ++p;
  return text.substr(start, p - start);
}

RadixDigits scan_radix(std::string_view text) {
  // text begins after the ampersand
  if (text.empty()) return {};
  RadixDigits r;
  switch (text[0]) {
    case 'H': case 'h': r.radix = 16; text.remove_prefix(1); break;
    case 'O': case 'o': case 'Q': case 'q': r.radix = 8; text.remove_prefix(1); break;
    case 'B': case 'b': r.radix = 2; text.remove_prefix(1); break;
    default: r.radix = 8; break;
  }
  std::size_t n = 0;
  while (n < text.size() && is_radix_digit(text[n], r.radix)) ++n;
  r.digits = text.substr(0, n);
  return r;
}

}  // namespace

ScannedNumber scan_number(std::string_view text) {
  ScannedNumber out;  // every path returns this one object, built in place
  if (text.empty()) return out;
  std::size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
  if (p < text.size() && text[p] == '&') {
    out.is_radix = true;
    out.radix = scan_radix(text.substr(p + 1));
    return out;
  }

  DecimalDigits& d = out.decimal;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) d.negative = text[p++] == '-';
  d.whole = digits_from(text, p);
  if (p < text.size() && text[p] == '.') {
    ++p;
    d.fraction = digits_from(text, p);
  }
  if (d.whole.empty() && d.fraction.empty()) {
    d.negative = false;  // a sign alone is no number
    return out;
  }

  std::int64_t exponent = 0;
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    std::size_t q = p + 1;
    bool negative = false;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) negative = text[q++] == '-';
    for (char c : digits_from(text, q)) exponent = exponent >= exponent_bound ? exponent : exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
  }

  auto w = static_cast<std::int64_t>(d.whole.size());
  auto index = [](std::size_t i, std::int64_t none) {
    return i == std::string_view::npos ? none : static_cast<std::int64_t>(i);
  };
  std::int64_t first = index(d.whole.find_first_not_of('0'), -1);
  if (first < 0) first = w + index(d.fraction.find_first_not_of('0'), static_cast<std::int64_t>(d.fraction.size()));
  std::int64_t last = index(d.fraction.find_last_not_of('0'), -1);
  last = last >= 0 ? w + last : index(d.whole.find_last_not_of('0'), -1);
  d.first = first;
  d.last = last;
  d.place = static_cast<std::int64_t>(d.whole.size()) - 1 + exponent;
  return out;
}
