#ifndef PLATFORM_LOCAL_DATE_H
#define PLATFORM_LOCAL_DATE_H
// The date and time of the system clock, for the programs that run on the real one.

#include <string>

// The local time now as strftime(3) writes it in `format`; the text is at most 31 bytes.
std::string local_time_text(const char* format);

// Today's local date as MM-DD-YYYY.
std::string local_date_text();

#endif
