#include "platform/local_date.h"

std::string local_time_text(std::time_t when, const char* format) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[32];
  std::size_t length = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, length);
}

std::string local_time_text(const char* format) { return local_time_text(clock_now(), format); }

std::string rfc3339_local_time(std::time_t when) {
  // strftime writes the offset as +0100; RFC 3339 wants +01:00.
  std::string text = local_time_text(when, "%Y-%m-%dT%H:%M:%S%z");
  if (text.size() >= 5) text.insert(text.size() - 2, ":");
  return text;
}

std::string local_date_text() { return local_time_text("%m-%d-%Y"); }

std::time_t clock_now() { return std::time(nullptr); }
