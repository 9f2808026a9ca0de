#include "platform/failure.h"

namespace {

struct ErrorText {
  int code;
  std::string_view text;
};

// What the error screen writes behind a code, aligned as it shows them.
constexpr ErrorText error_texts[] = {
    {failure_code::out_of_data, ":             OUT OF DATA"},
    {failure_code::illegal_function_call, ":   ILLEGAL FUNCTION CALL"},
    {failure_code::out_of_memory, ":         OUT OF MEMORY"},
    {failure_code::subscript_out_of_range, ":     SUBSCRIPT OUT OF RANGE"},
    {failure_code::divide_by_zero, ":      DIVIDE BY ZERO"},
    {failure_code::device_timeout, ":        DEVICE TIMEOUT"},
    {failure_code::device_fault, ":        DEVICE FAULT"},
    {failure_code::out_of_paper, ":            OUT OF PAPER"},
    {failure_code::bad_file_number, ":        BAD FILE NUMBER"},
    {failure_code::file_not_found, ":        FILE NOT FOUND"},
    {failure_code::device_io_error, ":        DEVICE I/O ERROR"},
    {failure_code::disk_full, ":         DISK FULL"},
    {failure_code::bad_file_name, ":         BAD FILE NAME"},
    {failure_code::too_many_files, ":        TOO MANY FILES"},
    {failure_code::device_unavailable, ":     DEVICE UNAVAILABLE"},
    {failure_code::permission_denied, ":  PERMISSION DENIED, WRITE PROTECTED"},
    {failure_code::device_not_ready, ":  DEVICE NOT READY OR INCORRECT"},
    {failure_code::medium_error, ":  DEVICE NOT READY OR INCORRECT"},
    {failure_code::path_file_access_error, ":  PATH/FILE ACCESS ERROR"},
    {failure_code::path_not_found, ":     PATH NOT FOUND"},
};
// Any other code: the unlisted one, and those that have no text (overflow, a full list).
constexpr std::string_view unknown_error_text = ":            UNKNOWN ERROR";

}  // namespace

std::string_view error_text(int code) {
  for (const ErrorText& e : error_texts)
    if (e.code == code) return e.text;
  return unknown_error_text;
}
