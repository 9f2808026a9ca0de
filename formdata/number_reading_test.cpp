// The number readings against references of their own over a large sample of texts: the
// floating-point reading against the C library's correctly rounded conversion of the same
// digits (bit for bit; the library is the reference because it rounds every input exactly),
// the fixed-point store and the sum of two stores against exact decimal arithmetic on the
// digit strings (tests/support/exact_decimal.h).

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
#include "tests/support/exact_decimal.h"

namespace {

using namespace exact_decimal;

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
    // Either side of the short decimals the store reads in one quick pass.
    "", ".", "12.", ".25", "99999999999999.9999", "99999999999999.99995", "999999999999999", "1.2.3", "1.5 ",
    " 1.5", "+1.5", "0000000000000.0001", "1.25E", "7&",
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
      {"-0.09280184E97512340666666", "0000.0928018400000000E0097512340666666", 0},
      {"-0.09280184E97512340666666", "0.0928018400000001E97512340666666", std::nullopt},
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
