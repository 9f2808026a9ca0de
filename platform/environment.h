#ifndef PLATFORM_ENVIRONMENT_H
#define PLATFORM_ENVIRONMENT_H
// The environment of the process, for the platforms that run on the real one.

#include <string>

// The value of an environment variable, empty when it is not set.
std::string environment_value(const std::string& name);

#endif
