#ifndef PLATFORM_LOCAL_DATE_H
#define PLATFORM_LOCAL_DATE_H
// The date of the system clock, for the platforms that run on the real one.

#include <string>

// Today's local date as MM-DD-YYYY.
std::string local_date_text();

#endif
