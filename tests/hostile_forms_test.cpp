// Saved forms that no forms program writes: huge lines, too many lines, every byte value,
// terminal control sequences, numbers at and past the limits, and PX.SAV as something that
// is not a file. Each is loaded from a real file and checked by every rule group; the load
// reports the platform's failure code or reads the lines, and a check either completes or
// raises the numeric overflow (6) or the full message list (8). The checked build runs the
// same tests and fails on any overflow, leak or undefined behaviour they reach.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formdata/builtin_tables.h"
#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/failure.h"
#include "platform/screen_model.h"
#include "review/viewer.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"
#include "tests/support/without_privileges.h"

namespace {

constexpr int form_channel = 2;
constexpr std::size_t megabyte = 1 << 20;

// One check of a saved form: the load, then every rule group of its form kind.
struct CheckRun {
  ScriptedPlatform io;
  FormData form;
  MessageList messages;
  BuiltinTables tables;
  int lines = 0;
  int load_failure = 0;  // the code the load raised, 0 when it read to the end
  int rule_failure = 0;  // the code the rules raised, 0 when they completed

  explicit CheckRun(const std::string& name, Fixed warning_level = whole(8)) {
    fill_builtin_tables(tables);
    try {
      load_form_data(io.channels, form, name, form_channel, lines);
    } catch (const Failure& f) {
      load_failure = f.code;
    }
    io.channels.close(form_channel);
    start_message_list(messages);
    CheckContext ctx{form, messages, tables, form_kind_for(lines), warning_level, "03-05-1992"};
    try {
      run_rules(ctx);
    } catch (const Failure& f) {
      rule_failure = f.code;
    }
  }
};

// The rules either complete, overflow a number, or fill the message list.
void expect_check_ends_soundly(const CheckRun& run) {
  EXPECT_TRUE(run.rule_failure == 0 || run.rule_failure == failure_code::overflow ||
              (run.rule_failure == failure_code::message_list_full && run.messages.full()))
      << "rule failure " << run.rule_failure;
  EXPECT_GE(run.messages.next_line, 5);
  EXPECT_LE(run.messages.next_line, message_capacity + 1);
}

std::string join_lines(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields) out += f + "\r\n";
  return out;
}

std::vector<std::string> example_fields() {
  std::ifstream in(std::string(BXQ_SOURCE_DIR) + "/examples/PX.SAV", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
    fields.push_back(all.substr(start, end - start));
  if (start < all.size()) fields.push_back(all.substr(start));
  return fields;
}

// Memory held by the process, and its high-water mark since the last reset, in kB.
long status_kb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Resets the high-water mark to what the process holds now; false where Linux cannot.
bool reset_peak_memory() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return out.good() && status_kb("VmHWM") >= 0;
}

// Runs `body` in a child process that is killed after `seconds`; its result, or -1 when it
// hung, or -2 when it ended otherwise.
int run_with_deadline(const std::function<int()>& body, unsigned seconds) {
  pid_t child = ::fork();
  if (child < 0) return -2;
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// The code a load of `name` raises, 0 when it reads the file; in a child with a deadline, so
// that a load that would wait for ever fails the test instead of hanging it.
int load_failure_of(const std::string& name) {
  return run_with_deadline([&] { return CheckRun(name).load_failure; }, 5);
}

// --- Size --------------------------------------------------------------------------------

TEST(HostileForms, HundredMegabyteFieldIsReadWholeAndChecked) {
  TempDir dir;
  std::vector<std::string> fields = example_fields();
  ASSERT_EQ(fields.size(), 344u);
  const std::size_t size = 100 * megabyte;
  // The court code: it is looked up, read as a number and quoted in its message.
  fields[field::court_code - 1] = std::string(size, 'X');
  dir.write("PX.SAV", join_lines(fields));

  bool measured = reset_peak_memory();
  long before = status_kb("VmRSS");
  {
    CheckRun run("PX.SAV");
    EXPECT_EQ(run.load_failure, 0);
    EXPECT_EQ(run.lines, 344);
    EXPECT_EQ(run.form.field(field::court_code).size(), size);
    EXPECT_EQ(run.form.field(field::court_code + 1), fields[field::court_code]);
    EXPECT_EQ(run.rule_failure, 0);
    expect_check_ends_soundly(run);
  }
  // The field, the message line that quotes it and the copies made on the way (about four
  // times the field): a few copies of the lines, nothing that grows with anything else.
  if (measured) {
    EXPECT_LT(status_kb("VmHWM") - before, 6 * static_cast<long>(size / 1024));
  }
}

TEST(HostileForms, MillionLinesGiveNineHundredFields) {
  TempDir dir;
  std::string text;
  for (int k = 1; k <= 1000000; ++k) text += "line " + std::to_string(k) + "\r\n";
  dir.write("PX.SAV", text);
  CheckRun run("PX.SAV");
  EXPECT_EQ(run.load_failure, 0);
  EXPECT_EQ(run.lines, form_field_count);
  EXPECT_EQ(run.form.field(1), "line 1");
  EXPECT_EQ(run.form.field(900), "line 900");
  expect_check_ends_soundly(run);
}

TEST(HostileForms, WhatFollowsLineNineHundredIsNeverRead) {
  TempDir dir;
  std::string text;
  for (int k = 1; k <= 900; ++k) text += std::to_string(k) + "\r\n";
  dir.write("PX.SAV", text);
  // A gigabyte without a line end after line 900; a sparse file, so it costs no disk.
  ASSERT_EQ(::truncate("PX.SAV", static_cast<off_t>(text.size() + 1024 * megabyte)), 0);

  bool measured = reset_peak_memory();
  long before = status_kb("VmRSS");
  CheckRun run("PX.SAV");
  EXPECT_EQ(run.load_failure, 0);
  EXPECT_EQ(run.lines, form_field_count);
  EXPECT_EQ(run.form.field(900), "900");
  expect_check_ends_soundly(run);
  if (measured) {
    EXPECT_LT(status_kb("VmHWM") - before, 64 * 1024L);
  }
}

// --- Bytes -------------------------------------------------------------------------------

// Every byte but the two that end a line or the data (13 and 26).
std::string field_bytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    if (b != 13 && b != 26) bytes += static_cast<char>(b);
  return bytes;
}

