#ifndef BATCH_FORM_NOTICES_H
#define BATCH_FORM_NOTICES_H
// What the user should know of a file that was read as a saved form, beside its messages:
// that it was empty, that its lines end in line feeds alone, or that it is no saved form at all.

#include <string>
#include <vector>

struct FormData;

// The notices for a form just loaded with `lines` lines, in the order they are shown; none
// for a saved form. It reads the fields once and allocates only for a notice.
std::vector<std::string> form_notices(const FormData& form, int lines);

#endif
