#include "batch/json_report.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "formdata/message_list.h"
#include "platform/failure.h"
#include "tests/support/fixed_of.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string header_json =
    "{\"id\":\"header.line-numbers\",\"severity\":\"NOTE\",\"fields\":[],\"field_names\":[],\"lines\":["
    "\"NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW\","
    "\"      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE\","
    "\"      ACTUAL BXQ OR BXQ CONTINUATION FORM\"]}";

const std::string file_name = "PX.SAV";

// Messages that the report gives as the rules record them, with shorter texts.
constexpr std::array messages{
    MessageEntry{"grid.negative", recorded::grid_hour_cell,
                 "ERROR: THE HOURS ({cell}) IN THE PRE-TRIAL HEARING\n"
                 "       COLUMN FOR THE SERVICE DATE 3/15/92 ON\n"
                 "       ARE LESS THAN 0.0"},
    MessageEntry{"docket.standing-warning", recorded::nothing, "WARNING: EVEN THOUGH"},
    MessageEntry{"hour-blocks.total-a-negative", recorded::fields_by_form({311}, {803}, "TOTAL A hours block"),
                 "ERROR: THE HOURS (-1) IN THE "},
    MessageEntry{"grid.date-month", recorded::grid_date, "ERROR: THE MONTH (13)"},
    MessageEntry{"grid.non-numeric", recorded::grid_hour_cell, "ERROR: X"},
    MessageEntry{"grid.sum-not-equal", recorded::grid_all_cells, "ERROR: ONE\n       TWO\n       THREE"},
    MessageEntry{"grid.wait-over-1", recorded::grid_columns({8}, "waiting cell"), "ERROR: ONE\n       TWO"},
    MessageEntry{"jury.invalid", recorded::fields({12}, "jury code"), "ERROR: JURY CODE"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

// The writer's text of bytes, and of a file's report, by themselves.
std::string json_string(std::string_view bytes) {
  std::string out;
  append_json_string(out, bytes);
  return out;
}
std::string json_file_report(const FileReport& report, Fixed warning_level) {
  std::string out;
  append_json_file_report(out, report, warning_level);
  return out;
}

FileReport report_of(const MessageList& list, CheckOutcome outcome, int last_line, std::string problem = "",
                     std::optional<FormKind> kind = FormKind::main_form) {
  return FileReport{file_name, outcome, list, last_line, 0, std::move(problem), kind};
}

}  // namespace

TEST(JsonString, Utf8StandsOtherBytesAreCodePage437ControlsAreEscaped) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string json;
  } cases[] = {
      {"plain text", "ERROR: THE HOURS (1.1)", "\"ERROR: THE HOURS (1.1)\""},
      {"quote and backslash", "\"J\" A\\B", "\"\\\"J\\\" A\\\\B\""},
      {"short escapes", "a\nb\rc\td\be\ff", "\"a\\nb\\rc\\td\\be\\ff\""},
      {"other controls, NUL and DEL", std::string("\x01\x1f", 2) + std::string(1, '\0') + "\x7f",
       "\"\\u0001\\u001f\\u0000\\u007f\""},
      {"two-byte UTF-8", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"three-byte UTF-8", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {"a control of the C1 range in UTF-8", "\xc2\x85", "\"\\u0085\""},
      {"code page 437 letters", "M\x81LLER \x84", "\"M\xc3\xbcLLER \xc3\xa4\""},
      {"byte 255 is a no-break space", "\xff", "\"\xc2\xa0\""},
      {"a lead byte at the end", "A\xc3", "\"A\xe2\x94\x9c\""},
      {"a lead byte before ASCII", "\xc3" "A", "\"\xe2\x94\x9c" "A\""},
      {"an overlong form", "\xc0\xaf", "\"\xe2\x94\x94\xc2\xbb\""},
      {"a surrogate", "\xed\xa0\x80", "\"\xcf\x86\xc3\xa1\xc3\x87\""},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\"\xe2\x8c\xa0\xc3\x89\xc3\x87\xc3\x87\""},
      {"empty", "", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(json_string(c.bytes), c.json);
  }
}

