// Reading a form's lines in one call, against the line rules written out plainly: on random
// forms, read as files and as streams that come in pieces, one read-ahead reused throughout.

#include "files/file_channels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

constexpr int channel = 2;
constexpr std::size_t most_lines = 900;

// The lines of the data: each up to a carriage return, with one line feed after it taken
// too; the data ends at the end of the bytes or at an end-of-file mark (26).
std::vector<std::string> lines_by_the_rules(const std::string& bytes) {
  std::string data = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t cr = data.find('\r', at);
    if (cr == std::string::npos) {
      lines.push_back(data.substr(at));
      break;
    }
    lines.push_back(data.substr(at, cr - at));
    at = cr + 1;
    if (at < data.size() && data[at] == '\n') ++at;
  }
  return lines;
}

// Random forms of short fields, empty lines, bare line feeds, now and then an end-of-file
// mark, and long fields that cross the read blocks of a stream (64 KB) and of a file (1 MiB).
std::string random_form(std::mt19937& random, int round) {
  static const char* const pieces[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", ".25", "11", "2026", "X", " ", "\r\r\n"};
  std::string bytes;
  int count = std::uniform_int_distribution<>(0, 2500)(random);
  for (int i = 0; i < count; ++i) {
    int pick = std::uniform_int_distribution<>(0, 400)(random);
    if (pick == 0)
      bytes += '\x1a';
    else if (pick == 1)
      bytes += std::string(std::uniform_int_distribution<>(60000, 140000)(random), 'a');
    else
      bytes += pieces[pick % std::size(pieces)];
  }
  if (round % 25 == 0) bytes.insert(bytes.size() / 2, std::string((1 << 20) + 7, 'b'));
  return bytes;
}

// Reads what one read of a form takes, then the rest with more reads: together all the lines.
struct Read {
  std::vector<std::string> lines;
  std::vector<std::string> rest;
};

Read read_all(FileChannels& files, ReadText& text, const std::string& name) {
  files.open_input(name, channel);
  std::vector<std::string_view> views(most_lines);
  int stored = 0;
  files.read_lines(channel, text, views, stored);
  Read read;
  read.lines.assign(views.begin(), views.begin() + stored);
  ReadText rest;  // the text of the form's lines stays as it is
  while (stored == static_cast<int>(views.size())) {
    stored = 0;
    files.read_lines(channel, rest, views, stored);
    read.rest.insert(read.rest.end(), views.begin(), views.begin() + stored);
  }
  files.close(channel);
  return read;
}

void expect_lines(const Read& read, const std::string& bytes) {
  std::vector<std::string> expected = lines_by_the_rules(bytes);
  std::size_t taken = std::min(expected.size(), most_lines);
  EXPECT_EQ(read.lines, std::vector<std::string>(expected.begin(), expected.begin() + taken));
  EXPECT_EQ(read.rest, std::vector<std::string>(expected.begin() + taken, expected.end()));
}

FileChannels channels(InputKinds inputs) {
  return FileChannels(LetterCase::exact, inputs);
}

TEST(ReadLines, RandomFormsReadAsFilesFollowTheLineRules) {
  TempDir dir;
  FileChannels files = channels(InputKinds::files);
  ReadText text;  // one for all, as a batch of forms has
  std::mt19937 random(1992);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string bytes = random_form(random, round);
    dir.write("form.sav", bytes);
    expect_lines(read_all(files, text, dir.path() + "/form.sav"), bytes);
  }
}

TEST(ReadLines, RandomFormsReadAsStreamsInPiecesFollowTheLineRules) {
  FileChannels files = channels(InputKinds::streams);
  ReadText text;
  std::mt19937 random(1066);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::string bytes = random_form(random, round);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    std::vector<std::size_t> pieces;
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 3000)(random);
      pieces.push_back(std::min(piece, bytes.size() - at));
      at += pieces.back();
    }
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(pipe_ends[0]);
      std::signal(SIGPIPE, SIG_DFL);
      // A short pause between pieces, so that a read often ends where a piece does.
      std::size_t at = 0;
      for (std::size_t piece : pieces) {
        if (::write(pipe_ends[1], bytes.data() + at, piece) != static_cast<ssize_t>(piece)) _exit(1);
        at += piece;
        if (piece % 7 == 0) ::usleep(200);
      }
      _exit(0);
    }
    ::close(pipe_ends[1]);
    expect_lines(read_all(files, text, "/dev/fd/" + std::to_string(pipe_ends[0])), bytes);
    ::close(pipe_ends[0]);
    // The writer may have been cut off by an end-of-file mark: only what was read is judged.
    ::waitpid(writer, nullptr, 0);
  }
}

TEST(ReadLines, AShorterFormAfterALongerOneShowsNoneOfItsBytes) {
  TempDir dir;
  FileChannels files = channels(InputKinds::files);
  ReadText text;
  dir.write("long.sav", "first line\r\n" + std::string(5000, 'x') + "\r\nlast");
  dir.write("short.sav", "ab\r\ncd");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(read_all(files, text, dir.path() + "/long.sav").lines,
              (std::vector<std::string>{"first line", std::string(5000, 'x'), "last"}));
    EXPECT_EQ(read_all(files, text, dir.path() + "/short.sav").lines, (std::vector<std::string>{"ab", "cd"}));
  }
}

}  // namespace
