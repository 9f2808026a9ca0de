#include "rules/rule_sequence.h"

#include "rules/a_rate.h"
#include "rules/additional_hours.h"
#include "rules/b_rate.h"
#include "rules/case_status.h"
#include "rules/docket_entries.h"
#include "rules/submission_date.h"
#include "rules/summary_hours.h"

void run_main_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::main_form;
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
}

void run_rules(CheckContext& ctx) {
  if (ctx.form_kind == FormKind::continuation_form)
    run_continuation_form_rules(ctx);
  else
    run_main_form_rules(ctx);
}