// Reads each line "HEX<TAB>JSON" of a file: the JSON must be a string that reads as the bytes of
// HEX do, well-formed UTF-8 as it is and every other byte as code page 437, with no raw DEL or
// C1 control in it (nor, as the reader checks itself, a raw C0 control). Prints what differs.
constexpr const char* python_reader = R"(
import codecs, json, sys
codecs.register_error('cp437_byte', lambda e: (e.object[e.start:e.start + 1].decode('cp437'), e.start + 1))
bad = 0
for line in open(sys.argv[1], 'rb').read().split(b'\n')[:-1]:
    hex_bytes, written = line.split(b'\t', 1)
    expected = bytes.fromhex(hex_bytes.decode()).decode('utf-8', 'cp437_byte')
    text = written.decode('utf-8')
    try:
        read = json.loads(text)
    except ValueError as e:
        read = 'not JSON: %s' % e
    raw = [c for c in text if c == '\x7f' or '\x80' <= c <= '\x9f']
    if read != expected or raw:
        bad += 1
        if bad <= 10:
            print(hex_bytes.decode(), ascii(text), 'reads as', ascii(read), 'not', ascii(expected))
sys.exit(1 if bad else 0)
)";

// Hostile texts through the writer, then through a JSON reader of another make (Python's): each
// reads back as its bytes were meant. Every byte alone, every lead byte before the bytes that
// could follow it, and random strings spliced from pieces where escaping goes wrong.
TEST(JsonString, AnotherReaderReadsHostileTextsAsTheirBytes) {
  std::vector<std::string> texts;
  for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
  for (int lead = 0xC0; lead < 0x100; ++lead)
    for (int next : {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF})
      texts.push_back({static_cast<char>(lead), static_cast<char>(next)});
  const std::vector<std::string> pieces = {
      "\"", "\\", "\\u0041", "/", "\x7f", "\x1b[2J", std::string(1, '\0'), "\t", "\r\n", "\x85", "\xc2\x85",
      "\xc2\x9f", "\xc2\xa0", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xed\xa0\x80", "\xed\x9f\xbf", "\xef\xbf\xbf",
      "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xe0\xa0\x80", "\xf0\x80\x80\x80",
      "\xf8\x88\x80\x80\x80", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\x80", "\xbf", "A", " ", "\xff", "\xfe"};
  std::mt19937_64 rng(437);
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    for (int n = static_cast<int>(rng() % 8); n > 0; --n) {
      if (rng() % 4 == 0)
        t += static_cast<char>(rng() % 256);
      else
        t += pieces[rng() % pieces.size()];
    }
    texts.push_back(t);
  }
  std::string lines;
  for (const std::string& t : texts) {
    static constexpr char hex[] = "0123456789abcdef";
    for (unsigned char c : t) lines += {hex[c >> 4], hex[c & 15]};
    lines += '\t' + json_string(t) + '\n';
  }
  TempDir dir;
  dir.write("strings.txt", lines);
  dir.write("read.py", python_reader);
  int status = std::system("python3 read.py strings.txt > read.out 2>&1");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.read("read.out");
  EXPECT_EQ(dir.read("read.out"), "");
}

TEST(JsonFileReport, ACheckedFileGivesEveryMessageWithItsOrigin) {
  auto list = std::make_unique<MessageList>();
  start_message_list(*list);
  append_message(*list, message("grid.negative"), FoundFields{{26}, 1}, {{"cell", "-1"}});
  append_message(*list, message("docket.standing-warning"));
  EXPECT_EQ(json_file_report(report_of(*list, CheckOutcome::checked, last_line_to_show(*list)), fixed_of(8.5)),
            "{\"file\":\"PX.SAV\",\"form\":\"main\",\"warning_level\":8.5,\"status\":\"checked\","
            "\"counts\":{\"ERROR\":1,\"WARNING\":1,\"NOTE\":1},\"messages\":[" +
                header_json +
                ",{\"id\":\"grid.negative\",\"severity\":\"ERROR\",\"fields\":[26],"
                "\"field_names\":[\"grid line 1 PRE-TRIAL HEARING\"],\"grid_line\":1,\"lines\":["
                "\"ERROR: THE HOURS (-1) IN THE PRE-TRIAL HEARING\","
                "\"       COLUMN FOR THE SERVICE DATE 3/15/92 ON\",\"       ARE LESS THAN 0.0\"]},"
                "{\"id\":\"docket.standing-warning\",\"severity\":\"WARNING\",\"fields\":[],\"field_names\":[],"
                "\"lines\":[\"WARNING: EVEN THOUGH\"]}]}\n");
}

TEST(JsonFileReport, AContinuationFormOfTheHeaderAlone) {
  auto list = std::make_unique<MessageList>();
  start_message_list(*list);
  EXPECT_EQ(json_file_report(report_of(*list, CheckOutcome::checked, 3, "", FormKind::continuation_form), whole(8)),
            "{\"file\":\"PX.SAV\",\"form\":\"continuation\",\"warning_level\":8,\"status\":\"checked\","
            "\"counts\":{\"ERROR\":0,\"WARNING\":0,\"NOTE\":1},\"messages\":[" +
                header_json + "]}\n");
}