std::vector<std::string> form_of(int lines, const std::function<std::string(int)>& field_text) {
  std::vector<std::string> fields;
  for (int k = 1; k <= lines; ++k) fields.push_back(field_text(k));
  return fields;
}

TEST(HostileForms, EveryByteValueInEveryFieldIsKeptAndChecked) {
  const std::string bytes = field_bytes();
  struct Case {
    const char* name;
    std::function<std::string(int)> field_text;
  };
  const std::vector<Case> cases = {
      {"all bytes, turned by the field number",
       [&](int k) { return bytes.substr(k % bytes.size()) + bytes.substr(0, k % bytes.size()); }},
      {"one byte per field", [&](int k) { return std::string(1, bytes[k % bytes.size()]); }},
      {"one byte per field after a digit", [&](int k) { return "1" + std::string(1, bytes[k % bytes.size()]); }},
      {"NUL bytes only", [](int k) { return std::string(static_cast<std::size_t>(k % 5), '\0'); }},
  };
  for (const Case& c : cases) {
    for (int lines : {344, 900}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lines) + " lines");
      TempDir dir;
      std::vector<std::string> fields = form_of(lines, c.field_text);
      dir.write("PX.SAV", join_lines(fields));
      CheckRun run("PX.SAV");
      ASSERT_EQ(run.load_failure, 0);
      ASSERT_EQ(run.lines, lines);
      for (int k = 1; k <= lines; ++k) ASSERT_EQ(run.form.field(k), fields[k - 1]) << "field " << k;
      expect_check_ends_soundly(run);
    }
  }
}

// Control sequences a terminal would act on: clear screen, cursor moves, colours, window
// title, a bell, and C1 controls.
const std::vector<std::string> terminal_sequences = {
    "\x1b[2J\x1b[H", "\x1b]0;owned\x07", "\x1b[31;1mRED", "\x1b[6n", "\x1bP+q\x1b\\", "\x9b" "2J",
    "\x07\x08\x7f", "\x1b" "c",
};

// No C0 control but the line feeds between rows, no DEL and no C1 control (U+0080 to
// U+009F) in a screen text.
void expect_no_control_characters(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    ASSERT_TRUE(b >= 0x20 || b == '\n') << "control byte " << int(b) << " at " << i;
    ASSERT_NE(b, 0x7f) << "DEL at " << i;
    if (b == 0xc2 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      ASSERT_FALSE(next >= 0x80 && next <= 0x9f) << "C1 control at " << i;
    }
  }
}

