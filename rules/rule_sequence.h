#ifndef RULES_RULE_SEQUENCE_H
#define RULES_RULE_SEQUENCE_H
// The fixed order in which the rule groups run over a form, and so the order of their messages.

#include <span>

#include "rules/check_context.h"

// Runs every rule group of a main form, in order; no group stops the others.
void run_main_form_rules(CheckContext& ctx);
// Runs the short sequence of a continuation form.
void run_continuation_form_rules(CheckContext& ctx);
// Runs the sequence of the context's form kind.
void run_rules(CheckContext& ctx);
// Every message a check can append, in the order in which the groups append them: the list's
// header, then the messages of each group of both sequences, each group once.
std::span<const MessageEntry* const> message_catalog();

#endif
