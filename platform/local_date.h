#ifndef PLATFORM_LOCAL_DATE_H
#define PLATFORM_LOCAL_DATE_H
// The date and time of the system clock, for the programs that run on the real one.

#include <ctime>
#include <string>

// The local time now as strftime(3) writes it in `format`; the text is at most 31 bytes.
std::string local_time_text(const char* format);
// The same for the moment `when`.
std::string local_time_text(std::time_t when, const char* format);
// The moment `when` in local time with its offset from UTC, as RFC 3339 writes it:
// 2026-12-22T14:03:22+01:00.
std::string rfc3339_local_time(std::time_t when);

// Today's local date as MM-DD-YYYY.
std::string local_date_text();
// The system clock now, in seconds since the epoch.
std::time_t clock_now();

#endif
