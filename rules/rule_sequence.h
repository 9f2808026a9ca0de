#ifndef RULES_RULE_SEQUENCE_H
#define RULES_RULE_SEQUENCE_H
// The fixed order in which the rule groups run over a form.

#include "rules/check_context.h"

// Runs every rule group of a main form, in order; no group stops the others.
void run_main_form_rules(CheckContext& ctx);
// Runs the short sequence of a continuation form.
void run_continuation_form_rules(CheckContext& ctx);
// Runs the sequence of the context's form kind.
void run_rules(CheckContext& ctx);

#endif
