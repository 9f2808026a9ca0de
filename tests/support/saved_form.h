#ifndef TESTS_SUPPORT_SAVED_FORM_H
#define TESTS_SUPPORT_SAVED_FORM_H
// Saved forms for tests, as the bytes of a PX.SAV file.

#include <map>
#include <string>

// A form of `lines` lines, each ended by CR LF, empty but for the fields given by number.
std::string saved_form(int lines, const std::map<int, std::string>& fields);
// A valid first assignment date: 01/15/2026.
extern const std::map<int, std::string> assignment_date_fields;
// A continuation form whose 44 grid lines hold non-numeric hours in every column: far more
// messages than the list holds.
std::string overflowing_continuation_form();

#endif
