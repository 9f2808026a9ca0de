#ifndef SCREENS_SHELL_STATE_H
#define SCREENS_SHELL_STATE_H
// The state shared for the whole run: the shell's settings and marks, the built-in tables,
// the form-data array and the message list.

#include <string>
#include <string_view>

#include "devices/devices.h"
#include "formdata/builtin_tables.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/channels.h"

// The output option, as the setting spells it, that silences every sound.
constexpr std::string_view nobeep_option = "NOBEEP";

// The device or file operation under way, which tells the error trap where the program goes
// on after a failure: the built-in tables read at start, the alignment marks sent, the form
// read, the rule checks, the review menu with the viewer and the DOS shell, the message
// output; none between them.
enum class Stage { none, read_data, print1, input_px_sav, other_place, print_copy_display, print2 };

// The job mark (set: the alignment was the job chosen last) and the alignment header mark
// (set: the next picture has its header line); unset before either is first given.
enum class Mark { unset, set, not_set };

// Whether the configured output is one of the DOS devices; unchecked before the setting is read.
enum class DeviceStatus { unchecked, good, bad };

// The answer to the resume question of the message output: write the failed line again,
// start the whole output over, or give it up.
enum class PrintControl { none, resume, reprint, abandon };

struct ShellState {
  BuiltinTables tables;
  int message_capacity = ::message_capacity;  // the constant, not this member itself
  int copy_flag = 0;
  int first_display = 0;
  Stage stage = Stage::none;
  std::string device_name{default_device};
  std::string options;
  std::string reported_name = "BEGIN";
  std::string destination_label;
  DeviceStatus device_status = DeviceStatus::unchecked;
  Mark job_mark = Mark::unset;
  Mark header_mark = Mark::unset;
  PrintControl print_control = PrintControl::none;
  std::string identification_line;
  std::string makers_notice;

  FormData form;
  MessageList messages;
};

#endif
