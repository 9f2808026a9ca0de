#ifndef DEVICES_DEVICE_TIMEOUT_H
#define DEVICES_DEVICE_TIMEOUT_H
// The device timeout: how long a device may take no data before a write fails, and how long a
// print command and a serial line are waited for at the end of a job. Read from its setting
// in one way, at start-up, where a bad value is refused, and wherever a device is opened.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

constexpr const char* device_timeout_variable = "BXQ_DEVICE_TIMEOUT";
// Seconds, when the setting is empty or not set.
constexpr double default_device_timeout = 30;
// The seconds a setting gives: the default for an empty one; nothing for any value that is
// not a plain decimal number (a point as its mark, in every locale) from 0.001 to 86400.
std::optional<double> device_timeout_seconds(std::string_view setting);

// The refusal of the setting in `environment` (by default this process's),
// "BXQ_DEVICE_TIMEOUT=VALUE: " and what is accepted; empty when the setting is good or not set.
std::string device_timeout_setting_problem(
    const std::function<std::string(const std::string&)>& environment = environment_value);

#endif
