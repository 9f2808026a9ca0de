#include "tests/support/number_texts.h"

const std::vector<std::string> edge_number_texts = {
    "0.00015", "2.00005", "-2.00005", "0.000049999999999999999999", "0.00005000000000000000000001",
    "922337203685477.5807", "922337203685477.58075", "922337203685477.5808", "-922337203685477.5808",
    "-922337203685477.58085", "922337203685477.58074999", "1E308", "-1E308", "1D400", "1E-400", "4.9E-324",
    "2.4703282292062327E-324", "2.4703282292062328E-324", "1.7976931348623158E308", "1.7976931348623159E308",
    "9007199254740993", "9007199254740992.5", "&HFFFFFFFFFFFFFFFF", "&H7FFFFFFFFFFFF", "&O7777777777777777777777",
    "&B" + std::string(70, '1'), std::string(400, '9'), "0." + std::string(400, '0') + "5E404",
    std::string(800, '1') + "5E-800", "9.3E14", "1E00000000000000000000000000000001", "1E99999999999999999999",
    "-0", "-0.00004", ".00005", "1.2345E2", "00000000000000000000000012.5",
    "", ".", "12.", ".25", "99999999999999.9999", "99999999999999.99995", "999999999999999", "1.2.3", "1.5 ",
    " 1.5", "+1.5", "0000000000000.0001", "1.25E", "7&",
};

std::string random_number_text(std::mt19937_64& rng) {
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

std::vector<std::string> number_texts(unsigned seed, int count) {
  std::mt19937_64 rng(seed);
  std::vector<std::string> texts = edge_number_texts;
  for (int i = 0; i < count; ++i) texts.push_back(random_number_text(rng));
  return texts;
}
