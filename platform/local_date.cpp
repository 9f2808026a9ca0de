#include "platform/local_date.h"

#include <ctime>

std::string local_time_text(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::size_t length = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, length);
}

std::string local_date_text() { return local_time_text("%m-%d-%Y"); }
