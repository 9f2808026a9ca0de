#include "formdata/form_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_channels.h"
#include "platform/failure.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"

using namespace std::string_literals;

namespace {

constexpr int channel = 2;

struct Load {
  FormData form;
  int lines = 0;
};

// Loads a file of these bytes as PX.SAV and closes it again.
Load load_bytes(const std::string& bytes, Load previous = {}) {
  TempDir dir;
  dir.write("PX.SAV", bytes);
  ScriptedPlatform io;
  load_form_data(io.channels, previous.form, "PX.SAV", channel, previous.lines);
  io.channels.close(channel);
  return previous;
}

std::vector<std::string> fields_of(const Load& load) {
  return std::vector<std::string>(load.form.fields.begin() + 1, load.form.fields.begin() + 1 + load.lines);
}

std::string numbered_lines(int count, const std::string& end) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "line " + std::to_string(i) + end;
  return out;
}

}  // namespace

TEST(LoadFormData, LineRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> fields;
  } cases[] = {
      {"CR LF", "3\r\n\r\n X\r\n", {"3", "", " X"}},
      {"CR only", "3\r\r X\r", {"3", "", " X"}},
      {"last line without an end", "3\r\n\r\n X", {"3", "", " X"}},
      {"line feeds alone stay in the field", "a\nb\nc\n", {"a\nb\nc\n"}},
      {"one line feed after a CR belongs to the line end", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"a line end before the end adds no field", "a\r\n\r\n", {"a", ""}},
      {"empty file", "", {}},
      {"end-of-file mark first", "\x1a" "a\r\n", {}},
      {"end-of-file mark after a line end", "a\r\n\x1a" "b\r\n", {"a"}},
      {"end-of-file mark after a CR", "a\r\x1a\n", {"a"}},
      {"bytes as they are", "\xff\x80\0z\t \r\n"s, {"\xff\x80\0z\t "s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load load = load_bytes(c.bytes);
    EXPECT_EQ(fields_of(load), c.fields);
    EXPECT_EQ(load.form.fields[c.fields.size() + 1], "");
  }
}

TEST(LoadFormData, EndOfFileMarkInsideALineEndsTheData) {
  std::string bytes = numbered_lines(39, "\r\n") + "DOCKET\x1a" "AFTER\r\nline 41\r\n";
  Load load = load_bytes(bytes);
  EXPECT_EQ(load.lines, 40);
  EXPECT_EQ(load.form.field(39), "line 39");
  EXPECT_EQ(load.form.field(40), "DOCKET");
  EXPECT_EQ(load.form.field(41), "");
}

TEST(LoadFormData, ReadsAtMostNineHundredLines) {
  Load load = load_bytes(numbered_lines(1200, "\r\n"));
  EXPECT_EQ(load.lines, 900);
  EXPECT_EQ(load.form.field(1), "line 1");
  EXPECT_EQ(load.form.field(900), "line 900");
}

TEST(LoadFormData, LongLinesAreReadWholeAcrossReadBlocks) {
  // A file is read at most 1 MiB at a time: the CR is the last byte of the first read and its
  // LF the first of the next; the end-of-file mark lies inside a line of the second read.
  std::string first((1 << 20) - 1, 'a');
  std::string second(200000, 'b');
  Load load = load_bytes(first + "\r\n" + second + "\r\nz\x1a" "after\r\n");
  ASSERT_EQ(load.lines, 3);
  EXPECT_EQ(load.form.field(1), first);
  EXPECT_EQ(load.form.field(2), second);
  EXPECT_EQ(load.form.field(3), "z");
}

TEST(LoadFormData, EveryLoadStartsFromEmptyFields) {
  Load longer = load_bytes(numbered_lines(10, "\r\n"));
  Load shorter = load_bytes("new 1\r\nnew 2\r\n", std::move(longer));
  EXPECT_EQ(shorter.lines, 2);
  EXPECT_EQ(shorter.form.field(2), "new 2");
  for (int k = 3; k <= 10; ++k) EXPECT_EQ(shorter.form.field(k), "") << k;
}

TEST(LoadFormData, LongFieldsOfAnEarlierLoadKeepNoStorage) {
  // One read over by a short line, one left after the lines of the next load.
  std::string long_field(1 << 20, 'x');
  Load longer = load_bytes(long_field + "\r\n2\r\n" + long_field + "\r\n");
  Load shorter = load_bytes("a\r\n", std::move(longer));
  EXPECT_EQ(shorter.form.field(1), "a");
  EXPECT_LT(shorter.form.text.capacity, 8192u);
}

TEST(LoadFormData, AMissingFileRaisesCodeFiftyThreeAfterEmptyingTheFields) {
  TempDir dir;
  ScriptedPlatform io;
  FormData form;
  form.fields[7] = "old";
  int lines = 5;
  try {
    load_form_data(io.channels, form, "PX.SAV", channel, lines);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, failure_code::file_not_found);
  }
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(form.field(7), "");
}

TEST(FormData, FieldNumbersOutsideOneToNineHundredRaiseCodeNine) {
  FormData form;
  form.fields[900] = "last";
  EXPECT_EQ(form.field(900), "last");
  for (int k : {0, -1, 901}) {
    try {
      form.field(k);
      ADD_FAILURE() << k;
    } catch (const Failure& f) {
      EXPECT_EQ(f.code, failure_code::subscript_out_of_range);
    }
  }
}

TEST(FormData, FormKindByLineCount) {
  EXPECT_EQ(form_kind_for(0), FormKind::main_form);
  EXPECT_EQ(form_kind_for(344), FormKind::main_form);
  EXPECT_EQ(form_kind_for(345), FormKind::continuation_form);
  EXPECT_EQ(form_kind_for(900), FormKind::continuation_form);
}

// Channels whose memory runs out while the third line is read.
class MemoryRunsOut : public FileChannels {
 public:
  void read_lines(int number, ReadText& text, std::span<std::string_view> lines, int& stored) override {
    FileChannels::read_lines(number, text, lines.first(2), stored);
    throw std::bad_alloc();
  }
};

TEST(LoadFormData, MemoryExhaustedByALineIsCodeSevenWithTheLinesBeforeIt) {
  TempDir dir;
  dir.write("PX.SAV", numbered_lines(5, "\r\n"));
  MemoryRunsOut files;
  Load load;
  try {
    load_form_data(files, load.form, "PX.SAV", channel, load.lines);
    ADD_FAILURE() << "the load did not fail";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, failure_code::out_of_memory);
  }
  files.close(channel);
  EXPECT_EQ(fields_of(load), (std::vector<std::string>{"line 1", "line 2"}));
  // The room of the read is given back at once: the text holds the two lines and no more.
  EXPECT_EQ(load.form.text.capacity, 12u);
}