TEST(JsonFileReport, FieldsAreNamedForTheFormKindAndNoticesStandBesideTheStatus) {
  auto list = std::make_unique<MessageList>();
  start_message_list(*list);
  append_message(*list, message("hour-blocks.total-a-negative"), FoundFields{{803}});
  append_message(*list, message("grid.date-month"), FoundFields{{11, 12, 13}, 1});
  FileReport report = report_of(*list, CheckOutcome::checked, last_line_to_show(*list), "", FormKind::continuation_form);
  report.notices = {"one \"notice\"", "two"};
  std::string json = json_file_report(report, whole(8));
  EXPECT_NE(json.find(",\"status\":\"checked\",\"notices\":[\"one \\\"notice\\\"\",\"two\"],\"counts\":"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"fields\":[803],\"field_names\":[\"TOTAL A hours block\"]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"fields\":[11,12,13],\"field_names\":[\"grid line 1 month\",\"grid line 1 day\","
                      "\"grid line 1 year\"]"),
            std::string::npos)
      << json;
}

TEST(JsonFileReport, AFullListGivesTheMessagesUpToLineNineHundredTheLastCutShort) {
  auto list = std::make_unique<MessageList>();
  start_message_list(*list);
  // 447 two-line messages fill lines 5 to 898; the next one has room for two of its three lines
  for (int k = 0; k < 447; ++k) append_message(*list, message("grid.non-numeric"), FoundFields{{26}, 1});
  try {
    append_message(*list, message("grid.sum-not-equal"), FoundFields{{26, 27}, 2});
  } catch (const Failure&) {
  }
  ASSERT_TRUE(list->full());
  std::string json = json_file_report(
      report_of(*list, CheckOutcome::overflowed, message_capacity, "the message list is full (900 lines)"), whole(8));
  EXPECT_NE(json.find(",\"status\":\"overflow\",\"reason\":\"the message list is full (900 lines)\","
                      "\"counts\":{\"ERROR\":448,\"WARNING\":0,\"NOTE\":1},"),
            std::string::npos);
  EXPECT_TRUE(json.ends_with(
      ",{\"id\":\"grid.sum-not-equal\",\"severity\":\"ERROR\",\"fields\":[26,27],"
      "\"field_names\":[\"grid line 1 PRE-TRIAL HEARING\",\"grid line 1 COURT CONF W/JUDGE\"],\"grid_line\":2,"
      "\"lines\":[\"ERROR: ONE\",\"       TWO\"]}]}\n"))
      << json.substr(json.size() - 200);

  // a message whose last line is line 900 is whole, and its separator never was
  start_message_list(*list);
  for (int k = 0; k < 447; ++k) append_message(*list, message("grid.non-numeric"), FoundFields{{26}, 1});
  try {
    append_message(*list, message("grid.wait-over-1"), FoundFields{{33}, 3});
  } catch (const Failure&) {
  }
  json = json_file_report(report_of(*list, CheckOutcome::overflowed, message_capacity, "full"), whole(8));
  EXPECT_TRUE(json.ends_with("\"lines\":[\"ERROR: ONE\",\"       TWO\"]}]}\n"));
}

TEST(JsonFileReport, AFileWithoutACompletedCheckHasNoMessages) {
  // the list still holds the messages of the file checked before
  auto list = std::make_unique<MessageList>();
  start_message_list(*list);
  append_message(*list, message("jury.invalid"));
  EXPECT_EQ(json_file_report(report_of(*list, CheckOutcome::unreadable, 0, "No such file or directory", std::nullopt),
                             whole(8)),
            "{\"file\":\"PX.SAV\",\"form\":null,\"warning_level\":8,\"status\":\"unreadable\","
            "\"reason\":\"No such file or directory\",\"counts\":{\"ERROR\":0,\"WARNING\":0,\"NOTE\":0},"
            "\"messages\":[]}\n");
  EXPECT_EQ(json_file_report(report_of(*list, CheckOutcome::numeric_overflow, 0, "a number is too large",
                                       FormKind::continuation_form),
                             whole(8)),
            "{\"file\":\"PX.SAV\",\"form\":\"continuation\",\"warning_level\":8,\"status\":\"numeric-overflow\","
            "\"reason\":\"a number is too large\",\"counts\":{\"ERROR\":0,\"WARNING\":0,\"NOTE\":0},"
            "\"messages\":[]}\n");
}
