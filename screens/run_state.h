#ifndef SCREENS_RUN_STATE_H
#define SCREENS_RUN_STATE_H
// The state shared for the whole run: the shell's settings and marks, the built-in tables,
// the form-data array and the message list.

#include <string>
#include <string_view>

#include "devices/devices.h"
#include "devices/printer_setting.h"
#include "formdata/builtin_tables.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/channels.h"

// The device or file operation under way, which tells the error trap where the program goes
// on after a failure. The stage names of the error trap's table are in the comments.
enum class Stage {
  none,             // (empty) between the others
  builtin_tables,   // "READDATA": the built-in tables filled at start
  alignment_marks,  // "PRINT1": the alignment marks sent to the device
  form_read,        // "INPUTPXSAV": the saved form read
  rule_checks,      // "OTHERPLACE": from the end of the read through the rule checks
  review,           // "PRINTCOPYDISPLAY": the review menu, with the viewer and the DOS shell
  message_output,   // "PRINT2": the message list written to the device or a file
};

// The job chosen last at the main menu (the job mark: "SET" for the alignment, "NOTSET" for
// the data check, empty before either); the error trap clears the screen after the alignment's.
enum class JobMark { none, alignment, data_check };

// The alignment header mark: "SET" while the next alignment picture is to have its header
// line, "NOTSET" once a picture of the dialogue has been written; empty before either.
enum class HeaderMark { none, due, written };

// Whether the configured output is one of the DOS devices; unchecked before the setting is read.
enum class DeviceStatus { unchecked, good, bad };

// The answer to the resume question of the message output: write the failed line again,
// start the whole output over, or give it up.
enum class PrintControl { none, resume, reprint, abandon };

struct RunState {
  BuiltinTables tables;
  // The message list's own capacity, not a setting: a check stores at most this many lines.
  static constexpr int message_capacity = ::message_capacity;
  bool copying_to_file = false;  // the copy flag: the message list goes to a file, not the device
  bool menu_shown = false;       // the first-display flag: the main menu has been shown once
  Stage stage = Stage::none;
  std::string device_name{default_device};
  std::string options;
  std::string reported_name = "BEGIN";
  std::string destination_label;
  DeviceStatus device_status = DeviceStatus::unchecked;
  JobMark job_mark = JobMark::none;
  HeaderMark header_mark = HeaderMark::none;
  PrintControl print_control = PrintControl::none;
  std::string identification_line;
  std::string makers_notice;

  FormData form;
  MessageList messages;
};

#endif