TEST(HostileForms, TerminalSequencesInFieldsStayBytesOnTheScreen) {
  TempDir dir;
  std::vector<std::string> fields = example_fields();
  const std::string court_code = "\x1b]0;owned\x07\x1b[2J\x9b" "31m484";
  fields[field::court_code - 1] = court_code;
  fields[field::jury_code - 1] = "\x1b[6n";
  fields[field::submission_date - 1] = "\x1bP+q\x1b\\03-01-1992";
  fields[field::main_grid_first - 1] = "\x1b" "c1";
  dir.write("PX.SAV", join_lines(fields));
  CheckRun run("PX.SAV");
  ASSERT_EQ(run.load_failure, 0);
  expect_check_ends_soundly(run);

  // The viewer shows the message that quotes the court code: its bytes are in the cells as
  // they are, and the screen text has their glyphs (ESC a left arrow, BEL a bullet, CSI a
  // cent sign) and no control character.
  run.io.keys = "\x1b";
  run.io.record_snapshots = true;
  show_messages(run.io, run.messages, last_line_to_show(run.messages), "NOBEEP");
  ASSERT_EQ(run.io.snapshots.size(), 1u);
  const std::string& shown = run.io.snapshots[0];
  EXPECT_NE(shown.find("\"\u2190]0;owned\u2022\u2190[2J\u00a231m484\""), std::string::npos) << shown;
  expect_no_control_characters(shown);
  bool bytes_in_cells = false;
  for (int row = 1; row <= screen_rows && !bytes_in_cells; ++row) {
    std::string cells;
    for (int col = 1; col <= screen_cols; ++col) cells += static_cast<char>(run.io.screen.cell(row, col).ch);
    bytes_in_cells = cells.find(court_code) != std::string::npos;
  }
  EXPECT_TRUE(bytes_in_cells) << "the screen model does not hold the field's bytes";

  // Every message line as the screen shows it: the bytes stay in the cells, the text shows
  // their code page 437 glyphs and holds no control character at all.
  ScreenModel screen;
  for (const std::string& sequence : terminal_sequences) {
    screen.clear_screen();
    screen.write_text(sequence);
    for (std::size_t i = 0; i < sequence.size(); ++i)
      EXPECT_EQ(screen.cell(1, static_cast<int>(i) + 1).ch, static_cast<unsigned char>(sequence[i]));
    std::string text = to_text(screen);
    if (sequence[0] == '\x1b') {
      EXPECT_TRUE(text.starts_with("\u2190")) << "ESC shows as a left arrow";
    }
    expect_no_control_characters(text);
  }
  for (int line = 1; line < run.messages.next_line; ++line) {
    screen.clear_screen();
    screen.write_text(run.messages.lines[line].substr(0, screen_cols * (screen_rows - 1)));
    expect_no_control_characters(to_text(screen));
  }
}

// --- Numbers -----------------------------------------------------------------------------

const std::vector<std::string> extreme_numbers = {
    "1E308", "-1E308", "1D400", "-1D400", "&HFFFFFFFFFFFFFFFF", "&O7777777777777777777777", "9.3E14",
    "-9.3E14", "922337203685477.5807", "-922337203685477.5808", "922337203685477.5808", "1E-400", "4.9E-324",
    "&B" + std::string(70, '1'), std::string(400, '9'),
};

// The fields that the rules read as numbers, for each form kind.
std::vector<int> numeric_fields(FormKind kind) {
  std::vector<int> out;
  int first = kind == FormKind::main_form ? field::main_grid_first : field::continuation_grid_first;
  int grid_lines = kind == FormKind::main_form ? field::main_grid_lines : field::continuation_grid_lines;
  for (int line : {1, grid_lines})
    for (int c = 1; c <= 15; ++c) out.push_back(first + field::grid_line_width * (line - 1) + field::grid_first_column - 1 + c - 1);
  if (kind == FormKind::main_form) {
    for (int k : {field::total_a_block, field::total_b_block, field::non_travel_expenses, field::summary_total_a_hours,
                  field::a_rate, field::summary_total_b_hours, field::b_rate, field::total_bill,
                  field::additional_a_hours, field::additional_b_hours, field::court_code})
      out.push_back(k);
  } else {
    out.push_back(field::continuation_total_a_block);
    out.push_back(field::continuation_total_b_block);
  }
  return out;
}

TEST(HostileForms, ExtremeNumbersInEveryNumericFieldCheckOrOverflow) {
  std::vector<std::string> main_form = example_fields();
  std::vector<std::string> continuation = form_of(900, [](int) { return std::string(); });
  for (FormKind kind : {FormKind::main_form, FormKind::continuation_form}) {
    const std::vector<std::string>& base = kind == FormKind::main_form ? main_form : continuation;
    for (int k : numeric_fields(kind)) {
      for (const std::string& number : extreme_numbers) {
        SCOPED_TRACE("field " + std::to_string(k) + " = " + number.substr(0, 30));
        TempDir dir;
        std::vector<std::string> fields = base;
        fields[static_cast<std::size_t>(k) - 1] = number;
        dir.write("PX.SAV", join_lines(fields));
        CheckRun run("PX.SAV", whole(24));
        ASSERT_EQ(run.load_failure, 0);
        ASSERT_EQ(form_kind_for(run.lines), kind);
        expect_check_ends_soundly(run);
      }
    }
  }
}

