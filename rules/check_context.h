#ifndef RULES_CHECK_CONTEXT_H
#define RULES_CHECK_CONTEXT_H
// What the rule groups of one check share: the form, the message list, the built-in tables,
// the values chosen for the check, and the results handed from one group to a later one.

#include <string>

#include "formdata/builtin_tables.h"
#include "formdata/fixed_point.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"

// The warning level used when the user takes the default.
constexpr Fixed default_warning_level = whole(8);
// The highest warning level the prompt accepts.
constexpr Fixed highest_warning_level = whole(24);

struct CheckContext {
  const FormData& form;
  MessageList& messages;
  const BuiltinTables& tables;
  FormKind form_kind = FormKind::main_form;
  Fixed warning_level = default_warning_level;
  std::string today = {};  // MM-DD-YYYY
  // Set by the court-code check: the place of the court code in its table, 0 when absent.
  int court_code_position = 0;
  // Set by the case-code check: how many case-code boxes are checked.
  int case_code_count = 0;
};

#endif
