// The number readings against references of their own over a large sample of texts: the
// floating-point reading against the C library's correctly rounded conversion of the same
// digits (bit for bit; the library is the reference because it rounds every input exactly),
// the fixed-point store and the sum of two stores against exact decimal arithmetic on the
// digit strings.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "platform/failure.h"

namespace {

using wide = __int128;

bool digit(char c) { return c >= '0' && c <= '9'; }

// What a text holds as a number, read independently of the code under test.
struct Written {
  bool radix = false;
  int base = 10;
  std::string radix_digits;
  bool negative = false;
  std::string whole, fraction;  // the decimal digits before and after the point
  std::string exponent = "0";   // the exponent as written, with its sign
};

Written written(std::string_view t) {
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
double reference_double(const Written& w) {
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
long long exponent_value(const std::string& e) {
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

std::string without_leading_zeros(std::string s) {
  std::size_t i = s.find_first_not_of('0');
  return i == std::string::npos ? std::string() : s.substr(i);
}

// The value times 10,000 as an exact decimal; nothing when the exponent is out of the reach
// of this reference (far beyond any fixed-point value either way).
std::optional<Exact> scaled(const Written& w) {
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
int compare_magnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

Exact exact_sum(Exact a, Exact b) {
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
std::optional<std::int64_t> rounded(const Exact& x) {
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

// The stored count, or nothing for the numeric overflow.
template <class Store>
std::optional<std::int64_t> stored_or_overflow(Store store) {
  try {
    return store().ten_thousandths;
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, failure_code::overflow);
    return std::nullopt;
  }
}

// Texts as fields hold them, and as hostile ones do: runs of zeros and nines next to halves,
// long digit strings, exponents of every size, both exponent letters, radix forms and junk.
std::string random_text(std::mt19937_64& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto digits = [&](int most) {
    std::string s;
    int n = pick(most + 1);
    int style = pick(4);
    for (int i = 0; i < n; ++i) s += style == 0 ? "09"[pick(2)] : style == 1 ? "0459"[pick(4)] : "0123456789"[pick(10)];
    return s;
  };
  std::string t;
  t += std::string(static_cast<std::size_t>(pick(3) == 0 ? pick(3) : 0), " \t\n"[pick(3)]);
  if (pick(12) == 0) {
    t += "&";
    t += std::string("HhOoQqBb1")[static_cast<std::size_t>(pick(9))];
    for (int i = pick(24); i > 0; --i) t += "0123456789ABCDEFabcdefG"[pick(23)];
    return t;
  }
  if (pick(3) == 0) t += "+-"[pick(2)];
  t += digits(pick(4) == 0 ? 40 : 8);
  if (pick(3) != 0) t += "." + digits(pick(4) == 0 ? 40 : 8);
  if (pick(4) == 0) {
    t += "EeDd"[pick(4)];
    if (pick(2) == 0) t += "+-"[pick(2)];
    t += pick(8) == 0 ? std::to_string(rng() % 2000) : std::to_string(pick(30));
  }
  if (pick(4) == 0) t += std::string(" x.,$E-9")[static_cast<std::size_t>(pick(8))];
  if (pick(6) == 0) t += digits(6);
  return t;
}

const std::vector<std::string> edge_texts = {
    "0.00015", "2.00005", "-2.00005", "0.000049999999999999999999", "0.00005000000000000000000001",
    "922337203685477.5807", "922337203685477.58075", "922337203685477.5808", "-922337203685477.5808",
    "-922337203685477.58085", "922337203685477.58074999", "1E308", "-1E308", "1D400", "1E-400", "4.9E-324",
    "2.4703282292062327E-324", "2.4703282292062328E-324", "1.7976931348623158E308", "1.7976931348623159E308",
    "9007199254740993", "9007199254740992.5", "&HFFFFFFFFFFFFFFFF", "&H7FFFFFFFFFFFF", "&O7777777777777777777777",
    "&B" + std::string(70, '1'), std::string(400, '9'), "0." + std::string(400, '0') + "5E404",
    std::string(800, '1') + "5E-800", "9.3E14", "1E00000000000000000000000000000001", "1E99999999999999999999",
    "-0", "-0.00004", ".00005", "1.2345E2", "00000000000000000000000012.5",
};

}  // namespace

TEST(NumberReading, FloatingPointReadingMatchesTheLibraryBitForBit) {
  std::mt19937_64 rng(16);
  std::vector<std::string> texts = edge_texts;
  for (int i = 0; i < 200000; ++i) texts.push_back(random_text(rng));
  int mismatches = 0;
  for (const std::string& t : texts) {
    Written w = written(t);
    if (w.radix && w.radix_digits.size() > 13) continue;  // beyond 53 bits each digit rounds the library's way
    double expected = reference_double(w);
    double got = text_to_number(t);
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected) && ++mismatches < 10)
      ADD_FAILURE() << "[" << t << "] gives " << got << ", the library " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberReading, StoreAndSumAreTheExactDecimalRoundedOnce) {
  std::mt19937_64 rng(2);
  std::vector<std::string> texts = edge_texts;
  for (int i = 0; i < 200000; ++i) texts.push_back(random_text(rng));
  int mismatches = 0;
  std::optional<Exact> previous;
  std::string previous_text;
  for (const std::string& t : texts) {
    std::optional<Exact> x = scaled(written(t));
    if (x) {
      std::optional<std::int64_t> expected = rounded(*x);
      std::optional<std::int64_t> got = stored_or_overflow([&] { return text_to_fixed(t); });
      if (got != expected && ++mismatches < 10)
        ADD_FAILURE() << "[" << t << "] stores as " << (got ? std::to_string(*got) : "overflow") << ", exactly "
                      << (expected ? std::to_string(*expected) : "overflow");
      if (previous) {
        std::optional<std::int64_t> sum_expected = rounded(exact_sum(*x, *previous));
        std::optional<std::int64_t> sum = stored_or_overflow([&] { return text_sum_to_fixed(t, previous_text); });
        if (sum != sum_expected && ++mismatches < 10)
          ADD_FAILURE() << "[" << t << "] + [" << previous_text << "] stores as "
                        << (sum ? std::to_string(*sum) : "overflow") << ", exactly "
                        << (sum_expected ? std::to_string(*sum_expected) : "overflow");
      }
    }
    previous = x;
    previous_text = t;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberReading, SumsThatCancelOrTipAHalf) {
  struct Case {
    std::string a, b;
    std::optional<std::int64_t> stored;
  } cases[] = {
      {"1.5", "1.75", 32500},
      {"0.00002", "0.00003", 1},
      {"0.00005", "-0.000000000000000000001", 0},
      {"0.00005", "0.000000000000000000001", 1},
      {"-0.00005", "0.000000000000000000001", 0},
      {"0.00005", "-1E-999999", 0},
      {"1E30", "-1E30", 0},
      {"1E999999", "-1E999999", 0},
      {"1E999999", "-1E999998", std::nullopt},
      {"1" + std::string(40, '0') + ".5", "-1E40", 5000},
      {"1E40", "-" + std::string(40, '9') + ".99995", 1},
      {"922337203685477", "0.5807", INT64_MAX},
      {"922337203685477", "0.5808", std::nullopt},
      {"-922337203685477", "-0.5808", INT64_MIN},
      {"1E308", "1E308", std::nullopt},
      {"&H10", "-16", 0},
      {"&HFFFFFFFFFFFFFFFF", "-1", std::nullopt},
      {"", "2.5", 25000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.a + "] + [" + c.b + "]");
    EXPECT_EQ(stored_or_overflow([&] { return text_sum_to_fixed(c.a, c.b); }), c.stored);
    EXPECT_EQ(stored_or_overflow([&] { return text_sum_to_fixed(c.b, c.a); }), c.stored);
  }
}