// Numbers that no fixed-point decimal holds: a field stored as one ends the check in the
// numeric overflow.
const std::vector<std::string> overflowing_numbers = {
    "1E308", "-1E308", "1D400", "&HFFFFFFFFFFFFFFFF", "&O7777777777777777777777", "9.3E14", "-9.3E14",
    "922337203685477.5808", "&B" + std::string(70, '1'), std::string(400, '9'),
};

TEST(HostileForms, OverflowingNumberInAFixedPointFieldRaisesSix) {
  struct Case {
    int field;
    int lines;
  };
  const std::vector<Case> cases = {
      {field::total_a_block, 344}, {field::total_b_block, 344}, {field::non_travel_expenses, 344},
      {field::summary_total_a_hours, 344}, {field::a_rate, 344}, {field::summary_total_b_hours, 344},
      {field::b_rate, 344}, {field::additional_a_hours, 344}, {field::additional_b_hours, 344},
      {field::continuation_total_a_block, 900}, {field::continuation_total_b_block, 900},
  };
  std::vector<std::string> main_form = example_fields();
  for (const Case& c : cases) {
    for (const std::string& number : overflowing_numbers) {
      SCOPED_TRACE("field " + std::to_string(c.field) + " = " + number.substr(0, 30));
      TempDir dir;
      std::vector<std::string> fields = c.lines == 344 ? main_form : form_of(c.lines, [](int) { return std::string(); });
      fields[static_cast<std::size_t>(c.field) - 1] = number;
      dir.write("PX.SAV", join_lines(fields));
      CheckRun run("PX.SAV");
      EXPECT_EQ(run.rule_failure, failure_code::overflow);
    }
  }
}

// --- Not a file --------------------------------------------------------------------------

TEST(HostileForms, FormThatIsADirectoryIsAPathFileAccessError) {
  TempDir dir;
  ASSERT_EQ(::mkdir("PX.SAV", 0755), 0);
  EXPECT_EQ(load_failure_of("PX.SAV"), failure_code::path_file_access_error);
}

TEST(HostileForms, FormThatIsAFifoNeverWaits) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("PX.SAV", 0644), 0);
  EXPECT_EQ(load_failure_of("PX.SAV"), failure_code::path_file_access_error) << "without a writer";
  // With a writer that holds the pipe open and writes nothing.
  int writer = ::open("PX.SAV", O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(load_failure_of("PX.SAV"), failure_code::path_file_access_error) << "with a silent writer";
  ASSERT_EQ(::write(writer, "1\r\n2\r\n", 6), 6);
  EXPECT_EQ(load_failure_of("PX.SAV"), failure_code::path_file_access_error) << "with data waiting";
  ::close(writer);
}

TEST(HostileForms, FormThatIsAnEndlessDeviceIsRefused) {
  TempDir dir;
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    ::unlink("PX.SAV");
    ASSERT_EQ(::symlink(device, "PX.SAV"), 0);
    EXPECT_EQ(load_failure_of("PX.SAV"), failure_code::path_file_access_error) << device;
  }
}

TEST(HostileForms, UnreadableFormIsAPermissionFailure) {
  TempDir dir;
  dir.write("PX.SAV", "1\r\n2\r\n");
  ASSERT_EQ(::chmod("PX.SAV", 0), 0);
  int code = run_with_deadline(
      [] {
        if (::geteuid() == 0 && !drop_file_capabilities()) return 255;
        CheckRun run("PX.SAV");
        return run.lines == 0 ? run.load_failure : 254;
      },
      5);
  if (code == 255) GTEST_SKIP() << "cannot drop the capabilities that let root read every file";
  EXPECT_EQ(code, failure_code::permission_denied);
}

TEST(HostileForms, FailedLoadStillChecksTheEmptyForm) {
  TempDir dir;
  ASSERT_EQ(::mkdir("PX.SAV", 0755), 0);
  CheckRun run("PX.SAV");
  EXPECT_EQ(run.load_failure, failure_code::path_file_access_error);
  EXPECT_EQ(run.lines, 0);
  EXPECT_EQ(form_kind_for(run.lines), FormKind::main_form);
  expect_check_ends_soundly(run);
}

}  // namespace
