#include "devices/device_timeout.h"

#include "platform/decimal_setting.h"
#include "platform/environment.h"
#include "platform/quoted_text.h"

namespace {

constexpr double shortest_timeout = 0.001;
constexpr double longest_timeout = 24 * 60 * 60;
// What the setting accepts, as the refusal of another value says it.
constexpr std::string_view device_timeout_accepted =
    "must be a number of seconds from 0.001 to 86400, with a point as the decimal mark";

}  // namespace

std::optional<double> device_timeout_seconds(std::string_view setting) {
  if (setting.empty()) return default_device_timeout;
  std::optional<double> seconds = plain_decimal(setting);
  if (!seconds || *seconds < shortest_timeout || *seconds > longest_timeout) return std::nullopt;
  return seconds;
}

std::string device_timeout_setting_problem(const std::function<std::string(const std::string&)>& environment) {
  std::string setting = environment(device_timeout_variable);
  if (device_timeout_seconds(setting)) return "";
  return std::string(device_timeout_variable) + "=" + escaped_controls(setting) + ": " +
         std::string(device_timeout_accepted);
}
