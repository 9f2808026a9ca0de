#ifndef TESTS_SUPPORT_EXACT_DECIMAL_H
#define TESTS_SUPPORT_EXACT_DECIMAL_H
// References for the number readings, written apart from the code they judge: what a text
// holds as a number, the C library's correctly rounded conversion of those digits, and exact
// decimal arithmetic on digit strings for the fixed-point store and the sum of two stores.

#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace exact_decimal {

using wide = __int128;

inline bool digit(char c) { return c >= '0' && c <= '9'; }

// What a text holds as a number, read independently of the code under test.
struct Written {
  bool radix = false;
  int base = 10;
  std::string radix_digits;
  bool negative = false;
  std::string whole, fraction;  // the decimal digits before and after the point
  std::string exponent = "0";   // the exponent as written, with its sign
};

inline Written written(std::string_view t) {
  std::size_t p = t.find_first_not_of(" \t\n");
  Written w;
  if (p == std::string_view::npos) return w;
  if (t[p] == '&') {
    w.radix = true;
    ++p;
    char k = p < t.size() ? static_cast<char>(t[p] & ~0x20) : 0;
    w.base = k == 'H' ? 16 : k == 'B' ? 2 : 8;
    if (k == 'H' || k == 'O' || k == 'Q' || k == 'B') ++p;
    const std::string_view valid = std::string_view("0123456789ABCDEFabcdef").substr(0, w.base == 16 ? 22 : w.base);
    while (p < t.size() && valid.find(t[p]) != std::string_view::npos) w.radix_digits += t[p++];
    return w;
  }
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) w.negative = t[p++] == '-';
  while (p < t.size() && digit(t[p])) w.whole += t[p++];
  if (p < t.size() && t[p] == '.')
    for (++p; p < t.size() && digit(t[p]);) w.fraction += t[p++];
  if (w.whole.empty() && w.fraction.empty()) return Written{};
  if (p < t.size() && std::string_view("EeDd").find(t[p]) != std::string_view::npos) {
    std::size_t q = p + 1;
    std::string e;
    if (q < t.size() && (t[q] == '+' || t[q] == '-')) e += t[q++];
    std::size_t start = q;
    while (q < t.size() && digit(t[q])) e += t[q++];
    if (q > start) w.exponent = e;
  }
  return w;
}

// The C library's conversion, in the C locale whatever the process's locale is.
inline double reference_double(const Written& w) {
  if (w.radix) {
    double v = 0;
    for (char c : w.radix_digits) v = v * w.base + (digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    return v;
  }
  if (w.whole.empty() && w.fraction.empty()) return 0;
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  std::string text = (w.negative ? "-" : "") + w.whole + "." + w.fraction + "e" + w.exponent;
  return strtod_l(text.c_str(), nullptr, c_locale);
}

// An exponent as written, held within a bound that no reading can tell from infinity.
inline long long exponent_value(const std::string& e) {
  long long v = 0;
  for (char c : e)
    if (digit(c)) v = v > 1000000000 ? v : v * 10 + (c - '0');
  return e[0] == '-' ? -v : v;
}

// A signed decimal as a digit string and a count of its decimals.
struct Exact {
  bool negative = false;
  std::string digits;  // no leading zeros; "" for zero
  long long decimals = 0;
};

inline std::string without_leading_zeros(std::string s) {
  std::size_t i = s.find_first_not_of('0');
  return i == std::string::npos ? std::string() : s.substr(i);
}

// The value times 10,000 as an exact decimal; nothing when the exponent is out of the reach
// of this reference (far beyond any fixed-point value either way).
inline std::optional<Exact> scaled(const Written& w) {
  Exact x;
  if (w.radix) {
    x.digits = "0";
    for (char c : w.radix_digits) {
      int d = digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      // digits times the base plus d, on the decimal string
      int carry = d;
      for (std::size_t i = x.digits.size(); i-- > 0;) {
        int v = (x.digits[i] - '0') * w.base + carry;
        x.digits[i] = static_cast<char>('0' + v % 10);
        carry = v / 10;
      }
      while (carry) {
        x.digits.insert(x.digits.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
      }
      if (x.digits.size() > 200) return std::nullopt;
    }
    x.digits = without_leading_zeros(x.digits + "0000");
    return x;
  }
  long long e = exponent_value(w.exponent) + 4 - static_cast<long long>(w.fraction.size());
  if (e > 400 || e < -400) return std::nullopt;
  x.negative = w.negative;
  x.digits = w.whole + w.fraction;
  if (e >= 0)
    x.digits += std::string(static_cast<std::size_t>(e), '0');
  else
    x.decimals = -e;
  x.digits = without_leading_zeros(x.digits);
  return x;
}

// |a| compared with |b| at the same count of decimals.
inline int compare_magnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

inline Exact exact_sum(Exact a, Exact b) {
  long long decimals = std::max(a.decimals, b.decimals);
  for (Exact* x : {&a, &b}) {
    if (!x->digits.empty()) x->digits += std::string(static_cast<std::size_t>(decimals - x->decimals), '0');
    x->decimals = decimals;
  }
  Exact r;
  r.decimals = decimals;
  bool subtract = a.negative != b.negative;
  if (subtract && compare_magnitudes(a.digits, b.digits) < 0) std::swap(a, b);
  r.negative = a.negative;
  std::string x = a.digits, y = b.digits;
  y.insert(0, x.size() > y.size() ? x.size() - y.size() : 0, '0');
  x.insert(0, y.size() > x.size() ? y.size() - x.size() : 0, '0');
  int carry = 0;
  std::string out(x.size(), '0');
  for (std::size_t i = x.size(); i-- > 0;) {
    int v = subtract ? (x[i] - '0') - (y[i] - '0') - carry : (x[i] - '0') + (y[i] - '0') + carry;
    carry = subtract ? v < 0 : v >= 10;
    out[i] = static_cast<char>('0' + (v + 10) % 10);
  }
  if (carry) out.insert(out.begin(), '1');
  r.digits = without_leading_zeros(out);
  return r;
}

// Rounded half away from zero to a whole count; nothing when it does not fit 64 bits.
inline std::optional<std::int64_t> rounded(const Exact& x) {
  std::string digits = x.digits;
  if (static_cast<long long>(digits.size()) <= x.decimals) digits.insert(0, static_cast<std::size_t>(x.decimals) - digits.size() + 1, '0');
  std::string whole_part = without_leading_zeros(digits.substr(0, digits.size() - static_cast<std::size_t>(x.decimals)));
  bool up = x.decimals > 0 && digits[digits.size() - static_cast<std::size_t>(x.decimals)] >= '5';
  if (whole_part.size() > 19) return std::nullopt;
  wide m = 0;
  for (char c : whole_part) m = m * 10 + (c - '0');
  m += up;
  wide v = x.negative ? -m : m;
  if (v > INT64_MAX || v < INT64_MIN) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

}  // namespace exact_decimal

#endif
