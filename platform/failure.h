#ifndef PLATFORM_FAILURE_H
#define PLATFORM_FAILURE_H
// Failures travel as the numeric codes of the error trap; every layer may raise them.

#include <string>
#include <string_view>

namespace failure_code {
constexpr int out_of_data = 4;
constexpr int illegal_function_call = 5;
constexpr int overflow = 6;
constexpr int out_of_memory = 7;
constexpr int message_list_full = 8;
constexpr int subscript_out_of_range = 9;
constexpr int divide_by_zero = 11;
constexpr int device_timeout = 24;
constexpr int device_fault = 25;
constexpr int out_of_paper = 27;
constexpr int bad_file_number = 52;
constexpr int file_not_found = 53;
constexpr int device_io_error = 57;
constexpr int disk_full = 61;
constexpr int bad_file_name = 64;
constexpr int too_many_files = 67;
constexpr int device_unavailable = 68;
constexpr int permission_denied = 70;
constexpr int device_not_ready = 71;
constexpr int medium_error = 72;
constexpr int path_file_access_error = 75;
constexpr int path_not_found = 76;
// A system report that fits none of the kinds above; shown as an unknown error.
constexpr int unlisted = 99;
}  // namespace failure_code

// A failed operation: the code of the error trap, and for messages outside the screen the
// system's own error number (0 when the failure did not come from the system) and the words
// of whoever failed (a setting refused by the print system's pages; empty when there are none).
struct Failure {
  int code;
  int os_error = 0;
  std::string cause = {};
};

// The text the error screen writes behind a code.
std::string_view error_text(int code);

// Thrown to end the program; caught in main alone, so that destructors restore the terminal.
struct ProgramEnd {};

#endif
