#include "rules/rule_sequence.h"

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

void run_main_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::main_form;
  check_assignment_dates(ctx);
  check_court_and_jury_codes(ctx);
  check_case_codes(ctx);
  check_service_grid(ctx);
  check_hour_blocks(ctx);
  check_expenses(ctx);
  check_summary_a_hours(ctx);
  check_a_rate(ctx);
  check_summary_b_hours(ctx);
  check_b_rate(ctx);
  check_additional_hours(ctx);
  check_docket_entries(ctx);
  check_case_status(ctx);
  check_submission_date(ctx);
}

void run_continuation_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::continuation_form;
  check_assignment_dates(ctx);
  check_service_grid(ctx);
  check_continuation_hour_blocks(ctx);
}

void run_rules(CheckContext& ctx) {
  if (ctx.form_kind == FormKind::continuation_form)
    run_continuation_form_rules(ctx);
  else
    run_main_form_rules(ctx);
}
