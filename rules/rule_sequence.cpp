#include "rules/rule_sequence.h"

#include <algorithm>
#include <vector>

#include "rules/a_rate.h"
#include "rules/additional_hours.h"
#include "rules/assignment_dates.h"
#include "rules/b_rate.h"
#include "rules/case_codes.h"
#include "rules/case_status.h"
#include "rules/court_and_jury_codes.h"
#include "rules/docket_entries.h"
#include "rules/expenses.h"
#include "rules/hour_blocks.h"
#include "rules/service_grid.h"
#include "rules/submission_date.h"
#include "rules/summary_hours.h"

namespace {

// A rule group: its checks and the messages they can append.
struct RuleGroup {
  void (*check)(CheckContext&);
  std::span<const MessageEntry> (*messages)();
};

constexpr RuleGroup main_form_groups[] = {
    {check_assignment_dates, assignment_date_messages},
    {check_court_and_jury_codes, court_and_jury_code_messages},
    {check_case_codes, case_code_messages},
    {check_service_grid, service_grid_messages},
    {check_hour_blocks, hour_block_messages},
    {check_expenses, expense_messages},
    {check_summary_a_hours, summary_a_hours_messages},
    {check_a_rate, a_rate_messages},
    {check_summary_b_hours, summary_b_hours_messages},
    {check_b_rate, b_rate_messages},
    {check_additional_hours, additional_hours_messages},
    {check_docket_entries, docket_entry_messages},
    {check_case_status, case_status_messages},
    {check_submission_date, submission_date_messages},
};

constexpr RuleGroup continuation_form_groups[] = {
    {check_assignment_dates, assignment_date_messages},
    {check_service_grid, service_grid_messages},
    {check_continuation_hour_blocks, hour_block_messages},
};

void add_messages_of(std::vector<const MessageEntry*>& catalog, std::span<const RuleGroup> groups) {
  for (const RuleGroup& group : groups)
    for (const MessageEntry& entry : group.messages())
      if (std::find(catalog.begin(), catalog.end(), &entry) == catalog.end()) catalog.push_back(&entry);
}

std::vector<const MessageEntry*> catalog_of_the_groups() {
  std::vector<const MessageEntry*> catalog{&header_message};
  add_messages_of(catalog, main_form_groups);
  add_messages_of(catalog, continuation_form_groups);
  return catalog;
}

}  // namespace

void run_main_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::main_form;
  for (const RuleGroup& group : main_form_groups) group.check(ctx);
}

void run_continuation_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::continuation_form;
  for (const RuleGroup& group : continuation_form_groups) group.check(ctx);
}

void run_rules(CheckContext& ctx) {
  if (ctx.form_kind == FormKind::continuation_form)
    run_continuation_form_rules(ctx);
  else
    run_main_form_rules(ctx);
}

std::span<const MessageEntry* const> message_catalog() {
  static const std::vector<const MessageEntry*> catalog = catalog_of_the_groups();
  return catalog;
}
