#include "rules/rule_sequence.h"

void run_main_form_rules(CheckContext& ctx) {
  ctx.form_kind = FormKind::main_form;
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
