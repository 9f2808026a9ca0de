#include "rules/rule_sequence.h"

#include "rules/assignment_dates.h"
#include "rules/case_codes.h"
#include "rules/court_and_jury_codes.h"
#include "rules/expenses.h"
#include "rules/hour_blocks.h"
#include "rules/service_grid.h"

void run_main_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::main_form;
  check_assignment_dates(ctx);
  check_court_and_jury_codes(ctx);
  check_case_codes(ctx);
  check_service_grid(ctx);
  check_hour_blocks(ctx);
  check_expenses(ctx);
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
