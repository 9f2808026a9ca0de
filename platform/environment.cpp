#include "platform/environment.h"

#include <cstdlib>

std::string environment_value(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}
