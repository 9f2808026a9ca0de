#include "platform/local_date.h"

#include <ctime>

std::string local_date_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m-%d-%Y", &local);
  return buf;
}
