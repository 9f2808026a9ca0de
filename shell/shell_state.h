#ifndef SHELL_SHELL_STATE_H
#define SHELL_SHELL_STATE_H
// The state shared for the whole run: the shell's settings and marks, the built-in tables,
// the form-data array and the message list.

#include <string>
#include <string_view>

#include "formdata/builtin_tables.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/channels.h"
#include "platform/devices.h"

// Flags are short texts compared exactly.
namespace mark {
constexpr std::string_view set = "SET";
constexpr std::string_view not_set = "NOTSET";
constexpr std::string_view good = "G";
constexpr std::string_view bad = "B";
constexpr std::string_view yes = "YES";
constexpr std::string_view reprint = "REPRINT";
constexpr std::string_view no = "NO";
constexpr std::string_view nobeep = "NOBEEP";
}  // namespace mark

// Stage names tell the error trap where the program goes on.
namespace stage {
constexpr std::string_view read_data = "READDATA";
constexpr std::string_view print1 = "PRINT1";
constexpr std::string_view input_px_sav = "INPUTPXSAV";
constexpr std::string_view other_place = "OTHERPLACE";
constexpr std::string_view print_copy_display = "PRINTCOPYDISPLAY";
constexpr std::string_view print2 = "PRINT2";
}  // namespace stage

struct ShellState {
  BuiltinTables tables;
  int message_capacity = ::message_capacity;  // the constant, not this member itself
  int copy_flag = 0;
  int first_display = 0;
  std::string stage;
  std::string device_name{default_device};
  std::string options;
  std::string reported_name = "BEGIN";
  std::string destination_label;
  std::string device_status;
  std::string job_mark;
  std::string header_mark;
  std::string print_control;
  std::string identification_line;
  std::string makers_notice;

  FormData form;
  MessageList messages;
};

#endif
