#include "platform/quoted_text.h"

#include <gtest/gtest.h>

TEST(QuotedText, ControlCharactersAndBytesThatAreNotUtf8AreEscapedAndTheRestStands) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"0.6", "0.6"},
      {"C:\\BILLS\\PX.SAV ~/a b (1)", "C:\\BILLS\\PX.SAV ~/a b (1)"},  // printable, backslashes too
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84"},
      {"\x1b[?1049h\x1b=", "\\x1b[?1049h\\x1b="},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
      {"\xc2\x9b" "2J \xc2\x85", "\\xc2\\x9b2J \\xc2\\x85"},  // C1 controls in UTF-8
      {"\xc2\xa0", "\xc2\xa0"},                            // the first character past them
      {"\x9b" "2J", "\\x9b2J"},                            // a lone C1 byte
      {"\xe9t\xc3", "\\xe9t\\xc3"},                        // Latin-1, a cut sequence
      {"\xed\xa0\x80 \xc0\xaf", "\\xed\\xa0\\x80 \\xc0\\xaf"},  // a surrogate, an overlong form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(escaped_controls(c.text), c.quoted);
  }
}
