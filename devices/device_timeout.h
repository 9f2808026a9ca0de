#ifndef DEVICES_DEVICE_TIMEOUT_H
#define DEVICES_DEVICE_TIMEOUT_H
// The device timeout: how long a device may take no data before a write fails, and how long a
// print command and a serial line are waited for at the end of a job. Read from its setting
// in one way, at start-up, where a bad value is refused, and wherever a device is opened.

#include <optional>
#include <string>
#include <string_view>

constexpr const char* device_timeout_variable = "BXQ_DEVICE_TIMEOUT";
// Seconds, when the setting is empty or not set.
constexpr double default_device_timeout = 30;
// What the setting accepts, as the refusal of another value says it.
constexpr std::string_view device_timeout_accepted =
    "must be a number of seconds from 0.001 to 86400, with a point as the decimal mark";

// The seconds a setting gives: the default for an empty one; nothing for any value that is
// not a plain decimal number (a point as its mark, in every locale) from 0.001 to 86400.
std::optional<double> device_timeout_seconds(std::string_view setting);

// The refusal of the setting in this process's environment, "BXQ_DEVICE_TIMEOUT=VALUE: " and
// what is accepted; empty when the setting is good or not set.
std::string device_timeout_setting_problem();

#endif
